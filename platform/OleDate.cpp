// OleDate: calendar arithmetic of automation dates, the locale's date and time
// pictures, and the reader of date texts.
//
// Text forms read by ParseOleDate (surrounding white space ignored):
//   numbers in the locale's day/month/year order, separated by '/', '-', blanks
//   or commas, and by '.' where '.' is the locale's date separator (elsewhere '.'
//   separates the parts of a time); a pair that cannot fit that order is read
//   swapped; a first number of 3-4 digits makes the text year-first (ISO), and
//   in a year-first locale a last number of 3-4 digits makes it month-first;
//   two numbers are a day and month of the current year (from the clock);
//   a month name (the locale's or English, full or abbreviated, any case) with a
//   day, a year (then day 1) or both; weekday names are accepted and ignored;
//   years of 1-2 digits, 00-29 meaning 20xx and 30-99 19xx; 3-4 digits as written;
//   one time H:mm[:ss], or an hour followed by AM/PM, before or after the date;
//   AM/PM (the locale's or English) is ignored when the hour is above 12;
//   a time alone has day 0. Anything else, and fractional seconds, fail.
#include "platform/OleDate.h"

#include <cmath>
#include <cstdint>

#include "platform/Clock.h"

namespace {

// Days since 1 January 1970 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int* year, int* month, int* day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int>(yoe + era * 400 + (*month <= 2));
}

constexpr int64_t kEpochDays = -25569; // 30 December 1899 from 1 January 1970

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

int ExpandTwoDigitYear(int y) { return y < 30 ? y + 2000 : (y < 100 ? y + 1900 : y); }

// Whole days and seconds of a date, rounded to the nearest second.
bool SplitDate(double date, int64_t* days, int* seconds) {
    if (!(date > kOleDateMin - 1.0 && date < kOleDateMax + 1.0)) return false;
    int64_t d = static_cast<int64_t>(date); // toward zero: the OLE day
    int64_t secs = std::llround(std::fabs(date - static_cast<double>(d)) * 86400.0);
    if (secs >= 86400) {
        ++d;
        secs = 0;
    }
    if (d > static_cast<int64_t>(kOleDateMax)) return false;
    *days = d;
    *seconds = static_cast<int>(secs);
    return true;
}

double JoinDate(int64_t days, int seconds) {
    double time = seconds / 86400.0;
    return days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
}

// Our own date fields; a year in full.
struct Fields {
    int year, month, day, hour, minute, second;
};

bool FieldsToDate(const Fields& f, double* out) {
    if (f.month < 1 || f.month > 12 || f.day < 0 || f.day > 31 || f.hour < 0 || f.hour > 23 ||
        f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59 || f.year < 0 || f.year > 9999)
        return false;
    int64_t days = DaysFromCivil(f.year, f.month, 1) + (f.day - 1) - kEpochDays;
    if (days < static_cast<int64_t>(kOleDateMin) || days > static_cast<int64_t>(kOleDateMax))
        return false;
    *out = JoinDate(days, f.hour * 3600 + f.minute * 60 + f.second);
    return true;
}

// ---- Pictures ----

void AppendNumber(CString* out, int value, int minDigits) {
    char16_t buf[12];
    int n = 0;
    do {
        buf[n++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < minDigits; ++i) *out += u'0';
    while (n > 0) *out += buf[--n];
}

const LocaleData& ResolveLocale(LCID lcid) {
    if (const LocaleData* loc = FindLocale(lcid == 0 ? LOCALE_USER_DEFAULT : lcid)) return *loc;
    if (const LocaleData* loc = FindLocale(LOCALE_USER_DEFAULT)) return *loc;
    return *FindLocale(0x409);
}

// ---- Text reader ----

bool IsBlank(char16_t c) { return IsCrtSpace(c) || c == 0xA0; }
bool IsPunct(char16_t c) { return c == u'/' || c == u'-' || c == u'.' || c == u':' || c == u','; }

// Case fold for name matching: ASCII, Latin-1, Latin Extended-A and Cyrillic.
char16_t FoldName(char16_t c) {
    if (c < 0x80) return FoldAsciiLower(c);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x100 && c <= 0x17F) {
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper ? (c & 1) : !(c & 1)) return static_cast<char16_t>(c + 1);
        return c;
    }
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
    return c;
}

