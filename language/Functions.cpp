// Built-in functions (slot 19): the dispatch by id, writing each result into the
// function token itself. Wrong run-time types give None, never an error.
#include <cmath>
#include <cstdint>

#include "language/DateParser.h"
#include "language/Distributions.h"
#include "language/EvalHelpers.h"
#include "language/KeywordHandlers.h"
#include "language/RandomSelection.h"
#include "language/TextChecks.h"
#include "language/TextUtils.h"
#include "platform/Format.h"
#include "platform/IntMath.h"
#include "platform/Locale.h"
#include "platform/OleDate.h"

namespace {

// Spans beyond this would exhaust memory before they could be used.
constexpr int64_t kMaxRangeItems = 10000000;

// The four tests below accept null, which GetOperand gives for an absent argument, so a caller can
// check presence and type in one step. IsScalar looks at depth alone: a text or a date passes it
// too.
bool IsNumberScalar(const CToken* t) { return t && t->IsNumber(); }
bool IsStringScalar(const CToken* t) { return t && t->IsString(); }
bool IsDateScalar(const CToken* t) { return t && t->m_arrayDepth == 0 && t->m_type == VT_Date; }
bool IsScalar(const CToken* t) { return t && t->m_arrayDepth == 0; }

// The text and number of an argument as the functions read them; an absent one is empty.
const CString& TextOf(const CToken* t) {
    // A static string gives the returned reference something lasting to point at when there is no
    // token. Otherwise the reference is to the token's own text, so it must be used or copied
    // before that token is written.
    static const CString empty;
    return t ? t->m_text : empty;
}
// The type is not checked here: callers that need a real number test with IsNumberScalar first,
// the others take m_number as it stands.
double NumberOf(const CToken* t) { return t ? t->m_number : 0.0; }

// Degrees of freedom past the int range count as the largest int, so a huge
// count reads as the nearest one the distributions take.
int32_t DegreesOf(double degrees) { return degrees >= INT32_MAX ? INT32_MAX : DoubleToInt32(degrees); }

// Calendar fields of a Date scalar; false when the date cannot be converted.
bool DateFields(const CToken* date, SYSTEMTIME* fields) { return VariantTimeToSystemTime(date->m_number, fields); }

// A date that cannot be converted gives -1, which no calendar field can be. SYSTEMTIME counts
// weekdays from 0 for Sunday, so the added 1 makes Sunday 1 and Saturday 7. Seconds are the
// default case, as the caller passes just the seven date-part ids.
double DatePartOf(int id, const CToken* date) {
    SYSTEMTIME st;
    if (!DateFields(date, &st)) return -1;
    switch (id) {
    case FN_WeekDay: return st.wDayOfWeek + 1;
    case FN_Month: return st.wMonth;
    case FN_Year: return st.wYear;
    case FN_Day: return st.wDay;
    case FN_Hour: return st.wHour;
    case FN_Minute: return st.wMinute;
    default: return st.wSecond;
    }
}

// The full English name; a date that cannot be converted has none.
CString DateNameOf(int id, const CToken* date) {
    SYSTEMTIME st;
    if (!DateFields(date, &st)) return CString();
    // The month is lowered by 1 because wMonth starts at 1 while the name lookup is given a number
    // from 0: March, 3, is asked for as 2. wDayOfWeek already starts at 0.
    const char16_t* name =
        id == FN_WeekDayAsString ? EnglishWeekdayName(st.wDayOfWeek, false) : EnglishMonthName(st.wMonth - 1, false);
    return name ? CString(name) : CString();
}

// Picks the n-th integer of a separated list, counting from 1: with the values 4, 8, 15, position
// 2 gives 8, while positions 0 and 4 give 0. An absent or array position is read as 0 and so gives
// 0 as well.
double GetParameter(const CToken* text, const CToken* position, const CToken* separator) {
    char16_t split = u',';
    // Just the first character of the separator counts; an absent or empty one leaves the comma.
    if (separator && !separator->m_text.IsEmpty()) split = separator->m_text[0];
    const int n = IsScalar(position) ? DoubleToInt32(position->m_number) : 0;
    std::vector<int> values;
    SplitToIntVector(TextOf(text), split, &values);
    return n >= 1 && static_cast<size_t>(n) <= values.size() ? values[static_cast<size_t>(n) - 1] : 0;
}

// Goes through the value's text form, so numbers and texts take the same path. Commas become
// points before parsing, so "3,5" reads as 3.5.
double Val(const CToken* value) {
    if (!value) return 0;
    CString text = value->ToString(0);
    text.Replace(u',', u'.');
    return ParseDoubleOrZero(text.GetString());
}

// The start counts from 1. One below 1 is moved up to 1 without shortening the count, so "abcdef"
// from -2 for 3 gives "abc". A count of 0 or less, or a start past the end, gives an empty text.
CString Mid(const CToken* text, const CToken* start, const CToken* length) {
    const int count = IsScalar(length) ? DoubleToInt32(length->m_number) : 0;
    int from = IsScalar(start) ? DoubleToInt32(start->m_number) : 0;
    const CString& source = TextOf(text);
    if (count <= 0) return CString();
    if (from < 1) from = 1;
    if (from > source.GetLength()) return CString();
    return source.Mid(from - 1, count);
}

// The search ignores case by raising both texts to upper case. It works on copies, since the
// arguments are values of other tokens and must keep their spelling.
double InStr(const CToken* searched, const CToken* in) {
    CString what = TextOf(searched);
    CString where = TextOf(in);
    what.MakeUpper();
    where.MakeUpper();
    // Find counts from 0 and the result from 1: "lo" in "Hello" is found at 3 and gives 4.
    return where.Find(what) + 1; // -1 when absent gives 0
}

// Both ends are included and fractions are cut off first, so 2.9 to 5 gives 2, 3, 4, 5. Reversed
// bounds, bounds that are not Number scalars and spans over kMaxRangeItems give an empty number
// array, not None.
void Range(CToken* token, const CToken* a1, const CToken* a2) {
    std::vector<double> numbers;
    if (IsNumberScalar(a1) && IsNumberScalar(a2)) {
        // 64 bits keep the item count from overflowing: the full int range holds 4294967296
        // values, more than an int can count. They also let the loop step past the largest int and
        // end.
        const int64_t from = DoubleToInt32(a1->m_number);
        const int64_t to = DoubleToInt32(a2->m_number);
        if (from <= to && to - from + 1 <= kMaxRangeItems) {
            numbers.reserve(static_cast<size_t>(to - from + 1));
            for (int64_t v = from; v <= to; ++v) numbers.push_back(static_cast<double>(v));
        }
    }
    // The token is cleared once the bounds have been read and the numbers stand in a local vector.
    token->Clear();
    token->SetNumberArray(numbers);
}

// The result's type depends on the text: a Date when it parses under the user's locale, otherwise
// a Number holding NR.
void CDate(CToken* token, const CToken* text) {
    double date = 0;
    if (VarDateFromStr(TextOf(text), LOCALE_USER_DEFAULT, VAR_DATEVALUEONLY, &date)) SetDate(token, date);
    else CTazmoLanguage::SetNumber(token, NR);
}

// Gives the position, from 1, of the first item that matches, or 0. Adding 0.5 before the cut
// rounds positive numbers to the nearest integer on both sides, so 2.6 finds an item of 3.2: both
// become 3.
double FindIndexIn(const CToken* array, const CToken* x) {
    if (!array || !IsNumberScalar(x)) return 0;
    const int key = DoubleToInt32(x->m_number + 0.5);
    std::vector<double> scanned;
    // A one-level array held as plain numbers is scanned where it lies; other shapes are first
    // gathered into scanned, which must live as long as the reference below.
    const bool compact = array->m_arrayDepth == 1 && array->m_inVector;
    if (!compact) array->GetNumberVector(&scanned);
    const std::vector<double>& numbers = compact ? array->m_numbers.Get() : scanned;
    for (size_t i = 0; i < numbers.size(); ++i)
        if (DoubleToInt32(numbers[i] + 0.5) == key) return static_cast<double>(i + 1);
    return 0;
}

CString Replace(const CToken* text, const CToken* search, const CToken* replacement) {
    CString result = TextOf(text);
    result.Replace(TextOf(search), TextOf(replacement)); // an empty search changes nothing
    return result;
}

// The legacy formatter caps the precision at 512 and reads a negative one as none given.
CString FormatFixed(const CToken* value, const CToken* precision) {
    // A missing or array precision means no decimals. With 2, the value 3.14159 becomes "3.14".
    const int digits = precision && precision->m_arrayDepth == 0 ? DoubleToInt32(precision->m_number) : 0;
    return FormatText(u"%.*lf", digits, NumberOf(value));
}

// NR items are left out of both the sum and the divisor: 4, NR, 8 sum to 12 and average 6. With
// nothing counted, both results are 0, which also avoids dividing by zero.
double SumOfAnswered(const CToken* array, bool mean) {
    std::vector<double> numbers;
    if (array) array->FlattenNumbers(&numbers);
    double sum = 0.0;
    int counted = 0;
    for (double x : numbers) {
        if (x == NR) continue;
        sum += x;
        ++counted;
    }
    if (!mean) return sum;
    return counted ? sum / counted : 0.0;
}

// Finds the n-th smallest or largest item and returns where it stood in the array, from 1. For 30,
// NR, 10, 20 the kept positions are 1, 3, 4; sorted by value they become 3, 4, 1. The largest is
// thus at 1, the second largest at 4 and the smallest at 3.
double IndexOfExtreme(const CToken* array, const CToken* order, bool ofMax) {
    std::vector<double> all;
    if (array) array->GetNumberVector(&all);
    std::vector<double> values;
    std::vector<int> positions;
    values.reserve(all.size());
    positions.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == NR) continue;
        values.push_back(all[i]);
        // The position is taken from the full array, so skipped NR items still count towards it.
        positions.push_back(static_cast<int>(i + 1));
    }
    int n = IsNumberScalar(order) ? DoubleToInt32(order->m_number) : 1;
    // This check keeps the index in the return line within bounds, and also covers an array with
    // no values left.
    if (n < 1 || static_cast<size_t>(n) > values.size()) return 0;
    SortWithIndices(values, positions);
    return positions[ofMax ? values.size() - static_cast<size_t>(n) : static_cast<size_t>(n) - 1];
}

} // namespace

