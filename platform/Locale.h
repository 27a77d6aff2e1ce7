// Locale: the built-in table of locale conventions that stands in for the
// system's locale calls, with the values Windows 7 ships by default.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/Types.h"

constexpr LCID LOCALE_USER_DEFAULT = 0x400;

// Info kinds, numbered as the system numbers them so that callers may step
// through the day and month names by adding to the first one.
enum LocaleInfoType : int {
    LOCALE_SLANGUAGE = 0x02,
    LOCALE_SABBREVLANGNAME = 0x03,
    LOCALE_SDECIMAL = 0x0E,
    LOCALE_STHOUSAND = 0x0F,
    LOCALE_SDATE = 0x1D,
    LOCALE_STIME = 0x1E,
    LOCALE_SSHORTDATE = 0x1F,
    LOCALE_S1159 = 0x28,
    LOCALE_S2359 = 0x29,
    LOCALE_SDAYNAME1 = 0x2A, // Monday; up to LOCALE_SDAYNAME7, Sunday
    LOCALE_SDAYNAME7 = 0x30,
    LOCALE_SABBREVDAYNAME1 = 0x31,
    LOCALE_SABBREVDAYNAME7 = 0x37,
    LOCALE_SMONTHNAME1 = 0x38,
    LOCALE_SMONTHNAME12 = 0x43,
    LOCALE_SABBREVMONTHNAME1 = 0x44,
    LOCALE_SABBREVMONTHNAME12 = 0x4F,
    LOCALE_STIMEFORMAT = 0x1003,
};
// Accepted on the info kind and ignored: the table has no user overrides.
constexpr int LOCALE_NOUSEROVERRIDE = static_cast<int>(0x80000000u);

// Order of day, month and year in a locale's short date.
enum class DateOrder { MDY, DMY, YMD };

// One locale's conventions; every text is null-terminated static data.
struct LocaleData {
    LCID lcid;
    const char16_t* language;       // English name
    const char16_t* abbrevLanguage; // three letters, the first two the language family
    const char16_t* decimal;
    const char16_t* thousand;
    const char16_t* dateSeparator;
    const char16_t* shortDate;
    const char16_t* timeFormat;
    const char16_t* am;
    const char16_t* pm;
    const char16_t* dayNames[7]; // Monday first
    const char16_t* abbrevDayNames[7];
    const char16_t* monthNames[12];
    const char16_t* abbrevMonthNames[12];
};

// The locale's row, or null when the table does not know it; 0x400 resolves
// to the process user locale.
const LocaleData* FindLocale(LCID lcid);

// From the first field of the short date pattern.
DateOrder GetDateOrder(const LocaleData& loc);

// One setting as text; false for an unknown locale or info kind (out untouched).
bool GetLocaleInfoW(LCID lcid, int type, CString* out);

// The process user locale: 0x409 unless the host sets another.
void SetUserDefaultLCID(LCID lcid);
LCID GetUserDefaultLCID();
