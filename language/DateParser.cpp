// DateParser: the directive walk, the number rule and the completion of the
// date fields after the format is used up.
#include "language/DateParser.h"

#include <cstdint>

#include "platform/CString.h"
#include "platform/Clock.h"

namespace {

// Turns text into std::tm fields by walking the format and the text side by side, and returns
// where the text was left, or null at the first mismatch. ParseDateText checks its pointers and
// hands over to Parse, which stores fields as directives are read and keeps flags for what it saw.
// Once the format ends, those flags drive steps in a fixed order: 12-hour clock, century, month
// and day from the day of the year, weekday, day of the year. The date steps need the year that
// the century step settles. The name tables are indexed by tm_wday and tm_mon values and also
// serve the lookup functions.
const char16_t* const kWeekdays[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                      u"Thursday", u"Friday", u"Saturday"};
const char16_t* const kAbbrevWeekdays[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
const char16_t* const kMonths[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                     u"July",    u"August",   u"September", u"October", u"November", u"December"};
const char16_t* const kAbbrevMonths[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                           u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

// Days before each month, common and leap year; the last entry is the year.
const int kDaysBefore[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

// The 64-bit year lets callers add 1900 to any tm_year without overflow. The result picks the row
// of kDaysBefore: 1900 gives 0, 2000 gives 1.
bool IsLeap(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Advances *text past name when the text starts with it (case-sensitive).
bool MatchName(const char16_t* name, const char16_t** text) {
    // Works on a copy, so a failed name leaves the text in place for the next candidate. A text
    // that ends early mismatches at its terminator and is not read past it.
    const char16_t* p = *text;
    for (; *name; ++name, ++p)
        if (*p != *name) return false;
    *text = p;
    return true;
}

// Index of the first entry whose full or abbreviated name starts the text, or -1.
int MatchNames(const char16_t* const* full, const char16_t* const* abbrev, int count, const char16_t** text) {
    // The full name must be tried first: the abbreviation also fits "Monday" and would leave "day"
    // unread.
    for (int i = 0; i < count; ++i)
        if (MatchName(full[i], text) || MatchName(abbrev[i], text)) return i;
    return -1;
}

// The one number rule of every numeric directive.
bool ReadNumber(const char16_t** text, int from, int to, int maxDigits, int* value) {
    // The caller's text and value change only on success. Leading spaces are skipped, but not tabs
    // or line breaks.
    const char16_t* p = *text;
    while (*p == u' ') ++p;
    if (!IsAsciiDigit(*p)) return false;
    int v = 0;
    int n = maxDigits;
    // Stops before a digit that could only push the value past the limit. With a limit of 31, "45"
    // yields 4 and leaves the 5, because 40 is already too large, while "39" reads both digits and
    // fails the range check.
    do {
        v = v * 10 + (*p++ - u'0');
    } while (--n > 0 && v * 10 <= to && IsAsciiDigit(*p));
    if (v < from || v > to) return false;
    *text = p;
    *value = v;
    return true;
}

// Far above what the local-time conversion accepts; stops the %s digits
// from overflowing.
constexpr int64_t kSecondsCap = INT64_C(1) << 40;

// Nested formats (%c, %D, %F, %r, %R, %T, %x) recurse once with flags of their own.
const char16_t* Parse(const char16_t* rp, const char16_t* fmt, std::tm* tm, int* localeStatus) {
    bool haveI = false, isPm = false, wantCentury = false, wantXday = false;
    bool haveWday = false, haveYday = false, haveMon = false, haveMday = false;
    // -1 means no century was read, since %C accepts 0.
    int century = -1;
    int val = 0;

    while (*fmt) {
        if (IsCrtSpace(*fmt)) {
            while (IsCrtSpace(*rp)) ++rp;
            ++fmt;
            continue;
        }
        // Other characters must match exactly. A text that has ended fails here too, because its
        // terminator never equals a format character, so the advanced pointer is not used again.
        if (*fmt != u'%') {
            if (*fmt++ != *rp++) return nullptr;
            continue;
        }
        ++fmt;
        char16_t d = *fmt;
        if (d == 0) return nullptr;
        ++fmt;
        // The E and O modifiers are checked against the directives they may precede and then
        // ignored: %Ey reads like %y, %Ed fails. A format ending right after the modifier fails as
        // well.
        if (d == u'E' || d == u'O') {
            const char16_t* allowed = d == u'E' ? u"cCyYxX" : u"deHImMSUVWwy";
            char16_t next = *fmt;
            bool ok = false;
            for (const char16_t* a = allowed; *a && next; ++a)
                if (*a == next) ok = true;
            if (!ok) return nullptr;
            d = next;
            ++fmt;
        }
        switch (d) {
        case u'%':
            if (*rp++ != u'%') return nullptr;
            break;
        case u'a':
        case u'A': {
            int i = *localeStatus == kDateLocaleLoc ? -1 : MatchNames(kWeekdays, kAbbrevWeekdays, 7, &rp);
            if (i < 0) return nullptr;
            *localeStatus = kDateLocaleRaw;
            tm->tm_wday = i;
            haveWday = true;
            break;
        }
        case u'b':
        case u'B':
        case u'h': {
            int i = *localeStatus == kDateLocaleLoc ? -1 : MatchNames(kMonths, kAbbrevMonths, 12, &rp);
            if (i < 0) return nullptr;
            *localeStatus = kDateLocaleRaw;
            tm->tm_mon = i;
            wantXday = true;
            break;
        }
        case u'c':
        case u'r':
            if (!(rp = Parse(rp, u"%I:%M:%S %p", tm, localeStatus))) return nullptr;
            break;
        case u'C':
            if (!ReadNumber(&rp, 0, 99, 2, &val)) return nullptr;
            century = val;
            wantXday = true;
            break;
        case u'd':
        case u'e':
            if (!ReadNumber(&rp, 1, 31, 2, &val)) return nullptr;
            tm->tm_mday = val;
            haveMday = true;
            wantXday = true;
            break;
        case u'D':
        case u'x':
            if (!(rp = Parse(rp, u"%y/%m/%d", tm, localeStatus))) return nullptr;
            wantXday = true;
            break;
        case u'F':
            if (!(rp = Parse(rp, u"%Y-%m-%d", tm, localeStatus))) return nullptr;
            // The nested call has already completed the date by its own flags. Setting the flag
            // here completes it again from the fields as they stand when the outer format ends.
            wantXday = true;
            break;
        case u'H':
        case u'k':
            if (!ReadNumber(&rp, 0, 23, 2, &val)) return nullptr;
            tm->tm_hour = val;
            haveI = false;
            break;
        case u'I':
            if (!ReadNumber(&rp, 1, 12, 2, &val)) return nullptr;
            // Hour 12 becomes 0, so adding 12 for PM at the end is right for every hour: 12 PM
            // gives 12, 3 PM gives 15. The delay also lets %p come before %I.
            tm->tm_hour = val % 12;
            haveI = true;
            break;
        case u'j':
            if (!ReadNumber(&rp, 1, 366, 3, &val)) return nullptr;
            // tm_yday counts from 0. This directive does not set wantXday, so %j without a date
            // directive leaves month and day alone.
            tm->tm_yday = val - 1;
            haveYday = true;
            break;
        case u'm':
            if (!ReadNumber(&rp, 1, 12, 2, &val)) return nullptr;
            tm->tm_mon = val - 1;
            haveMon = true;
            wantXday = true;
            break;
        case u'M':
            if (!ReadNumber(&rp, 0, 59, 2, &val)) return nullptr;
            tm->tm_min = val;
            break;
        case u'n':
        case u't':
            while (IsCrtSpace(*rp)) ++rp;
            break;
        case u'p':
            // AM leaves an earlier PM standing.
            if (!MatchName(u"AM", &rp)) {
                if (!MatchName(u"PM", &rp)) return nullptr;
                isPm = true;
            }
            break;
        case u'R':
            if (!(rp = Parse(rp, u"%H:%M", tm, localeStatus))) return nullptr;
            break;
        case u's': {
            if (!IsAsciiDigit(*rp)) return nullptr;
            int64_t secs = 0;
            bool tooLarge = false;
            do {
                // Past the cap the value stays frozen while the remaining digits are still
                // consumed.
                if (!tooLarge) {
                    secs = secs * 10 + (*rp - u'0');
                    tooLarge = secs > kSecondsCap;
                }
                ++rp;
            } while (IsAsciiDigit(*rp));
            LocalTimeFields f;
            if (tooLarge || !LocalTime64(secs, &f)) return nullptr;
            tm->tm_sec = f.second;
            tm->tm_min = f.minute;
            tm->tm_hour = f.hour;
            tm->tm_mday = f.day;
            tm->tm_mon = f.month - 1;
            tm->tm_year = f.year - 1900;
            tm->tm_wday = f.weekDay;
            tm->tm_yday = f.yearDay;
            break;
        }
        case u'S':
            if (!ReadNumber(&rp, 0, 61, 2, &val)) return nullptr;
            tm->tm_sec = val;
            break;
        case u'T':
        case u'X':
            if (!(rp = Parse(rp, u"%H:%M:%S", tm, localeStatus))) return nullptr;
            break;
        case u'u':
            if (!ReadNumber(&rp, 1, 7, 1, &val)) return nullptr;
            tm->tm_wday = val % 7;
            haveWday = true;
            break;
        case u'w':
            if (!ReadNumber(&rp, 0, 6, 1, &val)) return nullptr;
            tm->tm_wday = val;
            haveWday = true;
            break;
        case u'g':
            if (!ReadNumber(&rp, 0, 99, 2, &val)) return nullptr;
            break;
        case u'G':
            // Any number of digits is consumed and none stored; unlike ReadNumber, no leading
            // spaces are accepted.
            if (!IsAsciiDigit(*rp)) return nullptr;
            do ++rp;
            while (IsAsciiDigit(*rp));
            break;
        case u'U':
        case u'V':
        case u'W':
            if (!ReadNumber(&rp, 0, 53, 2, &val)) return nullptr;
            break;
        case u'y':
            if (!ReadNumber(&rp, 0, 99, 2, &val)) return nullptr;
            // Two-digit years from 69 up fall in the 1900s, the rest in the 2000s: 69 is 1969, 68
            // is stored as 168, or 2068.
            tm->tm_year = val >= 69 ? val : val + 100;
            wantCentury = true;
            wantXday = true;
            break;
        case u'Y':
            if (!ReadNumber(&rp, 0, 9999, 4, &val)) return nullptr;
            tm->tm_year = val - 1900;
            wantCentury = false;
            wantXday = true;
            break;
        case u'Z':
            break;
        default:
            return nullptr;
        }
    }

    if (haveI && isPm) tm->tm_hour += 12;
    // An explicit century replaces the one %y assumed: %C 20 with %y 70 turns 70 into 70 + 100 =
    // 170, the year 2070. This must precede the steps below, which depend on leap years.
    if (century != -1) {
        if (wantCentury)
            tm->tm_year = tm->tm_year % 100 + (century - 19) * 100;
        else
            tm->tm_year = (century - 19) * 100;
    }
    if (wantXday && !haveWday) {
        if (!(haveMon && haveMday) && haveYday) {
            const int* before = kDaysBefore[IsLeap(1900 + int64_t{tm->tm_year})];
            // A day past the year's end names no month.
            if (tm->tm_yday >= before[12]) return nullptr;
            // Finds the first month that starts after the day; the check above guarantees that the
            // search ends within the table. A tm_yday of 59 gives 1 March in a common year (59 -
            // 59 + 1) and 29 February in a leap year (59 - 31 + 1).
            int month = 1;
            while (before[month] <= tm->tm_yday) ++month;
            if (!haveMon) tm->tm_mon = month - 1;
            if (!haveMday) tm->tm_mday = tm->tm_yday - before[month - 1] + 1;
        }
        DayOfTheWeek(tm);
    }
    // The month is used as a table index and may still be the caller's own value, hence the range
    // check.
    if (wantXday && !haveYday && tm->tm_mon >= 0 && tm->tm_mon < 12)
        tm->tm_yday = kDaysBefore[IsLeap(1900 + int64_t{tm->tm_year})][tm->tm_mon] + tm->tm_mday - 1;
    return rp;
}

} // namespace

const char16_t* ParseDateText(const char16_t* text, const char16_t* format, std::tm* tm, int* localeStatus) {
    // Parse and its nested calls dereference all four pointers without checking them.
    if (!text || !format || !tm || !localeStatus) return nullptr;
    return Parse(text, format, tm, localeStatus);
}

void DayOfTheWeek(std::tm* tm) {
    if (tm->tm_mon < 0 || tm->tm_mon > 11) return;
    // Counts days from 1 January 1970, a Thursday; 64-bit so no field value overflows.
    int64_t year = 1900 + int64_t{tm->tm_year} - (tm->tm_mon < 2 ? 1 : 0);
    int64_t q = year / 4;
    int64_t c = q / 25;
    // January and February count leap days up to the previous year only, as this year's has not
    // come yet; that is why the common-year row serves every year. The constant makes 1 January
    // 1970 come out as 4, Thursday: -473 + 492 - 19 + 4.
    int64_t days = -473 + 365 * (int64_t{tm->tm_year} - 70) + q - c + (q % 25 < 0 ? 1 : 0) + c / 4 +
                   kDaysBefore[0][tm->tm_mon] + tm->tm_mday - 1;
    // Dates before the epoch can make the count negative, and so the remainder: 27 December 1969
    // gives -1, which becomes 6, Saturday.
    tm->tm_wday = static_cast<int>(((days % 7) + 7) % 7);
}

const char16_t* EnglishWeekdayName(int weekDay, bool abbreviated) {
    if (weekDay < 0 || weekDay > 6) return nullptr;
    // The result points to a string literal, so it stays valid and must not be freed.
    return abbreviated ? kAbbrevWeekdays[weekDay] : kWeekdays[weekDay];
}

const char16_t* EnglishMonthName(int month, bool abbreviated) {
    if (month < 0 || month > 11) return nullptr;
    return abbreviated ? kAbbrevMonths[month] : kMonths[month];
}
