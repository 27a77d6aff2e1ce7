// PictureFormat: the number picture reader and writer, the date picture
// walk and the time formatter over the calendar fields.
#include "language/PictureFormat.h"

#include <charconv>
#include <cmath>
#include <string>

#include "language/CTazmoLanguage.h"
#include "language/DateParser.h"
#include "platform/Locale.h"
#include "platform/OleDate.h"

namespace {

// ---- Number pictures --------------------------------------------------------

// What a number picture asks for; the prefix and the suffix are the runs of
// the picture before and after the digit part.
struct NumberPicture {
    int minIntegerDigits = 0;
    bool grouping = false;
    int maxDecimals = 0;
    int minDecimals = 0;
    std::u16string_view prefix;
    std::u16string_view suffix;
};

NumberPicture ReadNumberPicture(std::u16string_view picture) {
    enum { Prefix, Integer, Decimals } state = Prefix;
    NumberPicture p;
    size_t prefixEnd = 0;
    size_t suffixStart = picture.size();
    for (size_t i = 0; i < picture.size() && suffixStart == picture.size(); ++i) {
        const char16_t c = picture[i];
        switch (state) {
        case Prefix:
            if (c == u'0' || c == u'#') {
                state = Integer;
                if (c == u'0') ++p.minIntegerDigits;
            } else if (c == u'.') {
                state = Decimals;
            } else {
                prefixEnd = i + 1; // ',' included
            }
            break;
        case Integer:
            if (c == u'0') ++p.minIntegerDigits;
            else if (c == u'#') p.minIntegerDigits = 0;
            else if (c == u',') p.grouping = true;
            else if (c == u'.') state = Decimals;
            else suffixStart = i;
            break;
        case Decimals:
            if (c == u'0') {
                ++p.maxDecimals;
                ++p.minDecimals;
            } else if (c == u'#') {
                ++p.maxDecimals;
            } else if (c != u',') {
                suffixStart = i; // a second '.' included
            }
            break;
        }
    }
    p.prefix = picture.substr(0, prefixEnd);
    p.suffix = picture.substr(suffixStart);
    return p;
}

// The first character of a locale's separator setting; an unknown locale
// reads the user's default one, and failing that the fallback.
std::u16string LocaleSeparator(LCID lcid, int type, char16_t fallback) {
    CString text;
    if (!GetLocaleInfoW(lcid, type, &text) && !GetLocaleInfoW(LOCALE_USER_DEFAULT, type, &text))
        return std::u16string(1, fallback);
    return text.IsEmpty() ? std::u16string() : std::u16string(1, text[0]);
}

} // namespace

CString FormatNumberPictureInLocale(const CString& picture, LCID lcid, double value,
                                    const CString& decimalSeparator, const CString& thousandsSeparator) {
    if (!std::isfinite(value)) return CString();
    const NumberPicture p = ReadNumberPicture(picture.view());

    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    double integerPart = std::trunc(magnitude);

    // Decimals: the fraction rounded in fixed notation as the legacy runtime
    // rounds it; a carry into the units leaves only zeros.
    std::u16string decimals;
    if (p.maxDecimals > 0) {
        const CString fraction = FormatText(u"%.*f", p.maxDecimals, magnitude - integerPart);
        if (fraction[0] == u'1') {
            integerPart += 1; // exact: a double with a fraction is below 2^52
        } else {
            std::u16string_view digits = fraction.view().substr(2);
            while (!digits.empty() && digits.back() == u'0') digits.remove_suffix(1);
            decimals = digits;
        }
    }
    if (static_cast<int>(decimals.size()) < p.minDecimals) decimals.resize(static_cast<size_t>(p.minDecimals), u'0');

    // The integer digits in full, written as the legacy runtime writes them.
    const CString integerText = FormatText(u"%.0f", integerPart);
    const char16_t* intDigits = integerText.GetString();
    int digitCount = integerText.GetLength();
    if (p.minIntegerDigits == 0 && digitCount == 1 && intDigits[0] == u'0' && !decimals.empty()) digitCount = 0;

    std::u16string thousands;
    if (p.grouping && digitCount > 3)
        thousands = thousandsSeparator.IsEmpty() ? LocaleSeparator(lcid, LOCALE_STHOUSAND, u',')
                                                 : thousandsSeparator.str();
    std::u16string decimalSep;
    if (!decimals.empty())
        decimalSep = decimalSeparator.IsEmpty() ? LocaleSeparator(lcid, LOCALE_SDECIMAL, u'.')
                                                : decimalSeparator.str();

    std::u16string out;
    const int zeros = p.minIntegerDigits > digitCount ? p.minIntegerDigits - digitCount : 0;
    out.reserve(p.prefix.size() + 1 + static_cast<size_t>(zeros + digitCount) +
                static_cast<size_t>(digitCount / 3) * thousands.size() + decimalSep.size() + decimals.size() +
                p.suffix.size());
    out += p.prefix;
    if (negative) out += u'-';
    out.append(static_cast<size_t>(zeros), u'0');
    for (int i = 0; i < digitCount; ++i) {
        if (i > 0 && (digitCount - i) % 3 == 0) out += thousands;
        out += intDigits[i];
    }
    if (!decimals.empty()) {
        out += decimalSep;
        out += decimals;
    }
    out += p.suffix;
    return CString(std::move(out));
}

