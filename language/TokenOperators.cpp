// CToken value operators and array edits. The result token may be one of the
// operands (aggregates add into themselves), so every result is computed into
// locals before anything of the result is written.
#include <algorithm>
#include <cmath>
#include <utility>

#include "language/CToken.h"
#include "language/NumberLookup.h"
#include "language/RunMeter.h"
#include "platform/COleDateTime.h"
#include "platform/IntMath.h"
#include "platform/OleDate.h"

namespace {

// Computes the operators, comparisons and array edits on CToken values, choosing the case by type
// and array depth. Operands are copied into local lists or doubles, combined, and then stored
// through the small Set helpers. Numbers carry the markers NR and NotAsked, which arithmetic
// passes on instead of calculating with them. One-level arrays act as sets in operators and
// comparisons, but as ordered lists with positions from 1 in the edits. Operators give a None
// token for pairs they do not support, while comparisons give false.
constexpr double kHalfSecond = 1.0 / 172800.0;

bool IsMarker(double v) { return v == NR || v == NotAsked; }

// NotAsked wins over NR; the left operand is tested first.
double MarkerOf(double l, double r) {
    // Expects at least one operand to be a marker; for two plain numbers it would still answer NR,
    // so callers test IsMarker first.
    if (l == NotAsked || r == NotAsked) return NotAsked;
    return NR;
}

// A date moved by days along the time line: negative OLE dates count their time
// from the day toward zero, so their raw values cannot simply be added to.
double LinearToOleDate(double linear) {
    if (linear >= 0.0) return linear;
    // For -1.25 the day is -2 and the time 0.75, which gives the OLE date -2.75: day -2 at 18:00.
    const double day = std::floor(linear);
    const double time = linear - day;
    return day - time;
}

// Adding 1 to the OLE date -2.75 goes through -1.25 and -0.25 to -1.75, the next day at the same
// hour. Adding to the raw value would give the same here, but not for fractions of a day or a move
// across day zero.
double MoveDate(double date, double days) { return LinearToOleDate(OleDateToLinear(date) + days); }

// Resets only the type fields. An old number or text stays in the token, so the type must be
// looked at before any payload is used.
void SetNone(CToken* result) {
    result->m_type = VT_None;
    result->m_arrayDepth = 0;
    result->m_inVector = 0;
}

void SetNumber(CToken* result, int type, double v) {
    result->m_type = type;
    result->m_arrayDepth = 0;
    result->m_inVector = 0;
    result->m_number = v;
}

// A String scalar whose text is already in place.
void MarkText(CToken* result) {
    result->m_type = VT_String;
    result->m_arrayDepth = 0;
    result->m_inVector = 0;
}

// Stores a one-level array as plain doubles in m_numbers, with m_inVector as the flag for that
// form. The numbers must be a separate list, not the result's own, because ClearItems runs before
// they are moved in.
void SetCompact(CToken* result, int type, std::vector<double>&& numbers) {
    result->ClearItems();
    result->m_type = type;
    result->m_arrayDepth = 1;
    result->m_numbers = std::move(numbers);
    result->m_inVector = 1;
}

// Gives a copy, so the callers can overwrite a result that is also the operand.
std::vector<double> NumbersOf(const CToken& t) {
    std::vector<double> v;
    t.GetNumberVector(&v);
    return v;
}

CStringArray StringsOf(const CToken& t) {
    CStringArray s;
    t.FlattenStrings(&s);
    return s;
}

// Membership of texts, case-sensitive; sorted views keep long lists fast.
class TextLookup {
public:
    explicit TextLookup(const CStringArray& texts) {
        m_sorted.reserve(static_cast<size_t>(texts.GetSize()));
        for (const CString& s : texts) m_sorted.push_back(s.view());
        std::sort(m_sorted.begin(), m_sorted.end());
    }
    // Must use the same order as the sort in the constructor, which it does by comparing plain
    // views.
    bool Contains(const CString& x) const { return std::binary_search(m_sorted.begin(), m_sorted.end(), x.view()); }

private:
    std::vector<std::u16string_view> m_sorted; // views into the array given, which outlives us
};

// The text of a value as concatenation reads it (locale-neutral), appended.
void AppendValueText(ValueText* out, const CToken& t) {
    if (t.IsString()) {
        out->Append(t.m_text.view());
    } else {
        const CString text = t.ToString(0);
        out->Append(text.view());
    }
}

bool IsArray(const CToken& t) { return t.m_arrayDepth > 0; }

bool IsDateOrNumberArrayType(int type) { return type == VT_Number || type == VT_Date; }

// Scalar Number pair for *, /, Mod: false (and a None result) otherwise.
bool BothScalarNumbers(const CToken& l, const CToken& r) { return l.IsNumber() && r.IsNumber(); }

// Position arguments are rounded half up, then truncated toward zero.
int RoundPosition(double p) { return DoubleToInt32(p + 0.5); }

} // namespace

