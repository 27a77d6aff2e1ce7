// Built-in functions (slot 19): the dispatch by id, writing each result into the
// function token itself.
#include <cmath>

#include "language/CTazmoLanguage.h"
#include "platform/IntMath.h"

namespace {

int IdOf(const CToken* t) { return static_cast<int16_t>(DoubleToInt32(t->m_value)); }

bool IsNumberScalar(const CToken* t) { return t && t->IsNumber(); }
bool IsStringScalar(const CToken* t) { return t && t->IsString(); }

void SetText(CToken* token, const CString& text) {
    token->Clear();
    token->SetString(text);
}

} // namespace

bool CTazmoLanguage::EvaluateFunction(CToken* token, CodeVector& code) {
    CToken* a1 = GetOperand(code, token, 0);
    CToken* a2 = GetOperand(code, token, 1);
    const int argumentCount = token->m_operands.GetSize();
    switch (IdOf(token)) {
    case 0: // Size
        SetNumber(token, a1 && a1->m_arrayDepth > 0 ? a1->GetCount() : 0);
        return true;
    case 2: // Not
        if (IsNumberScalar(a1)) SetNumber(token, a1->m_number == 0.0 ? 1.0 : 0.0);
        else SetNone(token);
        return true;
    case 5: // Int
        if (IsNumberScalar(a1)) SetNumber(token, DoubleToInt32(a1->m_number));
        else SetNone(token);
        return true;
    case 19: { // CvNrNi
        if (!IsNumberScalar(a1)) {
            SetNone(token);
        } else if (a1->m_number != NR && a1->m_number != NotAsked) {
            SetNumber(token, a1->m_number);
        } else if (argumentCount < 2) {
            SetNumber(token, 0.0);
        } else if (IsNumberScalar(a2)) {
            SetNumber(token, a2->m_number);
        } else {
            SetNone(token);
        }
        return true;
    }
    case 21: // Len
        if (IsStringScalar(a1)) SetNumber(token, a1->m_text.GetLength());
        else SetNone(token);
        return true;
    case 26: { // On: the chosen argument, else the last
        if (!a1) {
            SetNone(token);
            return true;
        }
        const int choices = argumentCount - 1;
        const int v = DoubleToInt32(a1->m_number);
        CToken* chosen = GetOperand(code, token, (v >= 1 && v <= choices) ? v : argumentCount - 1);
        if (chosen && chosen != token) AssignValue(token, chosen);
        else SetNone(token);
        return true;
    }
    case 33: // UCase
    case 34: { // LCase
        if (!IsStringScalar(a1)) {
            SetNone(token);
            return true;
        }
        CString text = a1->m_text;
        if (IdOf(token) == 33) text.MakeUpper();
        else text.MakeLower();
        SetText(token, text);
        return true;
    }
    case 201: // Abs
        if (IsNumberScalar(a1)) SetNumber(token, a1->m_number == NR ? NR : std::fabs(a1->m_number));
        else SetNone(token);
        return true;
    case 202: // Pow
        SetNumber(token, IsNumberScalar(a1) && IsNumberScalar(a2) ? std::pow(a1->m_number, a2->m_number) : NR);
        return true;
    case 208: // Moy, Avg
    case 209: { // Somme, Sum
        std::vector<double> numbers;
        if (a1) a1->FlattenNumbers(&numbers);
        double sum = 0.0;
        int counted = 0;
        for (double x : numbers) {
            if (x == NR) continue;
            sum += x;
            ++counted;
        }
        SetNumber(token, IdOf(token) == 209 ? sum : (counted ? sum / counted : 0.0));
        return true;
    }
    case 210: // Min
    case 211: { // Max
        const bool isMin = IdOf(token) == 210;
        const double start = isMin ? 1e77 : -1e77;
        double best = start;
        for (int k = 0; k < argumentCount; ++k) {
            const CToken* a = GetOperand(code, token, k);
            if (!a) continue;
            const double x = isMin ? a->GetMin() : a->GetMax();
            if (isMin ? x < best : x > best) best = x;
        }
        SetNumber(token, best == start ? NR : best);
        return true;
    }
    // Pending: built with the remaining built-ins; a None value until then.
    case 7: case 15: case 16: case 24: case 25: case 28: case 31: case 35: case 37: case 50: case 51:
    case 52: case 53: case 57: case 203: case 204: case 205: case 206: case 207: case 212: case 213:
    case 214: case 215: case 401: case 402: case 403: case 404: case 405: case 406:
        SetNone(token);
        return true;
    default:
        return false; // not a core function
    }
}