CString FormatNumberPicture(const CString& picture, CTazmoLanguage* language, double value,
                            const CString& decimalSeparator, const CString& thousandsSeparator) {
    const bool needLocale = decimalSeparator.IsEmpty() || thousandsSeparator.IsEmpty();
    const LCID lcid = language && needLocale ? language->GetLocaleId() : LOCALE_USER_DEFAULT;
    return FormatNumberPictureInLocale(picture, lcid, value, decimalSeparator, thousandsSeparator);
}

namespace {

// ---- Date pictures ------------------------------------------------------------

// One item of a translated picture: a directive of the time formatter, or
// (directive 0) one literal character.
struct DateItem {
    char16_t directive;
    bool noLeadingZero;
    char16_t literal;
};

struct DateToken {
    std::u16string_view text;
    char16_t directive;
    bool noLeadingZero;
};

// Longest first among the tokens of one starting character.
constexpr DateToken kDateTokens[] = {
    {u"AMPM", u'p', false}, {u"ampm", u'p', false}, {u"yyyy", u'Y', false}, {u"yy", u'y', false},
    {u"MMMM", u'B', false}, {u"MMM", u'b', false},  {u"MM", u'm', false},   {u"M", u'm', true},
    {u"dddd", u'A', false}, {u"ddd", u'a', false},  {u"dd", u'd', false},   {u"d", u'd', true},
    {u"hh", u'I', false},   {u"h", u'I', true},     {u"HH", u'H', false},   {u"H", u'H', true},
    {u"mm", u'M', false},   {u"m", u'M', true},     {u"ss", u'S', false},   {u"s", u'S', true},
};

// Each position takes the first token that matches there, else its character
// as a literal ('AmPm' is 'A', minute, 'P', minute). fn(item) returns false
// to stop the walk.
template <class Fn>
bool WalkDatePicture(std::u16string_view picture, Fn&& fn) {
    size_t i = 0;
    while (i < picture.size()) {
        const DateToken* found = nullptr;
        for (const DateToken& t : kDateTokens) {
            if (t.text[0] == picture[i] && picture.substr(i, t.text.size()) == t.text) {
                found = &t;
                break;
            }
        }
        DateItem item{0, false, picture[i]};
        if (found) {
            item = {found->directive, found->noLeadingZero, 0};
            i += found->text.size();
        } else {
            ++i;
        }
        if (!fn(item)) return false;
    }
    return true;
}

void AppendAscii(std::u16string* out, const char* first, const char* last) {
    for (; first != last; ++first) *out += static_cast<char16_t>(*first);
}

void AppendNumber(std::u16string* out, int value, bool noLeadingZero) {
    if (value < 10 && !noLeadingZero) *out += u'0';
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    AppendAscii(out, buf, r.ptr);
}

void AppendText(std::u16string* out, const char16_t* text) {
    if (text) *out += text;
}

// The C locale's time formatting of one item of a picture.
void FormatCalendarField(const DateItem& item, const SYSTEMTIME& st, std::u16string* out) {
    const int hour12 = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
    switch (item.directive) {
    case 0: *out += item.literal; break;
    case u'p': *out += st.wHour < 12 ? u"AM" : u"PM"; break;
    case u'Y': AppendNumber(out, st.wYear, true); break;
    case u'y': AppendNumber(out, st.wYear % 100, false); break;
    case u'B': AppendText(out, EnglishMonthName(st.wMonth - 1, false)); break;
    case u'b': AppendText(out, EnglishMonthName(st.wMonth - 1, true)); break;
    case u'm': AppendNumber(out, st.wMonth, item.noLeadingZero); break;
    case u'A': AppendText(out, EnglishWeekdayName(st.wDayOfWeek, false)); break;
    case u'a': AppendText(out, EnglishWeekdayName(st.wDayOfWeek, true)); break;
    case u'd': AppendNumber(out, st.wDay, item.noLeadingZero); break;
    case u'I': AppendNumber(out, hour12, item.noLeadingZero); break;
    case u'H': AppendNumber(out, st.wHour, item.noLeadingZero); break;
    case u'M': AppendNumber(out, st.wMinute, item.noLeadingZero); break;
    case u'S': AppendNumber(out, st.wSecond, item.noLeadingZero); break;
    }
}

// The legacy time formatting wrote into 256 characters with the terminator.
constexpr size_t kMaxDateText = 255;

} // namespace

CString DatePictureToStrftime(const CString& picture) {
    std::u16string out;
    out.reserve(static_cast<size_t>(picture.GetLength()) * 2);
    WalkDatePicture(picture.view(), [&out](const DateItem& item) {
        if (item.directive == 0) {
            if (item.literal == u'%') out += u'%';
            out += item.literal;
        } else {
            out += u'%';
            if (item.noLeadingZero) out += u'#';
            out += item.directive;
        }
        return true;
    });
    return CString(std::move(out));
}

CString FormatDatePicture(const CString& picture, double date) {
    UDATE fields;
    if (!VarUdateFromDate(date, 0, &fields)) return CString();
    std::u16string out;
    const bool fits = WalkDatePicture(picture.view(), [&](const DateItem& item) {
        FormatCalendarField(item, fields.st, &out);
        return out.size() <= kMaxDateText;
    });
    if (!fits) return CString();
    return CString(std::move(out));
}