// Length of the name matched at text[pos], or 0. A trailing '.' of the name is
// optional ("janv" for "janv."); the match must end where a word ends.
int MatchName(const char16_t* text, int len, int pos, const char16_t* name) {
    int n = 0;
    while (name[n] && pos + n < len && FoldName(text[pos + n]) == FoldName(name[n])) ++n;
    if (n == 0) return 0;
    if (name[n] && !(name[n] == u'.' && name[n + 1] == 0)) return 0;
    int end = pos + n;
    if (end < len && !IsAsciiDigit(text[end]) && !IsBlank(text[end]) && !IsPunct(text[end])) return 0;
    return n;
}

bool AllDigits(const char16_t* s) {
    for (; *s; ++s)
        if (!IsAsciiDigit(*s)) return false;
    return true;
}

enum class Tok { Number, Month, DayName, Am, Pm, Sep, Comma, Blank };

struct Token {
    Tok kind;
    int value;  // number, month 1-12, or separator character
    int digits; // of a number
};

constexpr int kMaxTokens = 32;

// Longest name of the locale or English at pos: kind, value and length.
int MatchAnyName(const char16_t* text, int len, int pos, const LocaleData& loc, Token* tok) {
    int best = 0;
    auto consider = [&](const char16_t* name, Tok kind, int value) {
        if (AllDigits(name)) return; // never a number of the date
        int n = MatchName(text, len, pos, name);
        if (n > best) {
            best = n;
            *tok = Token{kind, value, 0};
        }
    };
    static const LocaleData* const english = FindLocale(0x409);
    const LocaleData* sets[2] = {&loc, english};
    for (const LocaleData* l : sets) {
        for (int i = 0; i < 12; ++i) {
            consider(l->monthNames[i], Tok::Month, i + 1);
            consider(l->abbrevMonthNames[i], Tok::Month, i + 1);
        }
        for (int i = 0; i < 7; ++i) {
            consider(l->dayNames[i], Tok::DayName, 0);
            consider(l->abbrevDayNames[i], Tok::DayName, 0);
        }
        if (*l->am) consider(l->am, Tok::Am, 0);
        if (*l->pm) consider(l->pm, Tok::Pm, 0);
    }
    // A trailing '.' after a matched name belongs to it ("Dec. 25").
    if (best > 0 && pos + best < len && text[pos + best] == u'.' && text[pos + best - 1] != u'.' &&
        tok->kind != Tok::Am && tok->kind != Tok::Pm)
        ++best;
    return best;
}

int Tokenize(const CString& text, const LocaleData& loc, Token* toks) {
    const char16_t* s = text.GetString();
    int len = text.GetLength();
    int pos = 0;
    while (pos < len && IsBlank(s[pos])) ++pos;
    while (len > pos && IsBlank(s[len - 1])) --len;
    // Only some locales have names that start with a digit ("12月").
    const bool digitNames = IsAsciiDigit(loc.monthNames[0][0]);
    int n = 0, m = 0;
    while (pos < len) {
        if (n == kMaxTokens) return -1;
        char16_t c = s[pos];
        Token& t = toks[n];
        if (IsBlank(c)) {
            while (pos < len && IsBlank(s[pos])) ++pos;
            t = Token{Tok::Blank, 0, 0};
        } else if (IsPunct(c) && c != u',') {
            t = Token{Tok::Sep, c, 0};
            ++pos;
        } else if (c == u',') {
            t = Token{Tok::Comma, 0, 0};
            ++pos;
        } else if ((!IsAsciiDigit(c) || digitNames) && (m = MatchAnyName(s, len, pos, loc, &t)) > 0) {
            pos += m;
        } else if (IsAsciiDigit(c)) {
            int v = 0, d = 0;
            while (pos < len && IsAsciiDigit(s[pos])) {
                if (++d > 4) return -1;
                v = v * 10 + (s[pos++] - u'0');
            }
            t = Token{Tok::Number, v, d};
        } else {
            return -1;
        }
        ++n;
    }
    return n;
}

struct DateNumber {
    int value, digits;
};

bool IsYearLike(const DateNumber& n) { return n.digits >= 3 || n.value > 31; }

