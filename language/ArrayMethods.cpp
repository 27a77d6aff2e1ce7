// The array methods of the interpreter and the number sorts and random draws that
// the function forms and the survey layer share with them.
#include "language/ArrayMethods.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>

#include "platform/CrtRand.h"
#include "platform/IntMath.h"

namespace {

enum ArrayMethodId {
    kPush = 5,
    kIndexOf = 16,
    kSort = 26,
    kSortDesc = 27,
    kInsert = 29,
    kInsertAt = 30,
    kRemove = 31,
    kRemoveAt = 32,
    kMerge = 34,
    kSetAt = 41,
    kJoin = 42,
    kShuffle = 214,
    kSelectRandom = 215,
};

int IdOf(const CToken* t) { return static_cast<int16_t>(DoubleToInt32(t->m_value)); }

bool IsArrayMethod(int id, const CToken* receiver) {
    switch (id) {
    case kIndexOf: return receiver && receiver->m_arrayDepth > 0; // texts are the scalar methods'
    case kPush: case kSort: case kSortDesc: case kInsert: case kInsertAt: case kRemove: case kRemoveAt:
    case kMerge: case kSetAt: case kJoin: case kShuffle: case kSelectRandom:
        return true;
    default:
        return false;
    }
}

// A strict order on numbers made total: NaN after every number, so the standard
// sorts never see the incomparable pairs that make them undefined.
template <class Before>
bool NaNLast(double a, double b, Before before) {
    if (std::isnan(a)) return false;
    return std::isnan(b) || before(a, b);
}

// An edit that computes nothing (an element type the edits do not know) gives None.
void NoneUnlessSet(CToken* method) {
    if (method->m_type == VT_Unknown) CTazmoLanguage::SetNone(method);
}

void AppendLeafTexts(const CToken& value, const std::u16string& separator, std::u16string* out) {
    if (value.m_arrayDepth == 0) {
        if (!out->empty()) *out += separator;
        *out += value.m_text.view();
    } else if (!value.m_inVector) {
        for (const auto& [key, item] : value.m_items) AppendLeafTexts(*item, separator, out);
    }
}

// The separator goes before an item only once some text is built, so leading
// empty items vanish while later ones stay.
CString Join(const CToken& receiver, const CString& separatorText) {
    const std::u16string separator(separatorText.view());
    std::u16string out;
    if (receiver.m_type == VT_Number || receiver.m_type == VT_Date) {
        std::vector<double> numbers;
        receiver.GetNumberVector(&numbers);
        out.reserve(numbers.size() * (separator.size() + 8));
        for (double n : numbers) {
            if (!out.empty()) out += separator;
            out += CToken::FormatValue(receiver.m_type, n, 0).view();
        }
    } else if (receiver.m_type == VT_String) {
        AppendLeafTexts(receiver, separator, &out);
    }
    return CString(std::move(out));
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

// Positions 0..n-1 still in the pool, with the j-th remaining one found and
// taken in O(log n): large arrays must not cost a shift of the pool per draw.
class Pool {
public:
    explicit Pool(int n) : m_tree(static_cast<size_t>(n) + 1, 0) {
        for (int i = 1; i <= n; ++i) {
            m_tree[static_cast<size_t>(i)] += 1;
            const int parent = i + (i & -i);
            if (parent <= n) m_tree[static_cast<size_t>(parent)] += m_tree[static_cast<size_t>(i)];
        }
        for (m_top = 1; m_top * 2 <= n; m_top *= 2) {}
    }
    // Takes the remaining position at pool index j (0-based).
    int Take(int j) {
        int at = 0;
        int rest = j + 1;
        const int n = static_cast<int>(m_tree.size()) - 1;
        for (int step = m_top; step > 0; step /= 2) {
            const int next = at + step;
            if (next <= n && m_tree[static_cast<size_t>(next)] < rest) {
                at = next;
                rest -= m_tree[static_cast<size_t>(next)];
            }
        }
        for (int i = at + 1; i <= n; i += i & -i) m_tree[static_cast<size_t>(i)] -= 1;
        return at;
    }

private:
    std::vector<int> m_tree;
    int m_top = 1;
};

} // namespace

void SortNumbers(std::vector<double>* numbers, bool descending) {
    if (descending)
        std::sort(numbers->begin(), numbers->end(),
                  [](double a, double b) { return NaNLast(a, b, std::greater<double>()); });
    else
        std::sort(numbers->begin(), numbers->end(),
                  [](double a, double b) { return NaNLast(a, b, std::less<double>()); });
}

void SortWithIndices(std::vector<double>& values, std::vector<int>& positions) {
    const size_t n = std::min(values.size(), positions.size());
    if (n < 2) return;
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&values](size_t a, size_t b) {
        return NaNLast(values[a], values[b], std::less<double>());
    });
    std::vector<double> sortedValues(n);
    std::vector<int> sortedPositions(n);
    for (size_t i = 0; i < n; ++i) {
        sortedValues[i] = values[order[i]];
        sortedPositions[i] = positions[order[i]];
    }
    std::copy(sortedValues.begin(), sortedValues.end(), values.begin());
    std::copy(sortedPositions.begin(), sortedPositions.end(), positions.begin());
}

