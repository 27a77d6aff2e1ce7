// Text and number utilities. The parsers are our own, so stored texts read the same
// in every process locale and no C-runtime extension ("inf", hex) slips through.
#include "language/TextUtils.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/Format.h"
#include "platform/Locale.h"

namespace {

// Turns text into numbers and numbers into text, and splits, joins, encodes and searches strings.
// The two view-based parsers do the real work: the pointer and CString forms, the numeric
// splitters and the locale formatter go through them, so one grammar holds throughout. The numeric
// splitters feed runs from ForEachItem to a parser and drop what it refuses. Outputs are passed as
// pointers, and no state is kept between calls.
inline bool IsBlankOrTab(char16_t c) { return c == u' ' || c == u'\t'; }

// Items handed to the parsers end at an embedded NUL, as a C text would.
inline std::u16string_view UpToNul(std::u16string_view s) {
    size_t nul = s.find(u'\0');
    return nul == std::u16string_view::npos ? s : s.substr(0, nul);
}

inline bool OnlyBlanksFrom(std::u16string_view s, size_t i) {
    for (; i < s.size(); ++i)
        if (!IsBlankOrTab(s[i])) return false;
    return true;
}

// Calls f(item) for each maximal run of characters other than sep.
template <class F>
void ForEachItem(std::u16string_view s, char16_t sep, F f) {
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == sep) {
            ++i;
            continue;
        }
        // A run ends at the next separator or at the end of the text, so ";;3;4;" yields "3" and
        // "4" and no empty items.
        size_t end = s.find(sep, i);
        if (end == std::u16string_view::npos) end = s.size();
        f(s.substr(i, end - i));
        i = end;
    }
}

} // namespace