// Arguments must be read before the token is written, since the setters overwrite it. Helpers
// therefore return their result or build it locally first. Returning false makes Run stop at once.
bool CTazmoLanguage::EvaluateFunction(CToken* token, CodeVector& code) {
    CToken* a1 = GetOperand(code, token, 0);
    CToken* a2 = GetOperand(code, token, 1);
    CToken* a3 = GetOperand(code, token, 2);
    const int argumentCount = token->m_operands.GetSize();
    const int id = IdOf(token);
    switch (id) {
    case FN_Size:
        // A scalar has size 0, not 1; only arrays are counted.
        SetNumber(token, a1 && a1->m_arrayDepth > 0 ? a1->GetCount() : 0);
        return true;
    case FN_Not:
        if (IsNumberScalar(a1)) SetNumber(token, a1->m_number == 0.0 ? 1.0 : 0.0);
        else SetNone(token);
        return true;
    case FN_Int:
        // The fraction is dropped, not rounded: 2.9 gives 2 and -2.9 gives -2.
        if (IsNumberScalar(a1)) SetNumber(token, DoubleToInt32(a1->m_number));
        else SetNone(token);
        return true;
    case FN_WeekDay:
    case FN_Month:
    case FN_Year:
    case FN_Day:
    case FN_Hour:
    case FN_Minute:
    case FN_Second:
        if (IsDateScalar(a1)) SetNumber(token, DatePartOf(id, a1));
        else SetNone(token);
        return true;
    case FN_WeekDayAsString:
    case FN_MonthAsString:
        if (IsDateScalar(a1)) SetText(token, DateNameOf(id, a1));
        else SetNone(token);
        return true;
    case FN_CvNrNi:
        // Ordinary numbers pass through unchanged. The markers NR and NotAsked are replaced by the
        // second argument, or by 0 when the call has just one.
        if (!IsNumberScalar(a1)) SetNone(token);
        else if (a1->m_number != NR && a1->m_number != NotAsked) SetNumber(token, a1->m_number);
        else if (argumentCount < 2) SetNumber(token, 0.0);
        else if (IsNumberScalar(a2)) SetNumber(token, a2->m_number);
        else SetNone(token);
        return true;
    case FN_Len:
        if (IsStringScalar(a1)) SetNumber(token, a1->m_text.GetLength());
        else SetNone(token);
        return true;
    case FN_GetParameter:
        SetNumber(token, GetParameter(a1, a2, a3));
        return true;
    case FN_Val:
        SetNumber(token, Val(a1));
        return true;
    case FN_On: { // the chosen argument, else the last
        // The first argument selects among those after it. With four arguments, 2 picks operand 2
        // and 7, being out of range, picks operand 3, the last.
        const int choices = argumentCount - 1;
        const int v = DoubleToInt32(NumberOf(a1));
        CToken* chosen = GetOperand(code, token, v >= 1 && v <= choices ? v : argumentCount - 1);
        if (chosen && chosen != token) AssignValue(token, chosen);
        else SetNone(token);
        return true;
    }
    case FN_Mid:
        SetText(token, Mid(a1, a2, a3));
        return true;
    case FN_InStr:
        SetNumber(token, InStr(a1, a2));
        return true;
    case FN_UCase:
    case FN_LCase: {
        // Changed in a copy, so that the argument's own text keeps its case.
        CString text = TextOf(a1);
        if (id == FN_UCase) text.MakeUpper();
        else text.MakeLower();
        SetText(token, text);
        return true;
    }
    case FN_Range:
        Range(token, a1, a2);
        return true;
    case FN_CDate:
        CDate(token, a1);
        return true;
    case FN_Khi2:
    case FN_Student: { // the numbers whatever the types; NaN degrees fail the guard too
        const double x = NumberOf(a1);
        const double degrees = NumberOf(a2);
        // NR is caught here so that the distributions never compute with the marker as if it were
        // a number.
        if (!(degrees > 0) || x == NR) SetNumber(token, NR);
        else if (id == FN_Khi2) SetNumber(token, Khi2(x, DegreesOf(degrees)));
        else SetNumber(token, Student(x, DegreesOf(degrees)));
        return true;
    }
    case FN_Normal:
        SetNumber(token, NumberOf(a1) == NR ? NR : Normal(NumberOf(a1)));
        return true;
    case FN_NormalInv: {
        const double p = NumberOf(a1);
        // 0 is accepted and 1 is not; a NaN fails both comparisons and gives NR too.
        SetNumber(token, p >= 0 && p < 1 ? NormalInv(p) : NR);
        return true;
    }
    case FN_FindIndexIn:
        SetNumber(token, FindIndexIn(a1, a2));
        return true;
    case FN_Abs:
        // NR is passed on untouched, so later tests against the marker still recognise it.
        if (IsNumberScalar(a1)) SetNumber(token, a1->m_number == NR ? NR : std::fabs(a1->m_number));
        else SetNone(token);
        return true;
    case FN_Pow:
        SetNumber(token, IsNumberScalar(a1) && IsNumberScalar(a2) ? std::pow(a1->m_number, a2->m_number) : NR);
        return true;
    case FN_Replace:
        SetText(token, Replace(a1, a2, a3));
        return true;
    case FN_IsDate: {
        double date = 0;
        // Flags of 0 also admit a time of day, unlike the date-only flag in CDate. Only success
        // matters; the parsed date is dropped.
        if (IsStringScalar(a1)) SetNumber(token, VarDateFromStr(a1->m_text, LOCALE_USER_DEFAULT, 0, &date) ? 1 : 0);
        else SetNone(token);
        return true;
    }
    case FN_IsEmail:
    case FN_IsUKPostcode:
        if (!IsStringScalar(a1)) SetNone(token);
        else SetNumber(token, (id == FN_IsEmail ? IsEmail(a1->m_text) : IsUKPostcode(a1->m_text)) ? 1 : 0);
        return true;
    case FN_Format:
        SetText(token, FormatFixed(a1, a2));
        return true;
    case FN_Avg:
    case FN_Sum:
        SetNumber(token, SumOfAnswered(a1, id == FN_Avg));
        return true;
    case FN_Min:
    case FN_Max: {
        const bool isMin = id == FN_Min;
        // The start value lies beyond ordinary data, so the first real number replaces it. If it
        // is still there after the loop, no argument gave a better one and the result is NR. For
        // Min of 3 and the array 1, 8, best goes from 1e77 to 3 and then to 1.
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
    case FN_IndexOfMin:
    case FN_IndexOfMax:
        SetNumber(token, IndexOfExtreme(a1, a2, id == FN_IndexOfMax));
        return true;
    case FN_Shuffle: {
        if (!a1) {
            SetNone(token);
            return true;
        }
        // The value is assigned to this token first and shuffled here, so the shuffle is not run
        // on the argument's token.
        AssignValue(token, a1);
        const int seed = GetRandomSeed();
        const int offset = GetRandomSeedOffset();
        // The wrapping helpers keep the sum and its absolute value defined even at the ends of the
        // int range. Seed 5 with offset -12 passes 7.
        token->Shuffle(AbsWrap(AddWrap(seed, offset)));
        return true;
    }
    case FN_SelectRandom:
        // The count is cut to an integer; a missing array or a count that is not a Number scalar
        // gives None.
        if (a1 && IsNumberScalar(a2)) SelectRandomCopy(this, token, a1, DoubleToInt32(a2->m_number));
        else SetNone(token);
        return true;
    default:
        return false; // not a core function
    }
}