int YearOf(const DateNumber& n) { return n.digits <= 2 ? ExpandTwoDigitYear(n.value) : n.value; }

bool Fits(int y, int m, int d) { return m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m); }

// Month and day of a pair in the given order, swapped when only the swap fits.
bool PlaceMonthDay(int year, int month, int day, Fields* f) {
    if (!Fits(year, month, day)) {
        if (!Fits(year, day, month)) return false;
        int t = month;
        month = day;
        day = t;
    }
    f->year = year;
    f->month = month;
    f->day = day;
    return true;
}

bool CurrentYear(int* year) {
    LocalTimeFields now;
    if (!LocalTime64(Time64(), &now)) return false;
    *year = now.year;
    return true;
}

DateParseResult ReadDate(const DateNumber* nums, int count, int monthName, DateOrder order, Fields* f) {
    if (monthName) {
        DateNumber day{1, 1}, year{0, 0};
        bool haveYear = false;
        if (count == 1) {
            if (IsYearLike(nums[0])) year = nums[0], haveYear = true;
            else day = nums[0];
        } else if (count == 2) {
            bool yearFirst = IsYearLike(nums[0]);
            year = nums[yearFirst ? 0 : 1];
            day = nums[yearFirst ? 1 : 0];
            haveYear = true;
        } else {
            return DateParseResult::Mismatch;
        }
        int y = 0;
        if (haveYear) y = YearOf(year);
        else if (!CurrentYear(&y)) return DateParseResult::Mismatch;
        if (day.digits > 2 || !Fits(y, monthName, day.value)) return DateParseResult::Mismatch;
        *f = Fields{y, monthName, day.value, 0, 0, 0};
        return y < 100 ? DateParseResult::Overflow : DateParseResult::Ok;
    }
    int y, m, d;
    if (count == 2) {
        if (nums[0].digits > 2 || nums[1].digits > 2) return DateParseResult::Mismatch;
        if (!CurrentYear(&y)) return DateParseResult::Mismatch;
        bool dayFirst = order == DateOrder::DMY;
        m = nums[dayFirst ? 1 : 0].value;
        d = nums[dayFirst ? 0 : 1].value;
    } else if (count == 3) {
        DateNumber year;
        if (nums[0].digits >= 3 || (order == DateOrder::YMD && nums[2].digits <= 2)) {
            year = nums[0];
            m = nums[1].value, d = nums[2].value;
            if (nums[1].digits > 2 || nums[2].digits > 2) return DateParseResult::Mismatch;
        } else {
            year = nums[2];
            bool dayFirst = order == DateOrder::DMY;
            m = nums[dayFirst ? 1 : 0].value;
            d = nums[dayFirst ? 0 : 1].value;
            if (nums[0].digits > 2 || nums[1].digits > 2) return DateParseResult::Mismatch;
        }
        y = YearOf(year);
    } else {
        return DateParseResult::Mismatch;
    }
    if (!PlaceMonthDay(y, m, d, f)) return DateParseResult::Mismatch;
    return y < 100 ? DateParseResult::Overflow : DateParseResult::Ok;
}

// What a date text holds, in the order written.
struct TextItems {
    DateNumber nums[3];
    int count = 0;
    int monthName = 0; // 1-12 when a month is named
    bool hasTime = false;
    int hour = 0, minute = 0, second = 0;
    Tok mark = Tok::Blank; // Am or Pm when given
};

