// Built-in methods (slot 26): a keyword's handler, else the dispatch by id; the
// receiver is the first operand and the result is written into the method token.
#include <cmath>
#include <ctime>
#include <string_view>

#include "language/ArrayMethods.h"
#include "language/CTazmoLanguage.h"
#include "language/DateParser.h"
#include "language/EvalHelpers.h"
#include "language/PictureFormat.h"
#include "language/RegexMatch.h"
#include "language/RunMeter.h"
#include "language/TextChecks.h"
#include "language/TextUtils.h"
#include "platform/IntMath.h"
#include "platform/OleDate.h"

namespace {

// ValueType has no truth type, so a yes/no result is the number 1 or 0; a compiled condition
// counts 0.0 as false.
void SetFlag(CToken* token, bool flag) { CTazmoLanguage::SetNumber(token, flag ? 1 : 0); }

// The locale-neutral text of a value, borrowed from a text value rather than
// copied; absent arguments are the empty text.
class TextOf {
public:
    // A text value is borrowed through Flat(), so the token it came from must keep its text
    // unchanged while this object lives. Other values are rendered into m_own, and a null value
    // leaves m_text on the empty m_own.
    explicit TextOf(const CToken* value) : m_text(&m_own) {
        if (value && value->IsString()) m_text = &value->m_text.Flat();
        else if (value) m_own = value->ToString(0);
    }
    // No copying: m_text may point at this object's own m_own, and a copied pointer would still
    // refer to the source object.
    TextOf(const TextOf&) = delete;
    TextOf& operator=(const TextOf&) = delete;
    operator const CString&() const { return *m_text; }

private:
    CString m_own;
    const CString* m_text;
};

// A number argument truncated toward zero; absent or NR counts as fallback.
int IntegerOf(const CToken* value, int fallback) {
    // The NR test comes before the conversion; otherwise the marker -999999.99 would pass as the
    // ordinary integer -999999.
    return value && value->m_number != NR ? DoubleToInt32(value->m_number) : fallback;
}

// The text TypeOf returns. Scalars are named by type; at depth 1 only responses, kel properties
// and kel contents have plural names, and other element types give "array". Deeper arrays, and
// scalars such as VT_Browser or VT_None, give "unknown".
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

// Round, Ceil, Floor with an optional number of decimals (not truncated).
double RoundBy(int id, double v, const CToken* decimals) {
    if (v == NR) return NR;
    // Round is floor(x + 0.5), so halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2.
    auto f = [id](double x) { return id == MT_Round ? std::floor(x + 0.5) : id == MT_Ceil ? std::ceil(x) : std::floor(x); };
    if (!decimals || decimals->m_number == NR) return f(v);
    // Scales, rounds and scales back: 3.14159 with 2 decimals becomes 314.159, then 314, then
    // 3.14. A negative count rounds left of the point: 1234 with -1 gives about 1230.
    const double p = std::pow(10.0, decimals->m_number);
    return f(v * p) / p;
}

// The start is 1-based: "abcdef" with 3 and 2 gives "cd". A start that is absent, below 1 or past
// the end gives the empty text.
CString SubString(const CString& text, const CToken* start, const CToken* length) {
    const int first = IntegerOf(start, 0);
    // -1 doubles as the mark for an absent length, so an explicit -1 also means up to the end;
    // other negative lengths give the empty text.
    const int count = IntegerOf(length, -1);
    if (first < 1 || first > text.GetLength()) return CString();
    if (count == -1) return text.Mid(first - 1);
    return count < 0 ? CString() : text.Mid(first - 1, count);
}

// Left and Right: n characters, none for n below 1.
CString Edge(const CString& text, const CToken* count, bool left) {
    const int n = IntegerOf(count, 0);
    if (n < 1) return CString();
    return left ? text.Left(n) : text.Right(n);
}

// 1-based position of the search text, or NR; ASCII case ignored unless exact.
double PositionOf(const CString& text, const CString& search, bool exact) {
    size_t at;
    if (exact) {
        // An empty search text is found at offset 0, so the result is then 1, even in an empty
        // text.
        at = text.view().find(search.view());
    } else {
        // Both texts are upper-cased as copies, because MakeUpper changes its string in place and
        // the arguments belong to the operands.
        CString upperText = text, upperSearch = search;
        at = upperText.MakeUpper().view().find(upperSearch.MakeUpper().view());
    }
    return at == std::u16string_view::npos ? NR : static_cast<double>(at) + 1;
}

// The pieces between occurrences of a separator of two or more characters;
// every piece is kept, the last one too.
template <typename Each>
void CutAt(std::u16string_view text, std::u16string_view separator, Each each) {
    // The separator must not be empty, or from would never advance. "a::b::" cut at "::" gives
    // "a", "b" and an empty last piece.
    size_t from = 0, at;
    while ((at = text.find(separator, from)) != std::u16string_view::npos) {
        each(text.substr(from, at - from));
        from = at + separator.size();
    }
    each(text.substr(from));
}

// At most how many pieces a split gives: the pieces are counted against the
// run's budget before any is made.
size_t PieceCount(std::u16string_view text, std::u16string_view separator) {
    // Starts at 1 because n separators enclose n + 1 pieces. Like CutAt, it skips the whole
    // separator after each match and needs one that is not empty.
    size_t count = 1;
    for (size_t at = text.find(separator); at != std::u16string_view::npos; at = text.find(separator, at + separator.size()))
        ++count;
    return count;
}

// Fills the method token with an array of numbers or texts cut from the text. One-character
// separators go to the shared split functions, longer ones to CutAt.
void Split(CToken* token, const CString& text, const CToken* separatorArg, bool numbers) {
    CString separator = TextOf(separatorArg);
    // An absent or empty separator becomes a comma, which also keeps CutAt and PieceCount from
    // looping on an empty one.
    if (separator.IsEmpty()) separator = u",";
    const int64_t count = static_cast<int64_t>(PieceCount(text.view(), separator.view()));
    // The cost is counted per piece: a double for numbers, the element overhead plus a CString for
    // texts. It has to come before the vectors below grow.
    RunMeter::Require(count * (numbers ? static_cast<int64_t>(sizeof(double))
                                        : kElementBytes + static_cast<int64_t>(sizeof(CString))));
    if (numbers) {
        std::vector<double> values;
        if (separator.GetLength() == 1)
            SplitToDoubleVector(text, separator[0], &values);
        else
            CutAt(text.view(), separator.view(), [&](std::u16string_view piece) {
                double v = 0.0;
                // A piece that is no number is stored as 0.0 rather than dropped, so the later
                // pieces keep their index.
                values.push_back(ParseDouble(piece, &v) ? v : 0.0);
            });
        token->Clear();
        token->SetNumberArray(values);
        return;
    }
    CStringArray pieces;
    if (separator.GetLength() == 1)
        SplitToStringArray(text, separator[0], &pieces);
    else
        CutAt(text.view(), separator.view(), [&](std::u16string_view piece) { pieces.Add(CString(piece)); });
    // The token is cleared only once the pieces are complete; they are copies and depend on
    // neither the token nor the borrowed text.
    token->Clear();
    token->SetStringArray(pieces);
}

// Reads a date by a picture, or by the locale's conventions when the picture is
// empty. True when the text reads; *date is NR when the fields form no date.
bool ReadDate(const CString& text, const CString& picture, LCID lcid, double* date) {
    // Without a picture, the return value is simply whether the text could be read in the given
    // locale.
    if (picture.IsEmpty()) return VarDateFromStr(text, lcid, 0, date);
    const CString format = DatePictureToStrftime(picture);
    std::tm tm{};
    int status = kDateLocaleRaw;
    if (!ParseDateText(text.GetString(), format.GetString(), &tm, &status)) return false;
    // std::tm counts years from 1900 and months from 0, SYSTEMTIME from year 0 and month 1.
    // Widening to 64 bits first keeps the additions from overflowing an int.
    const int64_t fields[] = {int64_t{tm.tm_year} + 1900, int64_t{tm.tm_mon} + 1, tm.tm_mday,
                              tm.tm_hour, tm.tm_min, tm.tm_sec};
    *date = NR;
    // SYSTEMTIME fields are 16-bit: a negative or larger number would wrap in the casts below and
    // could pass for a valid date. The text did read, so the result is true with the date left at
    // NR.
    for (int64_t f : fields)
        if (f < 0 || f > 0xFFFF) return true;
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(fields[0]);
    st.wMonth = static_cast<WORD>(fields[1]);
    st.wDay = static_cast<WORD>(fields[2]);
    st.wHour = static_cast<WORD>(fields[3]);
    st.wMinute = static_cast<WORD>(fields[4]);
    st.wSecond = static_cast<WORD>(fields[5]);
    double built;
    if (SystemTimeToVariantTime(st, &built)) *date = built;
    return true;
}

CString Format(CTazmoLanguage* language, const CToken* receiver, const CToken* picture, const CToken* decimal,
               const CToken* thousands) {
    // Arrays and missing values format as the empty text, so the marker NR never shows up as a
    // number; types other than number and date end the same way below.
    if (receiver->m_arrayDepth != 0 || receiver->m_number == NR) return CString();
    if (receiver->m_type == VT_Number)
        return FormatNumberPicture(TextOf(picture), language, receiver->m_number, TextOf(decimal), TextOf(thousands));
    if (receiver->m_type == VT_Date) return FormatDatePicture(TextOf(picture), receiver->m_number);
    return CString();
}

// The methods on scalar values; false for an id that is none of them.
bool ScalarMethod(CTazmoLanguage* language, int id, CToken* token, CToken* receiver, const CToken* a1,
                  const CToken* a2, const CToken* a3) {
    // Read before the type of the receiver is known; only the numeric cases use it. They pass NR
    // through as NR, so a missing value stays missing instead of being calculated with.
    const double v = receiver->m_number;
    switch (id) {
    case MT_ToString: SetText(token, language->ValueToString(receiver)); return true;
    case MT_TypeOf: SetText(token, TypeName(receiver)); return true;
    // Truncates toward zero, unlike Floor: -2.7 gives -2 here and -3 there.
    case MT_ToInt: CTazmoLanguage::SetNumber(token, v == NR ? NR : std::trunc(v)); return true;
    case MT_Round: case MT_Ceil: case MT_Floor: CTazmoLanguage::SetNumber(token, RoundBy(id, v, a1)); return true;
    // Time spans are counted in days, as OLE dates are: 1.5 gives 129600 seconds, 2160 minutes or
    // 36 hours, and ToDays returns it as it is.
    case MT_ToSeconds: CTazmoLanguage::SetNumber(token, v == NR ? NR : v * 24 * 3600); return true;
    case MT_ToMinutes: CTazmoLanguage::SetNumber(token, v == NR ? NR : v * 24 * 60); return true;
    case MT_ToHours: CTazmoLanguage::SetNumber(token, v == NR ? NR : v * 24); return true;
    case MT_ToDays: CTazmoLanguage::SetNumber(token, v); return true;
    case MT_Abs: CTazmoLanguage::SetNumber(token, v == NR ? NR : std::fabs(v)); return true;
    case MT_Pow: {
        const double e = a1 ? a1->m_number : NR;
        CTazmoLanguage::SetNumber(token, v == NR || e == NR ? NR : std::pow(v, e));
        return true;
    }
    case MT_ToUpperCase: case MT_ToLowerCase: {
        // A copy of its own, since MakeUpper and MakeLower work in place and must not change the
        // receiver's text.
        CString text = TextOf(receiver);
        SetText(token, id == MT_ToUpperCase ? text.MakeUpper() : text.MakeLower());
        return true;
    }
    case MT_Trim: {
        CString text = TextOf(receiver);
        SetText(token, text.Trim());
        return true;
    }
    case MT_IndexOf: // arrays are the array methods'
        // False leaves the token untouched; EvaluateMethod then gives it no value in its own
        // IndexOf case.
        if (!receiver->IsString()) return false;
        CTazmoLanguage::SetNumber(token, PositionOf(receiver->m_text, TextOf(a1), a2 && a2->m_number != 0));
        return true;
    case MT_SubString: SetText(token, SubString(TextOf(receiver), a1, a2)); return true;
    case MT_Left: SetText(token, Edge(TextOf(receiver), a1, true)); return true;
    case MT_Right: SetText(token, Edge(TextOf(receiver), a1, false)); return true;
    case MT_Replace: {
        CString text = TextOf(receiver);
        const TextOf search(a1), replacement(a2);
        // The flag is truncated first, so 0.5 still ignores case; IndexOf counts any nonzero flag
        // as exact.
        if (a3 && DoubleToInt32(a3->m_number) != 0) text.Replace(search, replacement);
        else ReplaceNoCase(&text, search, replacement);
        SetText(token, text);
        return true;
    }
    case MT_Split: case MT_SplitToNumbers: Split(token, TextOf(receiver), a1, id == MT_SplitToNumbers); return true;
    case MT_IsMatch: SetFlag(token, IsRegexMatch(TextOf(receiver), TextOf(a1))); return true;
    case MT_ToNumber: {
        double number = 0.0;
        // Text that does not parse gives NR, a scalar date gives its day number, and any other
        // receiver gives no value.
        if (receiver->IsString())
            CTazmoLanguage::SetNumber(token, ParseNumberText(receiver->m_text, &number) ? number : NR);
        else if (receiver->m_arrayDepth == 0 && receiver->m_type == VT_Date)
            CTazmoLanguage::SetNumber(token, v);
        else
            CTazmoLanguage::SetNone(token);
        return true;
    }
    case MT_IsNumber: {
        double number = 0.0;
        SetFlag(token, ParseNumberText(TextOf(receiver), &number));
        return true;
    }
    case MT_IsEmail: SetFlag(token, IsEmail(TextOf(receiver))); return true;
    case MT_IsUKPostcode: SetFlag(token, IsUKPostcode(TextOf(receiver))); return true;
    case MT_ToDate: case MT_IsDate: {
        double date = NR;
        // The script's locale matters only when no picture is given. IsDate reports whether the
        // text was read; ToDate yields NR both for unreadable text and for fields that form no
        // date.
        const bool read = ReadDate(TextOf(receiver), TextOf(a1), language->GetLocaleId(), &date);
        if (id == MT_IsDate) SetFlag(token, read);
        else SetDate(token, read ? date : NR);
        return true;
    }
    case MT_Format: SetText(token, Format(language, receiver, a1, a2, a3)); return true;
    default: return false;
    }
}

} // namespace