void CToken::Add(const CToken& l, const CToken& r, CToken* result) {
    if (l.m_type == VT_Unknown) {
        result->CopyValue(r);
        return;
    }
    if (r.m_type == VT_Unknown) {
        result->CopyValue(l);
        return;
    }
    if (l.m_type == VT_None || r.m_type == VT_None) return SetNone(result);
    if (l.IsString() || r.IsString()) {
        // Built apart, as the result may be an operand or hold one among its
        // elements; a long left text is shared, and the right one appended behind
        // it in place when no other holder has, so appends in a loop are amortised.
        ValueText text;
        if (l.IsString()) text.ShareFrom(l.m_text);
        else text = l.ToString(0);
        AppendValueText(&text, r);
        result->m_text.Swap(text);
        return MarkText(result);
    }
    if (!IsArray(l) && !IsArray(r)) {
        const double a = l.m_number, b = r.m_number;
        if (l.m_type == VT_Number && r.m_type == VT_Number)
            return SetNumber(result, VT_Number, (IsMarker(a) || IsMarker(b)) ? MarkerOf(a, b) : a + b);
        if (l.m_type == VT_Date && r.m_type == VT_Number) return SetNumber(result, VT_Date, MoveDate(a, b));
        if (l.m_type == VT_Number && r.m_type == VT_Date) return SetNumber(result, VT_Date, MoveDate(b, a));
        return SetNone(result);
    }
    if (l.m_arrayDepth > 1 || r.m_arrayDepth > 1 || l.m_type != VT_Number || r.m_type != VT_Number)
        return SetNone(result);
    if (result == &l && l.m_arrayDepth == 1 && l.m_inVector) {
        // Into itself (the aggregates): the new numbers are appended in place.
        const std::vector<double> right = r.m_inVector ? std::vector<double>() : NumbersOf(r);
        const std::vector<double>& add = r.m_inVector ? r.m_numbers.Get() : right;
        result->m_numbers.AppendNew(add.data(), add.size());
        if (!result->m_items.empty()) result->ClearItems();
        return;
    }
    RunMeter::Require((static_cast<int64_t>(l.GetCount()) + r.GetCount() + 1) * static_cast<int64_t>(sizeof(double)));
    std::vector<double> numbers = NumbersOf(l);
    const std::vector<double> right = NumbersOf(r);
    NumberLookup present(numbers, right.size());
    for (double x : right) {
        if (present.Contains(x)) continue;
        numbers.push_back(x);
        present.Add(x);
    }
    SetCompact(result, VT_Number, std::move(numbers));
}

// Arrays give a set difference, scalars a number or a date. Number minus Date has no meaning here
// and falls through to None.
void CToken::Subtract(const CToken& l, const CToken& r, CToken* result) {
    if (l.m_type == VT_None || r.m_type == VT_None || l.m_arrayDepth > 1 || r.m_arrayDepth > 1)
        return SetNone(result);
    if (IsArray(l) || IsArray(r)) {
        if (l.m_type == r.m_type && IsDateOrNumberArrayType(l.m_type)) {
            std::vector<double> numbers = NumbersOf(l);
            const NumberLookup removed(NumbersOf(r), numbers.size());
            // Drops each occurrence of a removed value and keeps the order of the rest: {1,2,2,3}
            // minus {2} gives {1,3}.
            std::erase_if(numbers, [&](double x) { return removed.Contains(x); });
            return SetCompact(result, l.m_type, std::move(numbers));
        }
        if (l.m_type == VT_String && r.m_type == VT_String) {
            const CStringArray strings = StringsOf(l), removedTexts = StringsOf(r);
            // The lookup holds views into removedTexts, so that array has to stay alive and
            // unchanged until the loop is done.
            const TextLookup removed(removedTexts);
            CStringArray kept;
            for (const CString& s : strings)
                if (!removed.Contains(s)) kept.Add(s);
            return result->SetStringArray(kept);
        }
        return SetNone(result);
    }
    const double a = l.m_number, b = r.m_number;
    if (l.m_type == VT_Number && r.m_type == VT_Number)
        return SetNumber(result, VT_Number, (IsMarker(a) || IsMarker(b)) ? MarkerOf(a, b) : a - b);
    if (l.m_type == VT_Date && r.m_type == VT_Number) return SetNumber(result, VT_Date, MoveDate(a, -b));
    // Both dates go to the linear time line first, so the result is the true distance in days,
    // with 36 hours as 1.5, also before day zero.
    if (l.m_type == VT_Date && r.m_type == VT_Date)
        return SetNumber(result, VT_Number, OleDateToLinear(a) - OleDateToLinear(b));
    SetNone(result);
}

