// Built-in functions (slot 19): the dispatch by id, writing each result into the
// function token itself. Wrong run-time types give None, never an error.
#include <cmath>
#include <cstdint>

#include "language/DateParser.h"
#include "language/Distributions.h"
#include "language/EvalHelpers.h"
#include "language/KeywordHandlers.h"
#include "language/RandomSelection.h"
#include "language/TextTests.h"
#include "language/TextUtils.h"
#include "platform/Format.h"
#include "platform/IntMath.h"
#include "platform/Locale.h"
#include "platform/OleDate.h"

namespace {

enum FunctionId {
    kSize = 0,
    kNot = 2,
    kInt = 5,
    kWeekDay = 7,
    kWeekDayAsString = 15,
    kMonthAsString = 16,
    kCvNrNi = 19,
    kLen = 21,
    kGetParameter = 24,
    kVal = 25,
    kOn = 26,
    kMid = 28,
    kInStr = 31,
    kUCase = 33,
    kLCase = 34,
    kRange = 35,
    kCDate = 37,
    kKhi2 = 50,
    kNormal = 51,
    kNormalInv = 52,
    kStudent = 53,
    kFindIndexIn = 57,
    kMoy = 208,
    kSomme = 209,
};

// Spans beyond this would exhaust memory before they could be used.
constexpr int64_t kMaxRangeItems = 10000000;

bool IsNumberScalar(const CToken* t) { return t && t->IsNumber(); }
bool IsStringScalar(const CToken* t) { return t && t->IsString(); }
bool IsDateScalar(const CToken* t) { return t && t->m_arrayDepth == 0 && t->m_type == VT_Date; }
bool IsScalar(const CToken* t) { return t && t->m_arrayDepth == 0; }

// The text and number of an argument as the functions read them; an absent one is empty.
const CString& TextOf(const CToken* t) {
    static const CString empty;
    return t ? t->m_text : empty;
}
double NumberOf(const CToken* t) { return t ? t->m_number : 0.0; }

// Calendar fields of a Date scalar; false when the date cannot be converted.
bool DateFields(const CToken* date, SYSTEMTIME* fields) { return VariantTimeToSystemTime(date->m_number, fields); }

double DatePartOf(int id, const CToken* date) {
    SYSTEMTIME st;
    if (!DateFields(date, &st)) return -1;
    switch (id) {
    case kWeekDay: return st.wDayOfWeek + 1;
    case kMonth: return st.wMonth;
    case kYear: return st.wYear;
    case kDay: return st.wDay;
    case kHour: return st.wHour;
    case kMinute: return st.wMinute;
    default: return st.wSecond;
    }
}

// The full English name; a date that cannot be converted has none.
CString DateNameOf(int id, const CToken* date) {
    SYSTEMTIME st;
    if (!DateFields(date, &st)) return CString();
    const char16_t* name =
        id == kWeekDayAsString ? EnglishWeekdayName(st.wDayOfWeek, false) : EnglishMonthName(st.wMonth - 1, false);
    return name ? CString(name) : CString();
}

double GetParameter(const CToken* text, const CToken* position, const CToken* separator) {
    char16_t split = u',';
    if (separator && !separator->m_text.IsEmpty()) split = separator->m_text[0];
    const int n = IsScalar(position) ? DoubleToInt32(position->m_number) : 0;
    std::vector<int> values;
    SplitToIntVector(TextOf(text), split, &values);
    return n >= 1 && static_cast<size_t>(n) <= values.size() ? values[static_cast<size_t>(n) - 1] : 0;
}

double Val(const CToken* value) {
    if (!value) return 0;
    CString text = value->ToString(0);
    text.Replace(u',', u'.');
    return ParseDoubleOrZero(text.GetString());
}

CString Mid(const CToken* text, const CToken* start, const CToken* length) {
    const int count = IsScalar(length) ? DoubleToInt32(length->m_number) : 0;
    int from = IsScalar(start) ? DoubleToInt32(start->m_number) : 0;
    const CString& source = TextOf(text);
    if (count <= 0) return CString();
    if (from < 1) from = 1;
    if (from > source.GetLength()) return CString();
    return source.Mid(from - 1, count);
}

double InStr(const CToken* searched, const CToken* in) {
    CString what = TextOf(searched);
    CString where = TextOf(in);
    what.MakeUpper();
    where.MakeUpper();
    return where.Find(what) + 1; // -1 when absent gives 0
}

void Range(CToken* token, const CToken* a1, const CToken* a2) {
    std::vector<double> numbers;
    if (IsNumberScalar(a1) && IsNumberScalar(a2)) {
        const int64_t from = DoubleToInt32(a1->m_number);
        const int64_t to = DoubleToInt32(a2->m_number);
        if (from <= to && to - from + 1 <= kMaxRangeItems) {
            numbers.reserve(static_cast<size_t>(to - from + 1));
            for (int64_t v = from; v <= to; ++v) numbers.push_back(static_cast<double>(v));
        }
    }
    token->Clear();
    token->SetNumberArray(numbers);
}

void CDate(CToken* token, const CToken* text) {
    double date = 0;
    if (VarDateFromStr(TextOf(text), LOCALE_USER_DEFAULT, VAR_DATEVALUEONLY, &date)) SetDate(token, date);
    else CTazmoLanguage::SetNumber(token, NR);
}

double FindIndexIn(const CToken* array, const CToken* x) {
    if (!array || !IsNumberScalar(x)) return 0;
    const int key = DoubleToInt32(x->m_number + 0.5);
    std::vector<double> scanned;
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
    const int digits = precision && precision->m_arrayDepth == 0 ? DoubleToInt32(precision->m_number) : 0;
    return FormatText(u"%.*lf", digits, NumberOf(value));
}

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
        positions.push_back(static_cast<int>(i + 1));
    }
    int n = IsNumberScalar(order) ? DoubleToInt32(order->m_number) : 1;
    if (n < 1 || static_cast<size_t>(n) > values.size()) return 0;
    SortWithIndices(values, positions);
    return positions[ofMax ? values.size() - static_cast<size_t>(n) : static_cast<size_t>(n) - 1];
}

} // namespace