// Sorts the tokens into date numbers, a month name, one time and AM/PM, and
// checks how they are put together.
bool ScanItems(const Token* toks, int n, bool dotIsDate, TextItems* it) {
    auto isTimeSep = [&](const Token& t) {
        return t.kind == Tok::Sep && (t.value == u':' || (t.value == u'.' && !dotIsDate));
    };
    // timeAfterDate: the date is closed; pendingSep/pendingComma: another item must follow.
    bool timeAfterDate = false, pendingSep = false, pendingComma = false, prevIsDate = false;
    bool started = false;
    auto addDateItem = [&]() {
        if (timeAfterDate) return false;
        prevIsDate = true;
        pendingSep = false;
        return true;
    };
    auto setTime = [&](int h, int m, int s) {
        it->hour = h, it->minute = m, it->second = s;
        it->hasTime = true;
        timeAfterDate = it->count > 0 || it->monthName;
        prevIsDate = false;
    };
    for (int i = 0; i < n; ++i) {
        const Token& t = toks[i];
        if (t.kind == Tok::Blank) continue;
        // A comma stands between two items, like a blank.
        if (t.kind == Tok::Comma) {
            if (!started || pendingComma || pendingSep) return false;
            pendingComma = true;
            continue;
        }
        if (t.kind == Tok::Sep && pendingComma) return false;
        started = true;
        pendingComma = false;
        switch (t.kind) {
        case Tok::Number: {
            if (i + 2 < n && isTimeSep(toks[i + 1]) && toks[i + 2].kind == Tok::Number) {
                if (it->hasTime || pendingSep) return false;
                int parts[3] = {t.value, 0, 0}, k = 1;
                bool wide = t.digits > 2;
                while (i + 2 < n && isTimeSep(toks[i + 1]) && toks[i + 2].kind == Tok::Number) {
                    if (k == 3) return false;
                    wide = wide || toks[i + 2].digits > 2;
                    parts[k++] = toks[i + 2].value;
                    i += 2;
                }
                // A separator left over: a fourth part such as fractional seconds, or nothing.
                if (wide || (i + 1 < n && isTimeSep(toks[i + 1]))) return false;
                setTime(parts[0], parts[1], parts[2]);
                break;
            }
            int next = i + 1;
            while (next < n && toks[next].kind == Tok::Blank) ++next;
            if (!it->hasTime && !pendingSep && next < n &&
                (toks[next].kind == Tok::Am || toks[next].kind == Tok::Pm)) {
                if (t.digits > 2) return false;
                setTime(t.value, 0, 0); // "3 PM"
                break;
            }
            if (it->count == 3 || !addDateItem()) return false;
            it->nums[it->count++] = DateNumber{t.value, t.digits};
            break;
        }
        case Tok::Month:
            if (it->monthName || !addDateItem()) return false;
            it->monthName = t.value;
            break;
        case Tok::DayName:
            if (pendingSep) return false;
            prevIsDate = false;
            break;
        case Tok::Am:
        case Tok::Pm:
            if (it->mark != Tok::Blank || pendingSep) return false;
            it->mark = t.kind;
            prevIsDate = false;
            break;
        case Tok::Sep:
            if (isTimeSep(t) || !prevIsDate || pendingSep) return false;
            pendingSep = true;
            break;
        case Tok::Blank:
        case Tok::Comma: break;
        }
    }
    if (pendingSep || pendingComma || (it->mark != Tok::Blank && !it->hasTime)) return false;
    return it->count > 0 || it->monthName || it->hasTime;
}

} // namespace

void AppendLocalePicture(CString* out, const char16_t* pic, const SYSTEMTIME& st, const LocaleData& loc) {
    bool quoted = false;
    for (const char16_t* p = pic; *p;) {
        char16_t c = *p;
        if (c == u'\'') {
            if (p[1] == u'\'') {
                *out += u'\'';
                p += 2;
            } else {
                quoted = !quoted;
                ++p;
            }
            continue;
        }
        if (quoted) {
            *out += c;
            ++p;
            continue;
        }
        int n = 1;
        while (p[n] == c) ++n;
        switch (c) {
        case u'd':
            if (n <= 2) AppendNumber(out, st.wDay, n);
            else *out += (n == 3 ? loc.abbrevDayNames : loc.dayNames)[(st.wDayOfWeek + 6) % 7];
            break;
        case u'M':
            if (n <= 2) AppendNumber(out, st.wMonth, n);
            else if (st.wMonth >= 1 && st.wMonth <= 12)
                *out += (n == 3 ? loc.abbrevMonthNames : loc.monthNames)[st.wMonth - 1];
            break;
        case u'y':
            if (n <= 2) AppendNumber(out, st.wYear % 100, n);
            else AppendNumber(out, st.wYear, 4);
            break;
        case u'h': AppendNumber(out, st.wHour % 12 == 0 ? 12 : st.wHour % 12, n < 2 ? 1 : 2); break;
        case u'H': AppendNumber(out, st.wHour, n < 2 ? 1 : 2); break;
        case u'm': AppendNumber(out, st.wMinute, n < 2 ? 1 : 2); break;
        case u's': AppendNumber(out, st.wSecond, n < 2 ? 1 : 2); break;
        case u't': {
            const char16_t* mark = st.wHour < 12 ? loc.am : loc.pm;
            if (n >= 2) *out += mark;
            else if (*mark) *out += *mark;
            break;
        }
        default: out->Append(p, n); break;
        }
        p += n;
    }
}

