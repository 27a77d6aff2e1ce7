// Built-in methods (slot 26): a keyword's handler, else the dispatch by id; the
// receiver is the first operand and the result is written into the method token.
#include <algorithm>
#include <cmath>
#include <functional>

#include "language/CTazmoLanguage.h"
#include "platform/IntMath.h"

namespace {

int IdOf(const CToken* t) { return static_cast<int16_t>(DoubleToInt32(t->m_value)); }

void SetText(CToken* token, const CString& text) {
    token->Clear();
    token->SetString(text);
}

const char16_t* TypeName(const CToken* v) {
    if (v->m_arrayDepth == 0) {
        switch (v->m_type) {
        case VT_Number: return u"number";
        case VT_String: return u"string";
        case VT_Date: return u"date";
        case VT_Question: return u"question";
        case VT_Response: return u"response";
        case VT_Kel: return u"kel";
        case VT_KelProperty: return u"kel-property";
        case VT_KelContent: return u"kel-content";
        default: return u"unknown";
        }
    }
    if (v->m_arrayDepth == 1) {
        switch (v->m_type) {
        case VT_Response: return u"responses";
        case VT_KelProperty: return u"kel-properties";
        case VT_KelContent: return u"kel-contents";
        default: return u"array";
        }
    }
    return u"unknown";
}

// Round, Ceil, Floor with an optional number of decimals.
double RoundBy(int id, double v, const CToken* decimals) {
    if (v == NR) return NR;
    auto f = [id](double x) { return id == 7 ? std::floor(x + 0.5) : id == 8 ? std::ceil(x) : std::floor(x); };
    if (!decimals || decimals->m_number == NR) return f(v);
    const double p = std::pow(10.0, decimals->m_number);
    return f(v * p) / p;
}

// Left and Right: n characters, none for n below 1.
CString Edge(const CString& text, const CToken* count, bool left) {
    const int n = count && count->m_number != NR ? DoubleToInt32(count->m_number) : 0;
    if (n < 1) return CString();
    return left ? text.Left(n) : text.Right(n);
}

} // namespace

bool CTazmoLanguage::EvaluateMethod(CToken* token, CodeVector& code, int* runError) {
    if (token->m_handler) return token->m_handler(this, token, code, runError);
    CToken* receiver = GetOperand(code, token, 0);
    if (!receiver || receiver == token) {
        SetNone(token);
        return true;
    }
    CToken* a1 = GetOperand(code, token, 1);
    CToken* a2 = GetOperand(code, token, 2);
    const int id = IdOf(token);
    const double v = receiver->m_number;
    // Mutating methods store their result back into the receiver's variable.
    auto storeBack = [&]() {
        CToken* variable = token->m_varIndex >= 0 && token->m_varIndex < static_cast<int>(code.size())
                               ? code[static_cast<size_t>(token->m_varIndex)]
                               : nullptr;
        if (variable && variable != token) AssignValue(variable, token);
    };
    auto editWith = [&](const std::function<void()>& edit, bool needsArgument) {
        token->Clear();
        if (!needsArgument || a1) edit();
        storeBack();
    };
    switch (id) {
    case 0: SetText(token, ValueToString(receiver)); return true; // ToString
    case 1: SetText(token, TypeName(receiver)); return true;      // TypeOf
    case 5: { // Push: into the variable itself; the method has no value
        CToken* target = receiver;
        if (receiver->m_kind == TK_Variable)
            if (CToken* declaration = GetOperand(code, receiver, 0)) target = declaration;
        if (a1) CToken::Append(target, *target, *a1);
        SetNone(token);
        return true;
    }
    case 6: SetNumber(token, v == NR ? NR : std::trunc(v)); return true; // ToInt
    case 7: case 8: case 9: SetNumber(token, RoundBy(id, v, a1)); return true;
    case 10: SetNumber(token, v == NR ? NR : v * 24 * 3600); return true;
    case 11: SetNumber(token, v == NR ? NR : v * 24 * 60); return true;
    case 12: SetNumber(token, v == NR ? NR : v * 24); return true;
    case 13: SetNumber(token, v); return true;
    case 14: // ToUpperCase
    case 15: { // ToLowerCase
        CString text = receiver->m_text;
        if (id == 14) text.MakeUpper();
        else text.MakeLower();
        SetText(token, text);
        return true;
    }
    case 18: SetText(token, Edge(receiver->m_text, a1, true)); return true;  // Left
    case 19: SetText(token, Edge(receiver->m_text, a1, false)); return true; // Right
    case 21: { // Trim
        CString text = receiver->m_text;
        SetText(token, text.Trim());
        return true;
    }
    case 26: // Sort
    case 27: { // SortDesc
        std::vector<double> numbers;
        receiver->GetNumberVector(&numbers);
        if (id == 26) std::sort(numbers.begin(), numbers.end());
        else std::sort(numbers.begin(), numbers.end(), std::greater<double>());
        token->Clear();
        token->SetNumberArray(numbers);
        storeBack();
        return true;
    }
    case 29: editWith([&] { CToken::Append(token, *receiver, *a1); }, true); return true;     // Insert
    case 31: editWith([&] { CToken::Subtract(*receiver, *a1, token); }, true); return true;   // Remove
    case 34: editWith([&] { CToken::Add(*receiver, *a1, token); }, true); return true;        // Merge
    case 32: editWith([&] { CToken::RemoveAt(*receiver, token, a1->m_number); }, true); return true;
    case 30: // InsertAt
        editWith([&] { if (a2) CToken::InsertAt(*receiver, a1->m_number, *a2, token); }, true);
        return true;
    case 41: // SetAt
        editWith([&] { if (a2) CToken::SetAt(*a2, token, *receiver, a1->m_number); }, true);
        return true;
    case 201: SetNumber(token, v == NR ? NR : std::fabs(v)); return true; // Abs
    // Pending: built with the remaining built-ins; a None value until then.
    case 16: case 17: case 20: case 22: case 23: case 24: case 33: case 42: case 51: case 202: case 203:
    case 204: case 205: case 206: case 207: case 214: case 215:
        SetNone(token);
        return true;
    default:
        return false; // not a core method: the survey layer's
    }
}
