// OleDate: the automation date (days since 30 December 1899, the time as a
// fraction) and its conversions to calendar fields and to and from text.
#pragma once

#include "platform/CString.h"
#include "platform/Locale.h"
#include "platform/Types.h"

// Calendar fields of a date. wDayOfWeek is 0 for Sunday.
struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

// The fields with the day of the year, 1 to 366.
struct UDATE {
    SYSTEMTIME st;
    WORD wDayOfYear = 0;
};

// Flags of the text conversions.
constexpr DWORD VAR_TIMEVALUEONLY = 0x1;
constexpr DWORD VAR_DATEVALUEONLY = 0x2;

// The range of valid dates: 1 January 100 to 31 December 9999 (whole days).
constexpr double kOleDateMin = -657434.0;
constexpr double kOleDateMax = 2958465.0;

// Date to fields, rounded to the nearest second. A negative date counts its
// time from the day toward zero (-1.25 is 29 December 1899 06:00). False for
// a date outside the range, NaN or infinity.
bool VariantTimeToSystemTime(double date, SYSTEMTIME* out);
bool VarUdateFromDate(double date, DWORD flags, UDATE* out);

// Fields to date. Years 0-29 are 2000-2029 and 30-99 are 1930-1999; day 0 is
// the last day of the previous month and days past a month's end (up to 31)
// roll into the next month. False for a day above 31, a month outside 1-12,
// a year above 9999, an hour above 23 or a minute or second above 59.
// Milliseconds are ignored.
bool SystemTimeToVariantTime(const SYSTEMTIME& fields, double* out);

// The text of a date in a locale: the short date, then a blank and the time
// unless the time is midnight; only the time when the date part is 0.
// VAR_DATEVALUEONLY or VAR_TIMEVALUEONLY writes that part alone. LCID 0 and
// locales the table does not know use the user's default locale. False for a
// date out of range.
bool VarBstrFromDate(double date, LCID lcid, DWORD flags, CString* out);

// Appends the fields written by a picture of the locale's kind: d dd ddd dddd,
// M MM MMM MMMM, y yy yyyy, h hh H HH m mm s ss, t tt (AM/PM), 'quoted text'
// ('' is a quote); other characters are copied.
void AppendLocalePicture(CString* out, const char16_t* picture, const SYSTEMTIME& fields,
                         const LocaleData& loc);

// Why a text is not a date: it does not read as one, or it names one outside
// the valid range.
enum class DateParseResult { Ok, Mismatch, Overflow };

// Text to date in a locale (see OleDate.cpp for the forms read); the flags
// keep the date or the time part only.
DateParseResult ParseOleDate(const CString& text, LCID lcid, DWORD flags, double* out);
inline bool VarDateFromStr(const CString& text, LCID lcid, DWORD flags, double* out) {
    return ParseOleDate(text, lcid, flags, out) == DateParseResult::Ok;
}

// The date as a position on the time line: -1.25 (29 December 1899 06:00) is -0.75.
double OleDateToLinear(double date);