void CToken::Multiply(const CToken& l, const CToken& r, CToken* result) {
    if (!BothScalarNumbers(l, r)) return SetNone(result);
    const double a = l.m_number, b = r.m_number;
    SetNumber(result, VT_Number, (IsMarker(a) || IsMarker(b)) ? MarkerOf(a, b) : a * b);
}

void CToken::Divide(const CToken& l, const CToken& r, CToken* result) {
    if (!BothScalarNumbers(l, r)) return SetNone(result);
    const double a = l.m_number, b = r.m_number;
    double v;
    // Markers are tested before the zero divisor, so NotAsked divided by 0 stays NotAsked and does
    // not become NR.
    if (IsMarker(a) || IsMarker(b))
        v = MarkerOf(a, b);
    else
        v = b == 0.0 ? NR : a / b;
    SetNumber(result, VT_Number, v);
}

void CToken::Modulo(const CToken& l, const CToken& r, CToken* result) {
    if (!BothScalarNumbers(l, r)) return SetNone(result);
    const double a = l.m_number, b = r.m_number;
    double v;
    if (IsMarker(a) || IsMarker(b)) {
        v = MarkerOf(a, b);
    } else if (b == 0.0) {
        v = NR;
    } else {
        const int32_t divisor = DoubleToInt32(b);
        // A divisor such as 0.5 passes the test against 0.0 but is 0 as an integer, so it is
        // tested again after the conversion.
        v = divisor == 0 ? NR : ModInt32(DoubleToInt32(a), divisor);
    }
    SetNumber(result, VT_Number, v);
}

// Keeps the left items that also occur on the right, in left order and with their repeats. The
// result is an array even when both operands are scalars.
void CToken::Intersect(const CToken& l, const CToken& r, CToken* result) {
    if (l.m_type == VT_None || r.m_type == VT_None || l.m_arrayDepth > 1 || r.m_arrayDepth > 1 ||
        l.m_type != VT_Number || r.m_type != VT_Number)
        return SetNone(result);
    std::vector<double> numbers = NumbersOf(l);
    const NumberLookup right(NumbersOf(r), numbers.size());
    std::erase_if(numbers, [&](double x) { return !right.Contains(x); });
    SetCompact(result, VT_Number, std::move(numbers));
}

namespace {

// The common refusals of the comparisons.
bool Comparable(const CToken& a, const CToken& b) {
    return a.m_type != VT_None && b.m_type != VT_None && a.m_arrayDepth <= 1 && b.m_arrayDepth <= 1 &&
           a.m_type == b.m_type;
}

// b contained in a, as sets of numbers; only Number arrays take part.
bool ArrayContains(const CToken& a, const CToken& b) {
    if (a.m_type != VT_Number) return false;
    return ValuesAllContainedIn(b, a);
}

} // namespace

bool CToken::Equals(const CToken& a, const CToken& b) {
    if (!Comparable(a, b)) return false;
    if (IsArray(a) || IsArray(b)) {
        if (a.m_type != VT_Number) return false;
        return ValuesAllContainedIn(a, b) && ValuesAllContainedIn(b, a);
    }
    switch (a.m_type) {
    case VT_Number: return a.m_number == b.m_number;
    case VT_String: return a.m_text == b.m_text;
    case VT_Date: return std::fabs(OleDateToLinear(a.m_number) - OleDateToLinear(b.m_number)) < kHalfSecond;
    default: return false;
    }
}