void SelectRandomElements(CTazmoLanguage* language, CToken* array, int count, CToken* result) {
    if (result != array) language->AssignValue(result, array);
    const int n = array->m_arrayDepth > 0 ? result->GetCount() : 0;
    const int k = std::min(count, n);
    std::vector<int> keep;
    if (k > 0) {
        keep.reserve(static_cast<size_t>(k));
        Pool pool(n);
        for (int remaining = n; remaining > n - k; --remaining) {
            const int r = CrtRand();
            keep.push_back(pool.Take(static_cast<int>(r / 32768.0 * remaining)));
        }
    }
    result->RemoveItems(keep);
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
    case kPush: {
        // Into the variable's own storage, not the copy read for the call.
        CToken* target = receiver;
        if (receiver->m_kind == TK_Variable)
            if (CToken* declaration = CTazmoLanguage::GetOperand(code, receiver, 0))
                if (declaration != method) target = declaration;
        if (a1) CToken::Append(target, *target, *a1);
        CTazmoLanguage::SetNone(method);
        return true;
    }
    case kIndexOf:
        if (a1) CTazmoLanguage::SetNumber(method, IndexInArray(*receiver, *a1, a2));
        else CTazmoLanguage::SetNone(method);
        return true;
    case kJoin: {
        const CString text = Join(*receiver, a1 ? a1->ToString(0) : CString(u";"));
        method->Clear();
        method->SetString(text);
        return true;
    }
    case kSelectRandom:
        SelectRandomElements(language, receiver, a1 ? DoubleToInt32(a1->m_number) : 1, method);
        return true;
    case kShuffle: {
        language->AssignValue(method, receiver);
        const int offset = a1 ? DoubleToInt32(a1->m_number) : language->GetRandomSeedOffset();
        method->Shuffle(AbsWrap(AddWrap(language->GetRandomSeed(), offset)));
        break;
    }
    case kSort:
    case kSortDesc: {
        std::vector<double> numbers;
        receiver->GetNumberVector(&numbers);
        SortNumbers(&numbers, id == kSortDesc);
        method->Clear();
        method->SetNumberArray(numbers);
        break;
    }
    default: {
        // The edits: each needs its arguments; without them the result is None.
        method->Clear();
        switch (id) {
        case kInsert:
            if (a1) CToken::Append(method, *receiver, *a1);
            break;
        case kMerge:
            if (a1) CToken::Add(*receiver, *a1, method);
            break;
        case kRemove:
            if (a1) CToken::Subtract(*receiver, *a1, method);
            break;
        case kRemoveAt:
            if (a1) CToken::RemoveAt(*receiver, method, a1->m_number);
            break;
        case kInsertAt:
            if (a1 && a2) CToken::InsertAt(*receiver, a1->m_number, *a2, method);
            break;
        case kSetAt:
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