// Takes blanks, an optional sign, digits and trailing blanks, in that order, and refuses anything
// left over. The result is written only after the last test, which is what keeps the caller's
// value intact on failure.
bool ParseInt(std::u16string_view text, int* value) {
    std::u16string_view s = UpToNul(text);
    size_t i = 0;
    while (i < s.size() && IsBlankOrTab(s[i])) ++i;
    // Noted after blanks and tabs but before the wider space skip and the sign. The zero test
    // further down uses it, so a zero counts only when its '0' comes right after the blanks.
    const char16_t lead = i < s.size() ? s[i] : u'\0';
    while (i < s.size() && IsCrtSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    if (i >= s.size() || !IsAsciiDigit(s[i])) return false; // nothing converted: 0 without a lead '0'
    // Needs 64 bits: the last multiplication can start from 2147483647 and reach 21474836479. The
    // wide value also lets -2147483648 be negated exactly.
    int64_t magnitude = 0;
    for (; i < s.size() && IsAsciiDigit(s[i]); ++i)
        if (magnitude <= INT32_MAX) magnitude = magnitude * 10 + (s[i] - u'0'); // stops once past the clamp
    int64_t v = negative ? -magnitude : magnitude;
    // "99999999999" stops growing at 9999999999 and is clamped here to 2147483647; the remaining
    // digits are still consumed, so the text counts as valid.
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    if (v == 0 && lead != u'0') return false; // "-0", "+0"
    if (!OnlyBlanksFrom(s, i)) return false;
    *value = static_cast<int>(v);
    return true;
}

bool ParseInt(const char16_t* text, int* value) {
    // A string_view must not be built from a null pointer, so null is refused first.
    if (!text) return false;
    return ParseInt(std::u16string_view(text), value);
}

// A refused text and a real zero give the same answer; a caller that must tell them apart needs
// ParseInt.
int ParseIntOrZero(const char16_t* text) {
    int v = 0;
    return ParseInt(text, &v) ? v : 0;
}

// Works in three steps: scan the text to prove its shape, convert a narrow copy of the digits,
// then settle range errors and zeros. Only the scan decides what is accepted as a number, so forms
// such as "inf" never reach the conversion.
bool ParseDouble(std::u16string_view text, double* value) {
    std::u16string_view s = UpToNul(text);
    size_t i = 0;
    while (i < s.size() && IsCrtSpace(s[i])) ++i;
    if (i >= s.size()) return false;
    // Position of the sign or first digit, kept for the zero test at the end.
    const size_t first = i;

    bool negative = false;
    if (s[i] == u'+' || s[i] == u'-') negative = s[i++] == u'-';
    // from_chars accepts no leading '+', so the copy starts after the sign, which is applied to
    // the result instead.
    const size_t mantissa = i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && IsAsciiDigit(s[i])) ++i, ++intDigits;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && IsAsciiDigit(s[i])) ++i, ++fracDigits;
    }
    if (intDigits + fracDigits == 0) return false; // nothing converted
    // The exponent is taken only if it has a digit. For "1e" the end stays before the 'e', and the
    // check for trailing blanks then refuses the text.
    size_t end = i;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
        if (j < s.size() && IsAsciiDigit(s[j])) {
            while (j < s.size() && IsAsciiDigit(s[j])) ++j;
            end = j;
        }
    }
    if (!OnlyBlanksFrom(s, end)) return false;

    // The number is pure ASCII: narrow it for a correctly rounded conversion.
    char small[64] = {};
    std::string large;
    const size_t n = end - mantissa;
    char* buf = small;
    // Numbers of up to 64 characters stay in the stack buffer; longer ones go to the string, which
    // must outlive the conversion because buf points into it.
    if (n > sizeof small) {
        large.resize(n);
        buf = large.data();
    }
    for (size_t k = 0; k < n; ++k) buf[k] = static_cast<char>(s[mantissa + k]);
    double d = 0.0;
    auto r = std::from_chars(buf, buf + n, d, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow gives infinity, underflow zero, as the C conversion does: tell them
        // apart by the decimal position of the first significant digit.
        long long pos = 0;
        // Skips leading zeros and the point, so k is the index of the first significant digit.
        size_t k = 0;
        while (k < n && (buf[k] == '0' || buf[k] == '.')) ++k;
        size_t point = std::string_view(buf, n).find('.');
        size_t expAt = std::string_view(buf, n).find_first_of("eE");
        size_t mantEnd = expAt == std::string_view::npos ? n : expAt;
        if (point == std::string_view::npos || point > mantEnd) point = mantEnd;
        // For "1e400" the point counts as index 1 and k is 0, so 1 + 400 is positive and gives
        // infinity; "1e-400" gives 1 - 400 and so zero.
        pos = static_cast<long long>(point) - static_cast<long long>(k); // > 0: digits before the point
        long long exp = 0;
        if (expAt != std::string_view::npos) {
            size_t e = expAt + 1;
            bool expNeg = false;
            if (buf[e] == '+' || buf[e] == '-') expNeg = buf[e++] == '-';
            // Stopping at 100000000 keeps a long run of exponent digits from overflowing exp.
            for (; e < n && exp < 100000000; ++e) exp = exp * 10 + (buf[e] - '0');
            if (expNeg) exp = -exp;
        }
        d = pos + exp > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (negative) d = -d;
    // True for -0.0 as well, so "-0" is also judged by its leading characters. It passes and keeps
    // its sign.
    if (d == 0.0) {
        const bool zeroLead = s[first] == u'0' || (s[first] == u'-' && first + 1 < s.size() && s[first + 1] == u'0');
        if (!zeroLead) return false; // ".0", "+0", an underflow
    }
    *value = d;
    return true;
}

bool ParseDouble(const CString& text, double* value) { return ParseDouble(text.view(), value); }

// The null test must come before the view is built, as in the pointer form of ParseInt.
bool ParseDouble(const char16_t* text, double* value) { return text && ParseDouble(std::u16string_view(text), value); }

double ParseDoubleOrZero(const char16_t* text) {
    double v = 0.0;
    return ParseDouble(text, &v) ? v : 0.0;
}

void SplitToDWordArray(const CString& text, CDWordArray* out) {
    out->RemoveAll();
    ForEachItem(text.view(), u';', [out](std::u16string_view item) {
        int v;
        // Negative items wrap to the unsigned form: "-1" is stored as 4294967295, and
        // DWordArrayToIntVector turns it back into -1.
        if (ParseInt(item, &v)) out->Add(static_cast<DWORD>(v));
    });
}

void SplitToIntVector(const CString& text, char16_t separator, std::vector<int>* out) {
    out->clear();
    ForEachItem(text.view(), separator, [out](std::u16string_view item) {
        int v;
        if (ParseInt(item, &v)) out->push_back(v);
    });
}

void SplitToDoubleVector(const CString& text, char16_t separator, std::vector<double>* out) {
    out->clear();
    ForEachItem(text.view(), separator, [out](std::u16string_view item) {
        double v;
        if (ParseDouble(item, &v)) out->push_back(v);
    });
}