bool CToken::Greater(const CToken& a, const CToken& b) {
    if (!Comparable(a, b)) return false;
    if (IsArray(a) || IsArray(b)) return ArrayContains(a, b);
    switch (a.m_type) {
    case VT_Number: return a.m_number > b.m_number;
    case VT_String: return a.m_text.Compare(b.m_text) > 0;
    case VT_Date: return COleDateTime(a.m_number) > COleDateTime(b.m_number);
    default: return false;
    }
}

bool CToken::GreaterOrEqual(const CToken& a, const CToken& b) {
    if (!Comparable(a, b)) return false;
    if (IsArray(a) || IsArray(b)) return ArrayContains(a, b);
    switch (a.m_type) {
    case VT_Number: return a.m_number >= b.m_number;
    case VT_String: return a.m_text.Compare(b.m_text) >= 0;
    case VT_Date: return COleDateTime(a.m_number) >= COleDateTime(b.m_number);
    default: return false;
    }
}

namespace {

// One array edit on numbers or strings, chosen by the array's type; other types
// leave the result untouched. edit(list, items) changes the list in place.
template <class Edit>
void EditArray(const CToken& array, const CToken& items, CToken* result, Edit edit) {
    // Sized before anything is built: an edit that would pass the run's budget stops it.
    const int64_t count = static_cast<int64_t>(array.GetCount()) + std::max(items.GetCount(), 1);
    if (IsDateOrNumberArrayType(array.m_type)) {
        RunMeter::Require(count * static_cast<int64_t>(sizeof(double)));
        std::vector<double> list = NumbersOf(array);
        const std::vector<double> add = NumbersOf(items);
        edit(list, add);
        SetCompact(result, array.m_type, std::move(list));
    } else if (array.m_type == VT_String) {
        RunMeter::Require(count * (kElementBytes + 3 * static_cast<int64_t>(sizeof(CString))));
        CStringArray strings = StringsOf(array);
        const CStringArray add = StringsOf(items);
        std::vector<CString> list(strings.begin(), strings.end());
        edit(list, std::vector<CString>(add.begin(), add.end()));
        CStringArray out;
        for (CString& s : list) out.Add(std::move(s));
        result->SetStringArray(out);
    }
}

} // namespace

void CToken::Append(CToken* result, const CToken& array, const CToken& items) {
    EditArray(array, items, result, [](auto& list, const auto& add) { list.insert(list.end(), add.begin(), add.end()); });
}

void CToken::InsertAt(const CToken& array, double position, const CToken& items, CToken* result) {
    const int p = RoundPosition(position);
    EditArray(array, items, result, [p](auto& list, const auto& add) {
        const int count = static_cast<int>(list.size());
        // Positions count from 1 and new items go before the chosen one. With three items,
        // position 9 is clamped to 3 and inserts before the last. The empty list is handled apart
        // because clamp requires its lower bound not to exceed the upper.
        const int at = count == 0 ? 0 : std::clamp(p, 1, count) - 1;
        list.insert(list.begin() + at, add.begin(), add.end());
    });
}

void CToken::SetAt(const CToken& items, CToken* result, const CToken& array, double position) {
    const int p = RoundPosition(position);
    EditArray(array, items, result, [p](auto& list, const auto& add) {
        // One position past the end is allowed here, so with three items position 9 becomes index
        // 3 and appends.
        size_t at = static_cast<size_t>(std::clamp(p, 1, static_cast<int>(list.size()) + 1) - 1);
        for (const auto& x : add) {
            // Overwrites while there are items and then grows the list: {8,9} set at position 3 of
            // {1,2,3} gives {1,2,8,9}.
            if (at < list.size())
                list[at] = x;
            else
                list.push_back(x);
            ++at;
        }
    });
}

void CToken::RemoveAt(const CToken& array, CToken* result, double position) {
    const int p = RoundPosition(position);
    // EditArray wants an items token; this empty one is passed in and the edit ignores it.
    CToken none;
    EditArray(array, none, result, [p](auto& list, const auto&) {
        // A position outside the list removes nothing, but the result still receives the copy.
        // Testing p >= 1 first keeps a negative number out of the unsigned cast.
        if (p >= 1 && static_cast<size_t>(p) <= list.size()) list.erase(list.begin() + (p - 1));
    });
}