bool VariantTimeToSystemTime(double date, SYSTEMTIME* out) {
    UDATE u;
    if (!VarUdateFromDate(date, 0, &u)) return false;
    *out = u.st;
    return true;
}

bool VarUdateFromDate(double date, DWORD, UDATE* out) {
    int64_t days;
    int secs;
    if (!SplitDate(date, &days, &secs)) return false;
    int y, m, d;
    const int64_t unixDays = days + kEpochDays;
    CivilFromDays(unixDays, &y, &m, &d);
    SYSTEMTIME& st = out->st;
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    st.wDayOfWeek = static_cast<WORD>(((unixDays + 4) % 7 + 7) % 7); // 1 January 1970 was a Thursday
    st.wHour = static_cast<WORD>(secs / 3600);
    st.wMinute = static_cast<WORD>(secs / 60 % 60);
    st.wSecond = static_cast<WORD>(secs % 60);
    st.wMilliseconds = 0;
    out->wDayOfYear = static_cast<WORD>(unixDays - DaysFromCivil(y, 1, 1) + 1);
    return true;
}

bool SystemTimeToVariantTime(const SYSTEMTIME& st, double* out) {
    Fields f{ExpandTwoDigitYear(st.wYear), st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
    return FieldsToDate(f, out);
}

bool VarBstrFromDate(double date, LCID lcid, DWORD flags, CString* out) {
    SYSTEMTIME st;
    if (!VariantTimeToSystemTime(date, &st)) return false;
    const LocaleData& loc = ResolveLocale(lcid);
    bool showDate = true, showTime = true;
    if (flags & VAR_DATEVALUEONLY) showTime = false;
    else if (flags & VAR_TIMEVALUEONLY) showDate = false;
    else if (st.wYear == 1899 && st.wMonth == 12 && st.wDay == 30) showDate = false;
    else if (st.wHour == 0 && st.wMinute == 0 && st.wSecond == 0) showTime = false;
    CString text;
    if (showDate) AppendLocalePicture(&text, loc.shortDate, st, loc);
    if (showDate && showTime) text += u' ';
    if (showTime) AppendLocalePicture(&text, loc.timeFormat, st, loc);
    *out = std::move(text);
    return true;
}

DateParseResult ParseOleDate(const CString& text, LCID lcid, DWORD flags, double* out) {
    const LocaleData& loc = ResolveLocale(lcid);
    Token toks[kMaxTokens];
    const int n = Tokenize(text, loc, toks);
    TextItems items;
    if (n <= 0 || !ScanItems(toks, n, loc.dateSeparator[0] == u'.', &items)) return DateParseResult::Mismatch;
    int hour = items.hour;
    // Above 12 the hour stays as written.
    if (items.mark == Tok::Am && hour == 12) hour = 0;
    else if (items.mark == Tok::Pm && hour < 12) hour += 12;
    if (hour > 23 || items.minute > 59 || items.second > 59) return DateParseResult::Mismatch;

    Fields f{1899, 12, 30, 0, 0, 0};
    if (items.count > 0 || items.monthName) {
        DateParseResult r = ReadDate(items.nums, items.count, items.monthName, GetDateOrder(loc), &f);
        if (r != DateParseResult::Ok) return r;
    }
    f.hour = hour, f.minute = items.minute, f.second = items.second;
    double date;
    if (!FieldsToDate(f, &date)) return DateParseResult::Overflow;
    if (flags & VAR_DATEVALUEONLY) date = std::trunc(date);
    else if (flags & VAR_TIMEVALUEONLY) date = std::fabs(date - std::trunc(date));
    *out = date;
    return DateParseResult::Ok;
}

double OleDateToLinear(double date) {
    if (date >= 0) return date;
    double day = std::trunc(date);
    return day + (day - date);
}