void SplitToDoubleArray(const CString& text, CArray<double>* out) {
    out->RemoveAll();
    ForEachItem(text.view(), u'@', [out](std::u16string_view item) {
        double v;
        if (ParseDouble(item, &v)) out->Add(v);
    });
}

// Unlike ForEachItem this keeps empty pieces between separators: "a;;b;" split at ';' gives "a",
// "" and "b". The text must not be an element of out, because out is emptied before the text is
// read.
void SplitToStringArray(const CString& text, char16_t separator, CStringArray* out) {
    out->RemoveAll();
    std::u16string_view s = text.view();
    size_t start = 0;
    for (size_t at; (at = s.find(separator, start)) != std::u16string_view::npos; start = at + 1)
        out->Add(CString(s.substr(start, at - start)));
    if (start < s.size()) out->Add(CString(s.substr(start)));
}

void DWordArrayToIntVector(const CDWordArray& in, std::vector<int>* out) {
    out->clear();
    out->reserve(static_cast<size_t>(in.GetSize()));
    for (DWORD v : in) out->push_back(static_cast<int>(v));
}

// Whole values below 1e15 are written digit by digit, the rest through FormatText. Negative zero
// takes the second way because an integer would lose its sign; NaN and infinity fail the test and
// go there too.
void FormatNumber(double value, CString* out) {
    // Whole numbers are most of what scripts print; "%.16g" writes them as plain digits.
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0.0 && std::signbit(value))) {
        // Filled from the back. At most 15 digits and a sign are needed, so 24 characters leave
        // room.
        char16_t buf[24];
        char16_t* p = buf + 24;
        long long v = static_cast<long long>(value);
        const bool negative = v < 0;
        unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        // The body runs at least once, so that zero yields "0" and not an empty text.
        do {
            *--p = static_cast<char16_t>(u'0' + u % 10);
            u /= 10;
        } while (u);
        if (negative) *--p = u'-';
        out->str().assign(p, static_cast<size_t>(buf + 24 - p));
        return;
    }
    *out = FormatText(u"%.16g", value);
}

CString FormatNumber(double value) {
    CString s;
    FormatNumber(value, &s);
    return s;
}

// An empty text or one that is no number comes back unchanged. With a locale the original digits
// are kept and only the point is exchanged, so "1.50" can become "1,50", while lcid 0 formats the
// value anew as "1.5".
CString FormatNumberForLocale(const CString& text, LCID lcid) {
    if (text.IsEmpty()) return text;
    double v;
    if (!ParseDouble(text, &v)) return text;
    if (lcid == 0) return FormatNumber(v);
    CString decimal;
    CString result = text;
    // Just the first character of the locale's separator is used. If the lookup fails, the text
    // keeps its '.'.
    if (GetLocaleInfoW(lcid, LOCALE_SDECIMAL, &decimal) && !decimal.IsEmpty()) result.Replace(u'.', decimal[0]);
    return result;
}