bool CTazmoLanguage::EvaluateFunction(CToken* token, CodeVector& code) {
    CToken* a1 = GetOperand(code, token, 0);
    CToken* a2 = GetOperand(code, token, 1);
    CToken* a3 = GetOperand(code, token, 2);
    const int argumentCount = token->m_operands.GetSize();
    const int id = IdOf(token);
    switch (id) {
    case kSize:
        SetNumber(token, a1 && a1->m_arrayDepth > 0 ? a1->GetCount() : 0);
        return true;
    case kNot:
        if (IsNumberScalar(a1)) SetNumber(token, a1->m_number == 0.0 ? 1.0 : 0.0);
        else SetNone(token);
        return true;
    case kInt:
        if (IsNumberScalar(a1)) SetNumber(token, DoubleToInt32(a1->m_number));
        else SetNone(token);
        return true;
    case kWeekDay:
    case kMonth:
    case kYear:
    case kDay:
    case kHour:
    case kMinute:
    case kSecond:
        if (IsDateScalar(a1)) SetNumber(token, DatePartOf(id, a1));
        else SetNone(token);
        return true;
    case kWeekDayAsString:
    case kMonthAsString:
        if (IsDateScalar(a1)) SetText(token, DateNameOf(id, a1));
        else SetNone(token);
        return true;
    case kCvNrNi:
        if (!IsNumberScalar(a1)) SetNone(token);
        else if (a1->m_number != NR && a1->m_number != NotAsked) SetNumber(token, a1->m_number);
        else if (argumentCount < 2) SetNumber(token, 0.0);
        else if (IsNumberScalar(a2)) SetNumber(token, a2->m_number);
        else SetNone(token);
        return true;
    case kLen:
        if (IsStringScalar(a1)) SetNumber(token, a1->m_text.GetLength());
        else SetNone(token);
        return true;
    case kGetParameter:
        SetNumber(token, GetParameter(a1, a2, a3));
        return true;
    case kVal:
        SetNumber(token, Val(a1));
        return true;
    case kOn: { // the chosen argument, else the last
        const int choices = argumentCount - 1;
        const int v = DoubleToInt32(NumberOf(a1));
        CToken* chosen = GetOperand(code, token, v >= 1 && v <= choices ? v : argumentCount - 1);
        if (chosen && chosen != token) AssignValue(token, chosen);
        else SetNone(token);
        return true;
    }
    case kMid:
        SetText(token, Mid(a1, a2, a3));
        return true;
    case kInStr:
        SetNumber(token, InStr(a1, a2));
        return true;
    case kUCase:
    case kLCase: {
        CString text = TextOf(a1);
        if (id == kUCase) text.MakeUpper();
        else text.MakeLower();
        SetText(token, text);
        return true;
    }
    case kRange:
        Range(token, a1, a2);
        return true;
    case kCDate:
        CDate(token, a1);
        return true;
    case kKhi2:
    case kStudent: { // the numbers whatever the types; NaN degrees fail the guard too
        const double x = NumberOf(a1);
        const double degrees = NumberOf(a2);
        if (!(degrees > 0) || x == NR) SetNumber(token, NR);
        else if (id == kKhi2) SetNumber(token, Khi2(x, DoubleToInt32(degrees)));
        else SetNumber(token, Student(x, DoubleToInt32(degrees)));
        return true;
    }
    case kNormal:
        SetNumber(token, NumberOf(a1) == NR ? NR : Normal(NumberOf(a1)));
        return true;
    case kNormalInv: {
        const double p = NumberOf(a1);
        SetNumber(token, p >= 0 && p < 1 ? NormalInv(p) : NR);
        return true;
    }
    case kFindIndexIn:
        SetNumber(token, FindIndexIn(a1, a2));
        return true;
    case kAbs:
        if (IsNumberScalar(a1)) SetNumber(token, a1->m_number == NR ? NR : std::fabs(a1->m_number));
        else SetNone(token);
        return true;
    case kPow:
        SetNumber(token, IsNumberScalar(a1) && IsNumberScalar(a2) ? std::pow(a1->m_number, a2->m_number) : NR);
        return true;
    case kReplace:
        SetText(token, Replace(a1, a2, a3));
        return true;
    case kIsDate: {
        double date = 0;
        if (IsStringScalar(a1)) SetNumber(token, VarDateFromStr(a1->m_text, LOCALE_USER_DEFAULT, 0, &date) ? 1 : 0);
        else SetNone(token);
        return true;
    }
    case kIsEmail:
    case kIsUKPostcode:
        if (!IsStringScalar(a1)) SetNone(token);
        else SetNumber(token, (id == kIsEmail ? IsEmail(a1->m_text) : IsUKPostcode(a1->m_text)) ? 1 : 0);
        return true;
    case kFormat:
        SetText(token, FormatFixed(a1, a2));
        return true;
    case kMoy:
    case kSomme:
        SetNumber(token, SumOfAnswered(a1, id == kMoy));
        return true;
    case kMin:
    case kMax: {
        const bool isMin = id == kMin;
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
    case kIndexOfMin:
    case kIndexOfMax:
        SetNumber(token, IndexOfExtreme(a1, a2, id == kIndexOfMax));
        return true;
    case kShuffle: {
        if (!a1) {
            SetNone(token);
            return true;
        }
        AssignValue(token, a1);
        const int seed = GetRandomSeed();
        const int offset = GetRandomSeedOffset();
        token->Shuffle(AbsWrap(AddWrap(seed, offset)));
        return true;
    }
    case kSelectRandom:
        if (a1 && IsNumberScalar(a2)) SelectRandomCopy(this, token, a1, DoubleToInt32(a2->m_number));
        else SetNone(token);
        return true;
    default:
        return false; // not a core function
    }
}
