// The array methods of the interpreter and the number sorts that the function
// forms and the survey layer share with them.
#include "language/ArrayMethods.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "language/EvalHelpers.h"
#include "language/RandomSelection.h"
#include "language/RunMeter.h"
#include "language/TextUtils.h"
#include "platform/IntMath.h"

namespace {

bool IsArrayMethod(int id, const CToken* receiver) {
    switch (id) {
    case MT_IndexOf: return receiver && receiver->m_arrayDepth > 0; // texts are the scalar methods'
    case MT_Push: case MT_Sort: case MT_SortDesc: case MT_Insert: case MT_InsertAt: case MT_Remove: case MT_RemoveAt:
    case MT_Merge: case MT_SetAt: case MT_Join: case MT_Shuffle: case MT_SelectRandom:
        return true;
    default:
        return false;
    }
}

// Ascending with NaN after every number: the order SortNumbers gives, as a
// comparison the standard sorts can use (plain < on NaN makes them undefined).
bool NaNLastLess(double a, double b) {
    if (std::isnan(a)) return false;
    return std::isnan(b) || a < b;
}

// An edit that computes nothing (an element type the edits do not know) gives None.
void NoneUnlessSet(CToken* method) {
    if (method->m_type == VT_Unknown) CTazmoLanguage::SetNone(method);
}

void AppendLeafTexts(const CToken& value, std::u16string_view separator, CString* out) {
    if (value.m_arrayDepth == 0) {
        if (!out->IsEmpty()) *out += separator;
        *out += value.m_text.view();
    } else if (!value.m_inVector) {
        for (const auto& [key, item] : value.m_items) AppendLeafTexts(*item, separator, out);
    }
}

// The separator goes before an item only once some text is built, so leading
// empty items vanish while later ones stay.
// The result grows through CString, so a join past the run's budget or the
// longest text stops the run before it takes the memory.
CString Join(const CToken& receiver, const CString& separatorText) {
    const std::u16string_view separator = separatorText.view();
    CString out;
    if (receiver.m_type == VT_Number || receiver.m_type == VT_Date) {
        std::vector<double> numbers;
        receiver.GetNumberVector(&numbers);
        CString item;
        for (double n : numbers) {
            if (receiver.m_type == VT_Number) FormatNumber(n, &item);
            else item = CToken::FormatValue(VT_Date, n, 0);
            if (!out.IsEmpty()) out += separator;
            out += item.view();
        }
    } else if (receiver.m_type == VT_String) {
        AppendLeafTexts(receiver, separator, &out);
    }
    return out;
}

// The 1-based position of the first element equal to value, or NR.
double IndexInArray(const CToken& receiver, const CToken& value, const CToken* caseFlag) {
    if (receiver.m_type == VT_Number || receiver.m_type == VT_Date) {
        // Positions count every element: a flat read of one level keeps elements
        // of another type (a date among dates included) in their places.
        std::vector<double> numbers;
        if (receiver.m_arrayDepth == 1) receiver.GetNumberVector(&numbers);
        else receiver.FlattenNumbers(&numbers);
        const auto found = std::find(numbers.begin(), numbers.end(), value.m_number);
        return found == numbers.end() ? NR : static_cast<double>(found - numbers.begin() + 1);
    }
    if (receiver.m_type == VT_String) {
        CStringArray texts;
        receiver.FlattenStrings(&texts);
        const CString wanted = value.ToString(0);
        const bool exactCase = caseFlag && caseFlag->m_number != 0;
        for (int i = 0; i < texts.GetSize(); ++i) {
            const bool equal = exactCase ? texts[i] == wanted : texts[i].CompareNoCase(wanted) == 0;
            if (equal) return i + 1;
        }
    }
    return NR;
}

} // namespace

namespace {

// A sort compares about n log n times.
void CountSort(size_t n) {
    size_t depth = 1;
    while (depth < 64 && (size_t{1} << depth) < n) ++depth;
    RunMeter::Walk(static_cast<uint64_t>(n) * depth * RunMeter::kNumberUnits);
}

} // namespace

void SortNumbers(std::vector<double>* numbers, bool descending) {
    CountSort(numbers->size());
    // NaN moved behind the numbers first leaves the plain comparisons a strict order.
    const auto end = std::partition(numbers->begin(), numbers->end(), [](double v) { return !std::isnan(v); });
    if (descending) std::sort(numbers->begin(), end, std::greater<double>());
    else std::sort(numbers->begin(), end);
}

