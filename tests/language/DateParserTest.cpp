// Tests of the date-text parser: directives, the number rule, the completion
// of the date fields and the refused directives.
#include "language/DateParser.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/CString.h"
#include "platform/Clock.h"

namespace {

// Months count from 0, years from 1900 and days of the year from 0, as in std::tm, so 25 December
// 2012 is mday 25, mon 11, year 112, yday 359. tm_isdst has no member here and is therefore not
// compared.
struct Fields {
    int sec, min, hour, mday, mon, year, wday, yday;
};

// The braces fill Fields by position. All eight members are int, so a swapped pair would still
// compile and only show up as wrong values.
Fields FieldsOf(const std::tm& tm) {
    return {tm.tm_sec, tm.tm_min, tm.tm_hour, tm.tm_mday, tm.tm_mon, tm.tm_year, tm.tm_wday, tm.tm_yday};
}

bool operator==(const Fields& a, const Fields& b) {
    return a.sec == b.sec && a.min == b.min && a.hour == b.hour && a.mday == b.mday && a.mon == b.mon &&
           a.year == b.year && a.wday == b.wday && a.yday == b.yday;
}

// GoogleTest prints both sides of a failed EXPECT_EQ through this operator. Without it a mismatch
// would appear as raw bytes.
std::ostream& operator<<(std::ostream& os, const Fields& f) {
    return os << "sec " << f.sec << " min " << f.min << " hour " << f.hour << " mday " << f.mday << " mon "
              << f.mon << " year " << f.year << " wday " << f.wday << " yday " << f.yday;
}

// consumed counts char16_t units from the start of the text and may be less than its length, since
// a parse can succeed with text left over. When it is -1 the expected fields are not looked at, so
// those rows leave them empty.
struct ParseCase {
    const char16_t* format;
    const char16_t* text;
    int consumed; // -1: the parse fails
    Fields expected;
};

// Parses with zeroed fields and the raw locale status, as the callers do.
const char16_t* ParseZeroed(const char16_t* format, const char16_t* text, std::tm* tm, int status = kDateLocaleRaw) {
    *tm = std::tm{};
    // status is a by-value parameter, so whatever the parser writes to it ends in this copy. A
    // test that needs the updated status has to call ParseDateText itself. The returned pointer
    // points into text, which must therefore outlive it.
    return ParseDateText(text, format, tm, &status);
}

// A day that was not parsed stays 0 and counts as the day before the 1st. "68" for %y gives year
// 168, and day 0 of January 2068 is Saturday 31 December 2067, hence wday 6 and yday -1. With "45"
// for %d a second digit would pass 31, so the parse stops after the 4 and consumes 1. A weekday
// read from the text is kept: "Mon 25/12/2012" gives wday 1, although that date is a Tuesday.
const ParseCase kCases[] = {
    // Day, month and year with the weekday and day of the year completed.
    {u"%d/%m/%Y", u"25/12/2012", 10, {0, 0, 0, 25, 11, 112, 2, 359}},
    {u"%d/%m/%Y", u"25/12/2012 10:00", 10, {0, 0, 0, 25, 11, 112, 2, 359}},
    {u"%d/%m/%Y", u"5/1/2012", 8, {0, 0, 0, 5, 0, 112, 4, 4}},
    {u"%d/%m/%Y", u"32/01/2012", -1, {}},
    {u"%d/%m/%Y", u"25-12-2012", -1, {}},
    {u"%d/%m/%Y", u"25/12", -1, {}},
    {u"%d/%m/%Y", u"", -1, {}},
    // Two-digit years: 69-99 are 1900s, 00-68 are 2000s.
    {u"%y", u"68", 2, {0, 0, 0, 0, 0, 168, 6, -1}},
    {u"%y", u"69", 2, {0, 0, 0, 0, 0, 69, 2, -1}},
    {u"%C%y", u"2012", 4, {0, 0, 0, 0, 0, 112, 6, -1}},
    {u"%C/%y", u"19/05", 5, {0, 0, 0, 0, 0, 5, 6, -1}},
    {u"%C", u"20", 2, {0, 0, 0, 0, 0, 100, 5, -1}},
    {u"%C %y %Y", u"20 05 1999", 10, {0, 0, 0, 0, 0, 100, 5, -1}},
    // Names are English and compared with case; full names win over abbreviations.
    {u"%b %d", u"Dec 25", 6, {0, 0, 0, 25, 11, 0, 2, 358}},
    {u"%b %d", u"dec 25", -1, {}},
    {u"%B %d", u"DECEMBER 25", -1, {}},
    {u"%B", u"May", 3, {0, 0, 0, 0, 4, 0, 1, 119}},
    {u"%h %e %Y", u"September 9 2012", 16, {0, 0, 0, 9, 8, 112, 0, 252}},
    {u"%a %d/%m/%Y", u"Mon 25/12/2012", 14, {0, 0, 0, 25, 11, 112, 1, 359}},
    {u"%A", u"Tuesday, 25", 7, {0, 0, 0, 0, 0, 0, 2, 0}},
    {u"%a", u"Tue, 25", 3, {0, 0, 0, 0, 0, 0, 2, 0}},
    {u"%A", u"monday", -1, {}},
    // The 12-hour clock and AM/PM.
    {u"%I:%M %p", u"03:07 PM", 8, {0, 7, 15, 0, 0, 0, 0, 0}},
    {u"%I:%M %p", u"12:00 AM", 8, {0, 0, 0, 0, 0, 0, 0, 0}},
    {u"%I:%M %p", u"12:00 PM", 8, {0, 0, 12, 0, 0, 0, 0, 0}},
    {u"%I %p %p", u"03 PM AM", 8, {0, 0, 15, 0, 0, 0, 0, 0}},
    {u"%I %p %H", u"03 PM 04", 8, {0, 0, 4, 0, 0, 0, 0, 0}},
    {u"%I %p", u"03 pm", -1, {}},
    {u"%I", u"00", -1, {}},
    // The number rule: digits stop at the count, at the bound or at a non-digit.
    {u"%H%M", u"1530", 4, {0, 30, 15, 0, 0, 0, 0, 0}},
    {u"%d", u"45", 1, {0, 0, 0, 4, 0, 0, 4, 3}},
    {u"%m", u"13", -1, {}},
    {u"%j", u"400", 2, {0, 0, 0, 0, 0, 0, 0, 39}},
    {u"%Y", u"12345", 4, {0, 0, 0, 0, 0, -666, 6, -1}},
    {u"%d", u"   7", 4, {0, 0, 0, 7, 0, 0, 0, 6}},
    {u"%d", u"\t7", -1, {}},
    {u"%M", u"60", 1, {0, 6, 0, 0, 0, 0, 0, 0}},
    {u"%S", u"61", 2, {61, 0, 0, 0, 0, 0, 0, 0}},
    // Day of the year to month and day.
    {u"%Y-%j", u"2012-032", 8, {0, 0, 0, 1, 1, 112, 3, 31}},
    {u"%Y-%j", u"2012-366", 8, {0, 0, 0, 31, 11, 112, 1, 365}},
    {u"%Y-%j", u"2011-366", -1, {}},
    {u"%Y-%m-%j", u"2012-05-032", 11, {0, 0, 0, 1, 4, 112, 2, 31}},
    // Nested formats.
    {u"%D", u"12/05/31", 8, {0, 0, 0, 31, 4, 112, 4, 151}},
    {u"%x", u"12/05/31", 8, {0, 0, 0, 31, 4, 112, 4, 151}},
    {u"%F", u"2012-12-25", 10, {0, 0, 0, 25, 11, 112, 2, 359}},
    {u"%T", u"10:20:30", 8, {30, 20, 10, 0, 0, 0, 0, 0}},
    {u"%X", u"10:20:30", 8, {30, 20, 10, 0, 0, 0, 0, 0}},
    {u"%R", u"10:20", 5, {0, 20, 10, 0, 0, 0, 0, 0}},
    {u"%r", u"03:04:05 PM", 11, {5, 4, 15, 0, 0, 0, 0, 0}},
    {u"%c", u"03:04:05 AM", 11, {5, 4, 3, 0, 0, 0, 0, 0}},
    {u"%Ec", u"03:04:05 AM", 11, {5, 4, 3, 0, 0, 0, 0, 0}},
    // E and O modifiers, weekday numbers, ignored numbers.
    {u"%EY", u"2012", 4, {0, 0, 0, 0, 0, 112, 6, -1}},
    {u"%Od.%Om.%Oy", u"25.12.12", 8, {0, 0, 0, 25, 11, 112, 2, 359}},
    {u"%u", u"7", 1, {0, 0, 0, 0, 0, 0, 0, 0}},
    {u"%w", u"6", 1, {0, 0, 0, 0, 0, 0, 6, 0}},
    {u"%w", u"7", -1, {}},
    {u"%g|%G|%U|%V|%W", u"12|20124|53|1|0", 15, {0, 0, 0, 0, 0, 0, 0, 0}},
    {u"%U", u"54", -1, {}},
    {u"%G", u"x", -1, {}},
    // White space, literals and the percent sign.
    {u"%d %m", u"2512", 4, {0, 0, 0, 25, 11, 0, 2, 358}},
    {u"%d\t%m", u"25 \r\n 12", 8, {0, 0, 0, 25, 11, 0, 2, 358}},
    {u"%d%n%m%t.", u"25\v12\f.", 7, {0, 0, 0, 25, 11, 0, 2, 358}},
    {u"%H%%", u"12%", 3, {0, 0, 12, 0, 0, 0, 0, 0}},
    {u"%H%%", u"12", -1, {}},
    {u"%Z%H", u"07", 2, {0, 0, 7, 0, 0, 0, 0, 0}},
    {u"", u"anything", 0, {0, 0, 0, 0, 0, 0, 0, 0}},
};

TEST(DateParser, Table) {
    for (const ParseCase& c : kCases) {
        std::tm tm;
        const char16_t* end = ParseZeroed(c.format, c.text, &tm);
        const std::string where = CString(c.format).ToUtf8() + " on '" + CString(c.text).ToUtf8() + "'";
        // A failing row checks the null result alone. Directives before the mismatch may already
        // have written to tm, so its content says nothing here.
        if (c.consumed < 0) {
            EXPECT_EQ(end, nullptr) << where;
            continue;
        }
        // This must be an ASSERT, because the next check subtracts pointers and a null end would
        // make that meaningless. It also ends the test, so later rows are not tried.
        ASSERT_NE(end, nullptr) << where;
        EXPECT_EQ(end - c.text, c.consumed) << where;
        EXPECT_EQ(FieldsOf(tm), c.expected) << where;
    }
}

// Every format is tried on every text, 17 times 7 pairs, so a refusal cannot be mistaken for a
// text that merely failed to match. In "%d%" the %d accepts "5" and the lone percent sign at the
// end still fails the parse.
TEST(DateParser, RefusedDirectives) {
    // The flag characters of the picture translation, and letters the parser does not know.
    const char16_t* const formats[] = {u"%#d", u"%-d", u"%_d", u"%0d", u"%^a", u"%l", u"%z", u"%P", u"%q",
                                       u"%EH", u"%Ed", u"%Oj", u"%OY", u"%E", u"%O", u"%", u"%d%"};
    // Several texts would match if a flag or modifier were simply skipped: "5" and "05" would
    // satisfy a plain %d, and "PM" a plain %p.
    const char16_t* const texts[] = {u"", u"5", u"05", u"12 Mon", u"%", u"PM", u"+0100"};
    for (const char16_t* f : formats) {
        for (const char16_t* t : texts) {
            std::tm tm;
            EXPECT_EQ(ParseZeroed(f, t, &tm), nullptr) << CString(f).ToUtf8() << " on " << CString(t).ToUtf8();
        }
    }
}

TEST(DateParser, LocaleStatusOneRefusesNames) {
    std::tm tm;
    EXPECT_EQ(ParseZeroed(u"%b", u"Dec", &tm, kDateLocaleLoc), nullptr);
    EXPECT_EQ(ParseZeroed(u"%A", u"Monday", &tm, kDateLocaleLoc), nullptr);
    // Numbers are unaffected.
    EXPECT_NE(ParseZeroed(u"%d/%m", u"25/12", &tm, kDateLocaleLoc), nullptr);
    // The direct call lets the test see the status change: a name matched while the status is 0
    // leaves it at kDateLocaleRaw.
    int status = 0;
    // ParseDateText is called here without ParseZeroed, so the 25 December left by the previous
    // parse has to be cleared by hand.
    tm = std::tm{};
    const char16_t* text = u"Dec";
    EXPECT_EQ(ParseDateText(text, u"%b", &tm, &status), text + 3);
    EXPECT_EQ(status, kDateLocaleRaw);
}

// The day and the month are stored as they are read, then the "-" of the format meets the second
// "/" and the parse returns null. A null result thus does not mean that tm is unchanged.
TEST(DateParser, FieldsWrittenBeforeAMismatchStay) {
    std::tm tm;
    EXPECT_EQ(ParseZeroed(u"%d/%m-%Y", u"25/12/2012", &tm), nullptr);
    EXPECT_EQ(tm.tm_mday, 25);
    EXPECT_EQ(tm.tm_mon, 11);
}

// The expected fields come from LocalTime64 and not from constants, so the test holds in whatever
// time zone the machine uses. The largest value is the last one accepted; the next test starts one
// second later.
TEST(DateParser, SecondsSince1970AreLocalTime) {
    const int64_t values[] = {0, 86399, 1356447600, 32535215999LL};
    for (int64_t v : values) {
        LocalTimeFields f;
        ASSERT_TRUE(LocalTime64(v, &f));
        // The string needs a name because end points into it. The added " rest" shows that %s
        // stops at the first non-digit.
        const std::u16string text = CString::FromUtf8(std::to_string(v)).str() + u" rest";
        std::tm tm;
        const char16_t* end = ParseZeroed(u"%s", text.c_str(), &tm);
        ASSERT_NE(end, nullptr) << v;
        // Subtracts the five characters of " rest".
        EXPECT_EQ(end - text.c_str(), static_cast<std::ptrdiff_t>(text.size()) - 5);
        // LocalTimeFields counts months from 1 and holds the full year, so both are shifted to the
        // std::tm scale.
        EXPECT_EQ(FieldsOf(tm), (Fields{f.second, f.minute, f.hour, f.day, f.month - 1, f.year - 1900, f.weekDay,
                                        f.yearDay}))
            << v;
    }
}

// The very long number must fail and not wrap round to a valid time. A sign or a leading space is
// refused too, whereas %d accepts "   7".
TEST(DateParser, SecondsOutsideTheLocalTimeRangeFail) {
    const char16_t* const texts[] = {u"32535216000", u"99999999999999999999999999999999", u"-1", u" 5", u"x"};
    for (const char16_t* t : texts) {
        std::tm tm;
        EXPECT_EQ(ParseZeroed(u"%s", t, &tm), nullptr) << CString(t).ToUtf8();
    }
}

// Months count from 0. The rows 28 February and 1 March 1900 have adjacent weekdays, 3 and 4,
// because 1900 has no leap day, while 29 February 2000 exists. Day 0 of January 2068 yields the
// weekday of the day before the 1st.
TEST(DateParser, DayOfTheWeek) {
    struct Case {
        int year, mon, mday, wday;
    };
    const Case cases[] = {
        {1970, 0, 1, 4},  {2012, 11, 25, 2}, {2000, 1, 29, 2}, {1900, 1, 28, 3}, {1900, 2, 1, 4},
        {1600, 2, 1, 3},  {2100, 2, 1, 1},   {100, 0, 1, 5},   {9999, 11, 31, 5}, {1, 0, 1, 1},
        {2068, 0, 0, 6},  {2024, 1, 29, 4},
    };
    for (const Case& c : cases) {
        std::tm tm{};
        // Years before 1900 become negative, down to -1899 for year 1, so the calculation has to
        // cope with a negative tm_year.
        tm.tm_year = c.year - 1900;
        tm.tm_mon = c.mon;
        tm.tm_mday = c.mday;
        DayOfTheWeek(&tm);
        EXPECT_EQ(tm.tm_wday, c.wday) << c.year << "-" << c.mon + 1 << "-" << c.mday;
    }
    // Month 12 lies past the range 0 to 11. The weekday is preset to 9, which no calculation can
    // yield, so finding 9 afterwards proves that nothing was written.
    std::tm bad{};
    bad.tm_mon = 12;
    bad.tm_wday = 9;
    DayOfTheWeek(&bad);
    EXPECT_EQ(bad.tm_wday, 9);
}

} // namespace