namespace {

struct Entity {
    char16_t ch;
    const char16_t* text;
};

// Entities never contain a character that is itself encoded (other than the '&'
// handled first), so one pass gives what replacing entity by entity gives.
constexpr Entity kEntities[] = {
    {u'&', u"&amp;"},       {u'<', u"&lt;"},        {u'>', u"&gt;"},        {u'"', u"&quot;"},
    {u'\u00E0', u"&agrave;"}, {u'\u00C0', u"&Agrave;"}, {u'\u00E2', u"&acirc;"},  {u'\u00C2', u"&Acirc;"},
    {u'\u00E4', u"&auml;"},   {u'\u00C4', u"&Auml;"},   {u'\u00E5', u"&aring;"},  {u'\u00C5', u"&Aring;"},
    {u'\u00E6', u"&aelig;"},  {u'\u00C6', u"&AElig;"},  {u'\u00E7', u"&ccedil;"}, {u'\u00C7', u"&Ccedil;"},
    {u'\u00E9', u"&eacute;"}, {u'\u00C9', u"&Eacute;"}, {u'\u00E8', u"&egrave;"}, {u'\u00C8', u"&Egrave;"},
    {u'\u00EA', u"&ecirc;"},  {u'\u00CA', u"&Ecirc;"},  {u'\u00EB', u"&euml;"},   {u'\u00CB', u"&Euml;"},
    {u'\u00EF', u"&iuml;"},   {u'\u00CF', u"&Iuml;"},   {u'\u00F4', u"&ocirc;"},  {u'\u00D4', u"&Ocirc;"},
    {u'\u00F6', u"&ouml;"},   {u'\u00D6', u"&Ouml;"},   {u'\u00F8', u"&oslash;"}, {u'\u00D8', u"&Oslash;"},
    {u'\u00DF', u"&szlig;"},  {u'\u00F9', u"&ugrave;"}, {u'\u00D9', u"&Ugrave;"}, {u'\u00FB', u"&ucirc;"},
    {u'\u00DB', u"&Ucirc;"},  {u'\u00FC', u"&uuml;"},   {u'\u00DC', u"&Uuml;"},   {u'\u00AE', u"&reg;"},
    {u'\u00A9', u"&copy;"},   {u'\u20AC', u"&euro;"},
};
static_assert(sizeof kEntities / sizeof kEntities[0] == 42);

// The range tests settle most characters before the linear search of the table. A new table entry
// outside these ranges would never be found unless they are widened too.
const char16_t* EntityOf(char16_t c) {
    if (c < 0x80) {
        if (c != u'&' && c != u'<' && c != u'>' && c != u'"') return nullptr;
    } else if (c > 0xFF && c != 0x20AC) {
        return nullptr;
    }
    for (const Entity& e : kEntities)
        if (e.ch == c) return e.text;
    return nullptr;
}

} // namespace

// Output is never scanned again, so the '&' of a new entity is not encoded a second time: "a<b"
// gives "a&lt;b", and an "&lt;" already in the text becomes "&amp;lt;".
CString HtmlEncode(const CString& text) {
    std::u16string out;
    out.reserve(text.str().size());
    for (char16_t c : text.view()) {
        if (const char16_t* e = EntityOf(c))
            out += e;
        else
            out += c;
    }
    return CString(std::move(out));
}

// Removing commas inside items keeps the count of pieces equal to the count of items. Empty items
// stay visible: "a,b", "" and "c" give "ab,,c".
void JoinWithComma(CString* out, const CStringArray& items) {
    std::u16string s; // out may be one of the items
    for (int i = 0; i < items.GetSize(); ++i) {
        if (i > 0) s += u',';
        for (char16_t c : items[i].view())
            if (c != u',') s += c;
    }
    out->str() = std::move(s);
}

// Searches a lower-case copy but copies the stretches between matches from the original, so text
// that is not replaced keeps its case.
void ReplaceNoCase(CString* target, const CString& search, const CString& replacement) {
    if (search.IsEmpty()) return;
    CString lowTarget = *target, lowSearch = search;
    lowTarget.MakeLower();
    lowSearch.MakeLower();
    // Case folding keeps lengths, so positions in the copy are positions in the target.
    std::u16string out;
    std::u16string_view src = target->view(), low = lowTarget.view(), what = lowSearch.view();
    size_t from = 0, at;
    bool any = false;
    while ((at = low.find(what, from)) != std::u16string_view::npos) {
        out.append(src.substr(from, at - from));
        out.append(replacement.view());
        // Continues behind the match, so matches never overlap: replacing "aa" by "b" in "aaa"
        // gives "ba".
        from = at + what.size();
        any = true;
    }
    if (!any) return;
    out.append(src.substr(from));
    // Written last because src views the target's own buffer, and the replacement may be the same
    // string as the target.
    target->str() = std::move(out);
}

// Adds digits from the right with growing weight: "1F" is 15 + 1 * 16 = 31. A character that is no
// hex digit still takes up a place, so "1x2" is 2 + 0 + 256 = 258.
int HexToInt(const CString& text) {
    std::u16string_view s = text.view();
    size_t b = 0, e = s.size();
    while (b < e && IsCrtSpace(s[b])) ++b;
    while (e > b && IsCrtSpace(s[e - 1])) --e;
    uint32_t result = 0, weight = 1;
    for (size_t i = e; i > b; --i) {
        const int digit = HexDigitValue(s[i - 1]); // anything else counts as 0
        if (digit > 0) result += static_cast<uint32_t>(digit) * weight;
        // After eight places the 32-bit weight wraps to 0, which ends the loop.
        weight *= 16;
        if (weight == 0) break; // nothing left of the text counts
    }
    // The bits are taken as signed, so "FFFFFFFF" gives -1.
    return static_cast<int>(result);
}