void SortWithIndices(std::vector<double>& values, std::vector<int>& positions) {
    const size_t n = std::min(values.size(), positions.size());
    if (n < 2) return;
    CountSort(n);
    // Bottom-up merges: no recursion, whatever the input's order. A value from the
    // right run goes first only when strictly less, which keeps equal values in order.
    std::vector<double> otherValues(n);
    std::vector<int> otherPositions(n);
    double* fromValues = values.data();
    int* fromPositions = positions.data();
    double* toValues = otherValues.data();
    int* toPositions = otherPositions.data();
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t low = 0; low < n; low += 2 * width) {
            const size_t middle = std::min(low + width, n), high = std::min(low + 2 * width, n);
            size_t i = low, j = middle, k = low;
            while (i < middle || j < high) {
                const bool right = j < high && (i == middle || NaNLastLess(fromValues[j], fromValues[i]));
                const size_t from = right ? j++ : i++;
                toValues[k] = fromValues[from];
                toPositions[k++] = fromPositions[from];
            }
        }
        std::swap(fromValues, toValues);
        std::swap(fromPositions, toPositions);
    }
    if (fromValues != values.data()) {
        std::copy(fromValues, fromValues + n, values.data());
        std::copy(fromPositions, fromPositions + n, positions.data());
    }
}

bool EvaluateArrayMethod(CTazmoLanguage* language, CToken* method, CodeVector& code, int* /*runError*/,
                         bool* handled) {
    CToken* receiver = CTazmoLanguage::GetOperand(code, method, 0);
    const int id = IdOf(method);
    *handled = IsArrayMethod(id, receiver);
    if (!*handled) return false;
    if (!receiver || receiver == method) {
        CTazmoLanguage::SetNone(method);
        return true;
    }
    CToken* a1 = CTazmoLanguage::GetOperand(code, method, 1);
    CToken* a2 = CTazmoLanguage::GetOperand(code, method, 2);
    if (a1 == method) a1 = nullptr;
    if (a2 == method) a2 = nullptr;

    switch (id) {
    case MT_Push: {
        // Into the variable's own storage, not the copy read for the call.
        CToken* target = receiver;
        if (receiver->m_kind == TK_Variable)
            if (CToken* declaration = CTazmoLanguage::GetOperand(code, receiver, 0))
                if (declaration != method) target = declaration;
        if (a1) CToken::Append(target, *target, *a1);
        CTazmoLanguage::SetNone(method);
        return true;
    }
    case MT_IndexOf:
        if (a1) CTazmoLanguage::SetNumber(method, IndexInArray(*receiver, *a1, a2));
        else CTazmoLanguage::SetNone(method);
        return true;
    case MT_Join: {
        const CString text = Join(*receiver, a1 ? a1->ToString(0) : CString(u";"));
        method->Clear();
        method->SetString(text);
        return true;
    }
    case MT_SelectRandom:
        SelectRandomCopy(language, method, receiver, a1 ? DoubleToInt32(a1->m_number) : 1);
        return true;
    case MT_Shuffle: {
        language->AssignValue(method, receiver);
        const int offset = a1 ? DoubleToInt32(a1->m_number) : language->GetRandomSeedOffset();
        method->Shuffle(AbsWrap(AddWrap(language->GetRandomSeed(), offset)));
        break;
    }
    case MT_Sort:
    case MT_SortDesc: {
        std::vector<double> numbers;
        receiver->GetNumberVector(&numbers);
        SortNumbers(&numbers, id == MT_SortDesc);
        method->Clear();
        method->m_type = VT_Number;
        method->m_arrayDepth = 1;
        method->m_numbers = std::move(numbers);
        method->m_inVector = 1;
        break;
    }
    default: {
        // The edits: each needs its arguments; without them the result is None.
        method->Clear();
        switch (id) {
        case MT_Insert:
            if (a1) CToken::Append(method, *receiver, *a1);
            break;
        case MT_Merge:
            if (a1) CToken::Add(*receiver, *a1, method);
            break;
        case MT_Remove:
            if (a1) CToken::Subtract(*receiver, *a1, method);
            break;
        case MT_RemoveAt:
            if (a1) CToken::RemoveAt(*receiver, method, a1->m_number);
            break;
        case MT_InsertAt:
            if (a1 && a2) CToken::InsertAt(*receiver, a1->m_number, *a2, method);
            break;
        case MT_SetAt:
            if (a1 && a2) CToken::SetAt(*a2, method, *receiver, a1->m_number);
            break;
        default:
            break;
        }
        NoneUnlessSet(method);
        break;
    }
    }
    language->StoreMethodResult(method, code);
    return true;
}