// Writes the result of a method back into the variable whose token stands at m_varIndex in the
// code. An index outside the code, such as a negative one, means there is nothing to store.
void CTazmoLanguage::StoreMethodResult(CToken* method, CodeVector& code) {
    const int index = method->m_varIndex;
    if (index < 0 || index >= static_cast<int>(code.size())) return;
    CToken* variable = code[static_cast<size_t>(index)];
    if (variable == method) return;
    // A result of another type or depth (Merge of two text arrays, an edit that
    // gives no value) must not wipe the variable.
    const bool declared = variable->m_staticType < VT_Unknown;
    // A static type below VT_Unknown is binding, and its depth with it; otherwise the value the
    // variable holds now decides. A number array therefore keeps its value when the method
    // produced a text array, as the types differ at equal depth.
    const int type = declared ? variable->m_staticType : variable->m_type;
    const int depth = declared ? variable->m_staticDepth : variable->m_arrayDepth;
    if (method->m_type != type || method->m_arrayDepth != depth) return;
    AssignValue(variable, method);
}

// Tries the evaluators in a fixed order: the keyword's own handler, the array methods, then
// ScalarMethod. Results go into the method token itself; false means failure in one of the first
// two, or an id that is not handled here.
bool CTazmoLanguage::EvaluateMethod(CToken* token, CodeVector& code, int* runError) {
    if (token->m_handler) return token->m_handler(this, token, code, runError);
    bool handled = false;
    const bool evaluated = EvaluateArrayMethod(this, token, code, runError, &handled);
    // The separate flag is needed because false from an array method may be a real failure, which
    // must be returned and not retried as a scalar method.
    if (handled) return evaluated;
    CToken* receiver = GetOperand(code, token, 0);
    // The receiver must be another token: methods such as Split clear the result token while the
    // receiver's text may have been borrowed.
    if (!receiver || receiver == token) {
        SetNone(token);
        return true;
    }
    // Optional arguments may be null here; the helpers take null as absent and choose their own
    // default.
    CToken* a1 = GetOperand(code, token, 1);
    CToken* a2 = GetOperand(code, token, 2);
    const int id = IdOf(token);
    if (ScalarMethod(this, id, token, receiver, a1, a2, GetOperand(code, token, 3))) return true;
    switch (id) {
    case MT_IndexOf: // IndexOf of a value that is neither text nor array
        SetNone(token);
        return true;
    default:
        return false; // not a core method: the survey layer's
    }
}
