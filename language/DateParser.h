// DateParser: reads a date and time from a text by a format of '%' directives
// (a wide strptime without locale data, English names compared with case).
#pragma once

#include <ctime>

// Locale status values: the callers pass kDateLocaleRaw; kDateLocaleLoc
// turns off the weekday and month names.
constexpr int kDateLocaleLoc = 1;
constexpr int kDateLocaleRaw = 2;

// Parses text (null-terminated) by format into tm, whose fields the caller
// zeroes. Returns the position just after the parsed part, or null when the
// text does not match; trailing text is left to the caller. On failure the
// fields written so far stay in tm.
const char16_t* ParseDateText(const char16_t* text, const char16_t* format, std::tm* tm, int* localeStatus);

// Sets tm_wday from tm_year, tm_mon (0-11) and tm_mday; a month outside
// 0-11 leaves tm untouched.
void DayOfTheWeek(std::tm* tm);

// The C locale's English names, shared with the date picture formatter:
// weekday 0 = Sunday, month 0 = January; null outside the range.
const char16_t* EnglishWeekdayName(int weekDay, bool abbreviated);
const char16_t* EnglishMonthName(int month, bool abbreviated);
