// Tests of the automation date conversions: fields, pictures, text out and text in.
#include "platform/OleDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Clock.h"
#include "tests/support/FixedClock.h"

namespace {

// Checks the conversions between automation dates, calendar fields and text in both directions,
// mostly from tables of inputs and expected results. Serial builds such a date from a day count
// and a time of day; the time moves away from zero, so day -1 at 6:00 is -1.25. HasFields turns a
// date back into fields, and CheckParses uses it to judge parsed texts. The parsing tests run on a
// fixture with a fixed clock, since texts without a year take the current one. Tests that switch
// the process user locale must set 0x409 again before they end.
double Serial(double days, int h = 0, int m = 0, int s = 0) {
    double t = (h * 3600 + m * 60 + s) / 86400.0;
    return days >= 0 ? days + t : days - t;
}

// Calendar fields as plain ints, used for expected values and as input. In the parse tables a year
// of 0 marks a text that must fail, which cannot clash with a real result because the date range
// starts at year 100.
struct Ymd {
    int y, mo, d, h, mi, s;
};

::testing::AssertionResult HasFields(double date, const Ymd& e) {
    // Filled by the conversion below and read only if that succeeds. Milliseconds are not compared
    // here.
    SYSTEMTIME st;
    if (!VariantTimeToSystemTime(date, &st)) return ::testing::AssertionFailure() << date << " refused";
    Ymd got{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
    if (got.y == e.y && got.mo == e.mo && got.d == e.d && got.h == e.h && got.mi == e.mi && got.s == e.s)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << date << " gives " << got.y << "-" << got.mo << "-" << got.d << " "
                                         << got.h << ":" << got.mi << ":" << got.s;
}

TEST(OleDate, DateToFields) {
    struct Case {
        double date;
        Ymd fields;
        int dayOfWeek; // 0 Sunday
        // Counted from 1: 1 January gives 1, and 31 December of the leap year 2024 gives 366.
        int dayOfYear;
    };
    // The whole part picks the day and the size of the fraction is the time, counted forward even
    // for negative dates: -1.25 is 29 December 1899 at 6:00. Hence -0.5 and 0.5 are the same noon.
    // Rounding can carry into the day: day -1 plus 86399.7 seconds rounds to 86400 and becomes 30
    // December at midnight.
    const Case cases[] = {
        {0.0, {1899, 12, 30, 0, 0, 0}, 6, 364},
        {46381.0, {2026, 12, 25, 0, 0, 0}, 5, 359},
        {Serial(46381, 15, 4, 5), {2026, 12, 25, 15, 4, 5}, 5, 359},
        {-1.25, {1899, 12, 29, 6, 0, 0}, 5, 363},
        {-0.5, {1899, 12, 30, 12, 0, 0}, 6, 364},
        {0.5, {1899, 12, 30, 12, 0, 0}, 6, 364},
        {-36386.5, {1800, 5, 17, 12, 0, 0}, 6, 137},
        {2.0, {1900, 1, 1, 0, 0, 0}, 1, 1},
        {45657.0, {2024, 12, 31, 0, 0, 0}, 2, 366},
        {kOleDateMin, {100, 1, 1, 0, 0, 0}, 5, 1},
        {-657434.5, {100, 1, 1, 12, 0, 0}, 5, 1},
        {Serial(kOleDateMax, 23, 59, 59), {9999, 12, 31, 23, 59, 59}, 5, 365},
        // To the nearest second, carrying into the next day.
        {46381.0 + 86399.6 / 86400.0, {2026, 12, 26, 0, 0, 0}, 6, 360},
        {46381.0 + 86399.4 / 86400.0, {2026, 12, 25, 23, 59, 59}, 5, 359},
        {-1.0 - 86399.7 / 86400.0, {1899, 12, 30, 0, 0, 0}, 6, 364},
        {46381.0 + 0.4 / 86400.0, {2026, 12, 25, 0, 0, 0}, 5, 359},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(HasFields(c.date, c.fields));
        UDATE u;
        // The second route to the fields, which adds the day of the year. It is fatal on failure
        // because the lines after it read u.
        ASSERT_TRUE(VarUdateFromDate(c.date, 0, &u)) << c.date;
        EXPECT_EQ(u.st.wDayOfWeek, c.dayOfWeek) << c.date;
        EXPECT_EQ(u.wDayOfYear, c.dayOfYear) << c.date;
        // The time is rounded to whole seconds, so a fraction such as 86399.4 seconds leaves no
        // milliseconds behind.
        EXPECT_EQ(u.st.wMilliseconds, 0) << c.date;
    }
}

TEST(OleDate, DateOutOfRangeIsRefused) {
    // The lower limit applies to the day, not to the raw number. -657434.5 is noon on the first
    // valid day and is accepted elsewhere although it lies below kOleDateMin, while -657435.5 is
    // noon on the day before and must fail.
    const double bad[] = {kOleDateMin - 1.0,
                          -657435.5,
                          kOleDateMax + 1.0,
                          kOleDateMax + 86399.6 / 86400.0, // rounds into the year 10000
                          1e300,
                          -1e300,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    // The three entry points must agree on the range. NaN belongs in the list because it compares
    // false with both limits, so a test written as "below minimum or above maximum" would let it
    // through.
    for (double d : bad) {
        SYSTEMTIME st;
        UDATE u;
        EXPECT_FALSE(VariantTimeToSystemTime(d, &st)) << d;
        EXPECT_FALSE(VarUdateFromDate(d, 0, &u)) << d;
        CString s;
        EXPECT_FALSE(VarBstrFromDate(d, 0x409, 0, &s)) << d;
    }
}

TEST(OleDate, FieldsToDate) {
    struct Case {
        Ymd in;
        bool ok;
        double date;
    };
    // Years 0 to 99 are windowed: 29 becomes 2029 and 30 becomes 1930, so 100 is the first year
    // taken literally. Days 0 to 31 are accepted in any month and carried: 31 February 2026 is
    // three days after the 28th (46081), hence 46084. Day 32 is refused, and the range check
    // applies after the carry, which is why day 0 of January 100 fails.
    const Case cases[] = {
        {{2026, 12, 25, 15, 4, 5}, true, Serial(46381, 15, 4, 5)},
        {{29, 1, 1, 0, 0, 0}, true, 47119},   // 2029
        {{30, 1, 1, 0, 0, 0}, true, 10959},   // 1930
        {{0, 1, 1, 0, 0, 0}, true, 36526},    // 2000
        {{99, 12, 31, 0, 0, 0}, true, 36525}, // 1999
        {{2026, 3, 0, 0, 0, 0}, true, 46081}, // day 0: 28 February
        {{2026, 1, 0, 0, 0, 0}, true, 46022}, // day 0 of January: 31 December 2025
        {{2026, 2, 31, 0, 0, 0}, true, 46084}, // 3 March
        {{2024, 2, 31, 0, 0, 0}, true, 45353}, // leap year: 2 March
        {{2026, 4, 31, 0, 0, 0}, true, 46143}, // 1 May
        {{1899, 12, 29, 6, 0, 0}, true, -1.25},
        {{1800, 5, 17, 12, 0, 0}, true, -36386.5},
        {{100, 1, 1, 0, 0, 0}, true, kOleDateMin},
        {{9999, 12, 31, 23, 59, 59}, true, Serial(kOleDateMax, 23, 59, 59)},
        {{2026, 12, 32, 0, 0, 0}, false, 0},
        {{2026, 13, 1, 0, 0, 0}, false, 0},
        {{2026, 0, 1, 0, 0, 0}, false, 0},
        {{10000, 1, 1, 0, 0, 0}, false, 0},
        {{2026, 1, 1, 24, 0, 0}, false, 0},
        {{2026, 1, 1, 0, 60, 0}, false, 0},
        {{2026, 1, 1, 0, 0, 60}, false, 0},
        {{100, 1, 0, 0, 0, 0}, false, 0}, // 31 December 99 is before the range
    };
    for (const Case& c : cases) {
        SYSTEMTIME st;
        // The casts keep the values intact: the table holds no negative number, and 10000 fits in
        // a WORD, so the function really sees the year it must refuse.
        st.wYear = static_cast<WORD>(c.in.y);
        st.wMonth = static_cast<WORD>(c.in.mo);
        st.wDay = static_cast<WORD>(c.in.d);
        st.wHour = static_cast<WORD>(c.in.h);
        st.wMinute = static_cast<WORD>(c.in.mi);
        st.wSecond = static_cast<WORD>(c.in.s);
        // If these were rounded in, 15:04:05 would come out as 15:04:06.
        st.wMilliseconds = 999; // ignored
        // A marker value: a refused conversion must leave the output as it was.
        double d = 12345.0;
        EXPECT_EQ(SystemTimeToVariantTime(st, &d), c.ok) << c.in.y << "-" << c.in.mo << "-" << c.in.d;
        // Allows a few units in the last place, since the fraction of a day is seldom exact in
        // binary.
        if (c.ok) EXPECT_DOUBLE_EQ(d, c.date) << c.in.y << "-" << c.in.mo << "-" << c.in.d;
        else EXPECT_EQ(d, 12345.0);
    }
}

TEST(OleDate, FieldsRoundTripAcrossTheRange) {
    // A stride of 997 days covers the whole range quickly while varying the month, the day and the
    // leap years it meets.
    for (int64_t day = static_cast<int64_t>(kOleDateMin); day <= static_cast<int64_t>(kOleDateMax);
         day += 997) {
        // Derives a different time for each day. % keeps the sign of a negative day, so 86400 is
        // added and the remainder taken again. Day -657434 gives -15046, then 71354, which is
        // 19:49:14. The product needs 64 bits: here it is about -5.2 billion.
        int secs = static_cast<int>((day * 7919) % 86400 + 86400) % 86400;
        double date = Serial(static_cast<double>(day), secs / 3600, secs / 60 % 60, secs % 60);
        SYSTEMTIME st;
        ASSERT_TRUE(VariantTimeToSystemTime(date, &st)) << date;
        double back = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(st, &back)) << date;
        // Exact equality, not a tolerance: going to fields and back must reproduce the same
        // double. Being fatal, it stops at the first bad day instead of reporting thousands.
        ASSERT_EQ(back, date) << day;
    }
}

TEST(OleDate, LinearValue) {
    // The linear value is day plus time on an even scale, so it equals the date for positive
    // values. For -1.25 it is -1 + 0.25 = -0.75.
    EXPECT_EQ(OleDateToLinear(46381.25), 46381.25);
    EXPECT_EQ(OleDateToLinear(-1.25), -0.75);
    EXPECT_EQ(OleDateToLinear(-0.5), 0.5);
    EXPECT_EQ(OleDateToLinear(-2.0), -2.0);
    // -1.25 is 6:00 and -1.75 is 18:00 on the same day. The raw numbers sort the wrong way round,
    // but the linear ones, -0.75 and -0.25, sort by time. Comparisons or differences of dates
    // before day 0 need this form.
    EXPECT_LT(OleDateToLinear(-1.25), OleDateToLinear(-1.75));
}

// ---- Date to text ----

TEST(OleDate, TextOfDates) {
    const double christmas = Serial(46381, 15, 4, 5);
    const double morning = Serial(46027, 9, 5, 3); // 5 January 2026
    struct Case {
        double date;
        LCID lcid;
        DWORD flags;
        const char16_t* text;
    };
    // Without flags, a zero part is left out: 46381.0 prints the date alone and 0.5 the time
    // alone. With both parts zero the time is printed, so 0.0 gives midnight and not an empty
    // text. The VAR_ flags pick one part even when both are present. The separators and leading
    // zeros follow the locale's own patterns.
    const Case cases[] = {
        {christmas, 0x409, 0, u"12/25/2026 3:04:05 PM"},
        {46381.0, 0x409, 0, u"12/25/2026"},
        {0.5, 0x409, 0, u"12:00:00 PM"},
        {0.0, 0x409, 0, u"12:00:00 AM"},
        {morning, 0x409, 0, u"1/5/2026 9:05:03 AM"},
        {Serial(46027, 0, 30, 0), 0x409, 0, u"1/5/2026 12:30:00 AM"},
        {-1.25, 0x409, 0, u"12/29/1899 6:00:00 AM"},
        {kOleDateMin, 0x409, 0, u"1/1/0100"},
        {christmas, 0x409, VAR_DATEVALUEONLY, u"12/25/2026"},
        {christmas, 0x409, VAR_TIMEVALUEONLY, u"3:04:05 PM"},
        {christmas, 0x809, 0, u"25/12/2026 15:04:05"},
        {morning, 0x809, 0, u"05/01/2026 09:05:03"},
        {0.25, 0x809, 0, u"06:00:00"},
        {christmas, 0x40C, 0, u"25/12/2026 15:04:05"},
        {christmas, 0xC0C, 0, u"2026-12-25 15:04:05"},
        {christmas, 0x407, 0, u"25.12.2026 15:04:05"},
        {morning, 0x407, 0, u"05.01.2026 09:05:03"},
        {morning, 0xC0A, 0, u"05/01/2026 9:05:03"},
        {morning, 0x413, 0, u"5-1-2026 9:05:03"},
        {morning, 0x40B, 0, u"5.1.2026 9:05:03"},
        {christmas, 0x411, 0, u"2026/12/25 15:04:05"},
        {morning, 0x411, 0, u"2026/01/05 9:05:03"},
        {morning, 0x804, 0, u"2026/1/5 9:05:03"},
        // LCID 0 and unknown locales use the user's default locale.
        {christmas, 0, 0, u"12/25/2026 3:04:05 PM"},
        {christmas, 0x1234, 0, u"12/25/2026 3:04:05 PM"},
        {christmas, LOCALE_USER_DEFAULT, 0, u"12/25/2026 3:04:05 PM"},
    };
    for (const Case& c : cases) {
        // Old content, which the function must replace and not append to.
        CString s = u"old";
        ASSERT_TRUE(VarBstrFromDate(c.date, c.lcid, c.flags, &s)) << c.date;
        EXPECT_EQ(s, c.text) << std::hex << c.lcid << " " << s.ToUtf8();
    }
}

TEST(OleDate, TextFollowsTheUserLocale) {
    // Both LCID 0 and an unknown LCID must follow this change, so the fallback is looked up at the
    // time of the call.
    SetUserDefaultLCID(0x407);
    CString s;
    EXPECT_TRUE(VarBstrFromDate(46381.5, 0, 0, &s));
    EXPECT_EQ(s, u"25.12.2026 12:00:00");
    EXPECT_TRUE(VarBstrFromDate(46381.5, 0x1234, 0, &s));
    EXPECT_EQ(s, u"25.12.2026 12:00:00");
    // Process-wide, so tests that run later would otherwise format and parse as 0x407.
    SetUserDefaultLCID(0x409);
}

TEST(OleDate, PictureTokens) {
    SYSTEMTIME st;
    // Chosen so that most fields have one digit, which makes "d" and "dd" differ, and so that hour
    // 21 separates "h" from "H".
    ASSERT_TRUE(VariantTimeToSystemTime(Serial(46027, 21, 5, 3), &st)); // Monday 5 January 2026
    struct Case {
        LCID lcid;
        const char16_t* picture;
        const char16_t* text;
    };
    // Quoted text is copied as it stands, even letters that are tokens elsewhere. A doubled quote
    // gives one quote, both inside quoted text ('o''clock') and on its own. In a locale without
    // AM/PM texts "tt" expands to nothing, so "[tt]HH" becomes "[]21".
    const Case cases[] = {
        {0x409, u"d dd ddd dddd", u"5 05 Mon Monday"},
        {0x409, u"M MM MMM MMMM", u"1 01 Jan January"},
        {0x409, u"y yy yyyy", u"26 26 2026"},
        {0x409, u"h hh H HH m mm s ss t tt", u"9 09 21 21 5 05 3 03 P PM"},
        {0x409, u"'day' d 'o''clock' ''", u"day 5 o'clock '"},
        {0x409, u"'dd MM' dd", u"dd MM 05"},
        {0x40C, u"dddd d MMMM yyyy", u"lundi 5 janvier 2026"},
        {0x407, u"ddd, d. MMM yyyy", u"Mo, 5. Jan 2026"},
        {0x411, u"tt h:mm", u"\u5348\u5f8c 9:05"},
        {0x40C, u"[tt]HH", u"[]21"},
    };
    for (const Case& c : cases) {
        CString s;
        // The function appends, so each case starts with a fresh string. The lookup result is
        // dereferenced unchecked, so a case may use only locales that are in the table.
        AppendLocalePicture(&s, c.picture, st, *FindLocale(c.lcid));
        EXPECT_EQ(s, c.text) << s.ToUtf8();
    }
    // Fields out of their ranges never index past the names.
    SYSTEMTIME odd;
    // No thirteenth month exists, so the month token yields nothing. Weekday 9 is reduced to 9 - 7
    // = 2, which is Tuesday counted from Sunday as 0.
    odd.wMonth = 13;
    odd.wDayOfWeek = 9;
    CString s;
    AppendLocalePicture(&s, u"MMMM|dddd", odd, *FindLocale(0x409));
    EXPECT_EQ(s, u"|Tuesday");
}

TEST(OleDate, TextDateTextRoundTrip) {
    const LCID lcids[] = {0x409, 0x809, 0x40C, 0xC0C, 0x407, 0x410, 0xC0A, 0x40A, 0x413, 0x816,
                          0x416, 0x41D, 0x406, 0x414, 0x40B, 0x415, 0x419, 0x411, 0x804};
    // Covers both parts, a date at midnight that prints without a time, the last second of a day
    // in the first year of the two-digit window, and a time alone that prints without a date.
    const double dates[] = {Serial(46381, 15, 4, 5), Serial(46027, 9, 5, 3), 36526.0, Serial(10959, 23, 59, 59),
                            Serial(0, 7, 8, 9)};
    for (LCID lcid : lcids) {
        for (double d : dates) {
            CString s;
            ASSERT_TRUE(VarBstrFromDate(d, lcid, 0, &s));
            // None of the dates above is -1, so a value left unwritten cannot pass the comparison.
            double back = -1;
            ASSERT_TRUE(VarDateFromStr(s, lcid, 0, &back)) << std::hex << lcid << " " << s.ToUtf8();
            EXPECT_EQ(back, d) << std::hex << lcid << " " << s.ToUtf8();
        }
    }
}

// ---- Text to date ----

class OleDateParse : public ::testing::Test {
protected:
    // Mid-June 2026 at noon UTC: 2026 in every time zone.
    FixedClock m_clock{1781524800};
};

// One text to parse in a given locale, with the fields it must produce.
struct ParseCase {
    LCID lcid;
    const char16_t* text;
    Ymd fields; // year 0: must fail
};

// Runs a table through VarDateFromStr. The fatal check inside leaves just this function, so the
// remaining cases are skipped but the calling test goes on, including any step that restores the
// user locale.
void CheckParses(const ParseCase* cases, size_t count, DWORD flags = 0) {
    for (size_t i = 0; i < count; ++i) {
        const ParseCase& c = cases[i];
        // A marker that shows whether a failed parse wrote to the output.
        double d = 777.0;
        bool ok = VarDateFromStr(c.text, c.lcid, flags, &d);
        if (c.fields.y == 0) {
            EXPECT_FALSE(ok) << std::hex << c.lcid << " '" << CString(c.text).ToUtf8() << "' gave " << d;
            EXPECT_EQ(d, 777.0);
        } else {
            ASSERT_TRUE(ok) << std::hex << c.lcid << " '" << CString(c.text).ToUtf8() << "'";
            EXPECT_TRUE(HasFields(d, c.fields)) << std::hex << c.lcid << " '" << CString(c.text).ToUtf8() << "'";
        }
    }
}

// Midnight, so it matches texts that give no time.
const Ymd kXmas{2026, 12, 25, 0, 0, 0};
const Ymd kFail{0, 0, 0, 0, 0, 0};

TEST_F(OleDateParse, UnitedStates) {
    // Slash dates read month first, and the first two numbers are swapped when that is impossible:
    // 25/12/2026 works, 13/13/2026 does not. A four-digit number in front means year, month, day.
    // "3 PM" shows that a marker turns a lone number into an hour, while a marker without any time
    // fails. Days are checked against the real month, so 2/30/2026 fails here although
    // SystemTimeToVariantTime would carry such a day into March.
    const ParseCase cases[] = {
        {0x409, u"12/25/2026", kXmas},
        {0x409, u"12/25/2026 3:04:05 PM", {2026, 12, 25, 15, 4, 5}},
        {0x409, u"  12/25/2026 15:04  ", {2026, 12, 25, 15, 4, 0}},
        {0x409, u"\t12/25/2026\n", kXmas},
        {0x409, u"12-25-2026", kXmas},
        {0x409, u"12 / 25 / 2026", kXmas},
        {0x409, u"25/12/2026", kXmas}, // cannot be month 25: swapped
        {0x409, u"12/25/26", kXmas},
        {0x409, u"1/2/29", {2029, 1, 2, 0, 0, 0}},
        {0x409, u"1/2/30", {1930, 1, 2, 0, 0, 0}},
        {0x409, u"1/2/00", {2000, 1, 2, 0, 0, 0}},
        {0x409, u"1/2/99", {1999, 1, 2, 0, 0, 0}},
        {0x409, u"2/29/2024", {2024, 2, 29, 0, 0, 0}},
        {0x409, u"2026-12-25", kXmas},
        {0x409, u"2026/12/25", kXmas},
        {0x409, u"2026-12-25 08:30:00", {2026, 12, 25, 8, 30, 0}},
        {0x409, u"12/25", kXmas}, // the current year
        {0x409, u"25/12", kXmas},
        {0x409, u"1/2", {2026, 1, 2, 0, 0, 0}},
        {0x409, u"December 25, 2026", kXmas},
        {0x409, u"Dec 25 2026", kXmas},
        {0x409, u"Dec. 25, 2026", kXmas},
        {0x409, u"25 december 2026", kXmas},
        {0x409, u"25-DEC-26", kXmas},
        {0x409, u"2026 Dec 25", kXmas},
        {0x409, u"Friday, December 25, 2026", kXmas},
        {0x409, u"Dec 25", kXmas},
        {0x409, u"Dec 2026", {2026, 12, 1, 0, 0, 0}},
        {0x409, u"3:04 PM", {1899, 12, 30, 15, 4, 0}},
        {0x409, u"3:04:05", {1899, 12, 30, 3, 4, 5}},
        {0x409, u"12:00 AM", {1899, 12, 30, 0, 0, 0}},
        {0x409, u"12:30 PM", {1899, 12, 30, 12, 30, 0}},
        {0x409, u"12:30 am", {1899, 12, 30, 0, 30, 0}},
        {0x409, u"13:00 PM", {1899, 12, 30, 13, 0, 0}}, // PM ignored above 12
        {0x409, u"15:00 AM", {1899, 12, 30, 15, 0, 0}},
        {0x409, u"3 PM", {1899, 12, 30, 15, 0, 0}},
        {0x409, u"3PM 12/25/2026", {2026, 12, 25, 15, 0, 0}},
        {0x409, u"1.30", {1899, 12, 30, 1, 30, 0}}, // '.' separates time here
        {0x409, u"12/25/2026 3.04.05", {2026, 12, 25, 3, 4, 5}},
        {0x409, u"PM 3:04 12/25/2026", {2026, 12, 25, 15, 4, 0}},
        {0x409, u"", kFail},
        {0x409, u"   ", kFail},
        {0x409, u"abc", kFail},
        {0x409, u"12/25/2026 junk", kFail},
        {0x409, u"12/25/2026x", kFail},
        {0x409, u"12:00:00.5", kFail}, // fractional seconds
        {0x409, u"12/25/2026 12:00:00.5", kFail},
        {0x409, u"12.25.2026", kFail},
        {0x409, u"13/13/2026", kFail},
        {0x409, u"2/30/2026", kFail},
        {0x409, u"2/29/2026", kFail},
        {0x409, u"0/12/2026", kFail},
        {0x409, u"12/25/2026/1", kFail},
        {0x409, u"12//25/2026", kFail},
        {0x409, u"/12/25/2026", kFail},
        {0x409, u"12/25/", kFail},
        {0x409, u"25", kFail},
        {0x409, u"2026", kFail},
        {0x409, u"12/2026", kFail},
        {0x409, u"3:", kFail},
        {0x409, u":30", kFail},
        {0x409, u"25:00", kFail},
        {0x409, u"12:60", kFail},
        {0x409, u"12:00:60", kFail},
        {0x409, u"1:2:3:4", kFail},
        {0x409, u"12/25/20261", kFail},
        {0x409, u"123/25/2026", kFail},
        {0x409, u"PM", kFail},
        {0x409, u"12/25/2026 PM", kFail},
        {0x409, u"3:04 PM PM", kFail},
        {0x409, u"3:04 4:05", kFail},
        {0x409, u"Dec", kFail},
        {0x409, u"Dec Jan 2026", kFail},
        {0x409, u"Dec 25 2026 1", kFail},
        {0x409, u"Dec 32 2026", kFail},
        {0x409, u"Decem 25 2026", kFail},
        {0x409, u"+12/25/2026", kFail},
        {0x409, u"12/25 3:04 2026", kFail},
        {0x409, u"12/25/2026 3:04 1", kFail},
        {0x409, u"12,25,2026,", kFail},
        {0x409, u"1/1/0099", kFail}, // before the range
        {0x409, u"2026-12-25T10:00", kFail},
    };
    CheckParses(cases, std::size(cases));
}

TEST_F(OleDateParse, DayFirstLocales) {
    const ParseCase cases[] = {
        {0x809, u"25/12/2026", kXmas},
        {0x809, u"05/06/2026", {2026, 6, 5, 0, 0, 0}},
        {0x809, u"12/25/2026", kXmas}, // swapped
        {0x809, u"25/12/2026 15:04:05", {2026, 12, 25, 15, 4, 5}},
        {0x809, u"25/12/2026 3:04 pm", {2026, 12, 25, 15, 4, 0}},
        {0x809, u"25 December 2026", kXmas},
        {0x809, u"25/12", kXmas},
        {0x809, u"1/2", {2026, 2, 1, 0, 0, 0}},
        {0x809, u"2026-12-25", kXmas},
        {0x809, u"25.12.2026", kFail},
        {0x809, u"12/08/2015", {2015, 8, 12, 0, 0, 0}}, // the script date literals' locale
        {0x809, u"01/02/2015", {2015, 2, 1, 0, 0, 0}},
        {0x809, u"03/04/2015", {2015, 4, 3, 0, 0, 0}},
        {0x40C, u"25/12/2026", kXmas},
        {0x40C, u"25/12/2026 15:04", {2026, 12, 25, 15, 4, 0}},
        {0x40C, u"25 d\u00e9cembre 2026", kXmas},
        {0x40C, u"25 D\u00c9CEMBRE 2026", kXmas},
        {0x40C, u"25 d\u00e9c. 2026", kXmas},
        {0x40C, u"1 janv 2026", {2026, 1, 1, 0, 0, 0}},
        {0x40C, u"vendredi 25 d\u00e9cembre 2026", kXmas},
        {0x40C, u"25 December 2026", kXmas}, // English names everywhere
        {0x40C, u"25 d\u00e9cembr 2026", kFail},
        {0x407, u"25.12.2026", kXmas},
        {0x407, u"25.12.26", kXmas},
        {0x407, u"5.1.2026 9:05:03", {2026, 1, 5, 9, 5, 3}},
        {0x407, u"1. M\u00e4rz 2026", {2026, 3, 1, 0, 0, 0}},
        {0x407, u"1 M\u00c4RZ 2026", {2026, 3, 1, 0, 0, 0}},
        {0x407, u"25.12", kXmas},
        {0x407, u"25/12/2026", kXmas},
        {0x407, u"2026-12-25", kXmas},
        {0x407, u"25.12.", kFail},
        {0x407, u"15.30", kFail}, // '.' is the date separator: no 30th month
        {0x407, u"12:00:00.5", kFail},
        {0x413, u"25-12-2026", kXmas},
        {0x413, u"25-12-2026 9:05", {2026, 12, 25, 9, 5, 0}},
        {0x413, u"25 dec 2026", kXmas},
        {0x413, u"1 mrt 2026", {2026, 3, 1, 0, 0, 0}},
        {0x419, u"25.12.2026", kXmas},
        {0x419, u"25 \u0434\u0435\u043a 2026", kXmas},
        {0x419, u"25 \u0414\u0415\u041a\u0410\u0411\u0420\u042c 2026", kXmas},
        {0x414, u"25.12.2026", kXmas},
        {0x40B, u"25.12.2026 15.04", kFail},
        {0x40B, u"25.12.2026 15:04", {2026, 12, 25, 15, 4, 0}},
        {0x816, u"25-12-2026", kXmas},
        {0x416, u"25/12/2026", kXmas},
        {0x416, u"25 de dezembro de 2026", kFail},
        {0xC0A, u"25/12/2026", kXmas},
        {0xC0A, u"25 diciembre 2026", kXmas},
        {0x410, u"25 dic 2026", kXmas},
    };
    CheckParses(cases, std::size(cases));
}

TEST_F(OleDateParse, YearFirstLocales) {
    const ParseCase cases[] = {
        {0x411, u"2026/12/25", kXmas},
        {0x411, u"2026/12/25 15:04:05", {2026, 12, 25, 15, 4, 5}},
        {0x411, u"26/12/25", kXmas},
        {0x411, u"2026/25/12", kXmas}, // swapped
        {0x411, u"12/25/2026", kXmas}, // a year last is read as month, day, year
        {0x411, u"12/25", kXmas},
        {0x411, u"2026/12/25 \u5348\u5f8c3:04", {2026, 12, 25, 15, 4, 0}},
        {0x411, u"\u5348\u524d 9:00", {1899, 12, 30, 9, 0, 0}},
        {0x411, u"12\u6708 25 2026", kXmas},
        {0x411, u"2026/13/13", kFail},
        {0x41D, u"2026-12-25", kXmas},
        {0x41D, u"26-12-25", kXmas},
        {0x41D, u"25 december 2026", kXmas},
        {0x41D, u"1 maj 2026", {2026, 5, 1, 0, 0, 0}},
        {0x415, u"2026-12-25", kXmas},
        {0x415, u"25 grudzie\u0144 2026", kXmas},
        {0x415, u"1 PA\u0179DZIERNIK 2026", {2026, 10, 1, 0, 0, 0}},
        {0x804, u"2026/12/25 \u4e0b\u5348 3:04", {2026, 12, 25, 15, 4, 0}},
        {0xC0C, u"2026-12-25 15:04", {2026, 12, 25, 15, 4, 0}},
    };
    CheckParses(cases, std::size(cases));
}

TEST_F(OleDateParse, LocaleZeroAndUnknownUseTheUserLocale) {
    const ParseCase cases[] = {
        {0, u"12/25/2026", kXmas},
        {0x1234, u"12/25/2026", kXmas},
        {LOCALE_USER_DEFAULT, u"5/6/2026", {2026, 5, 6, 0, 0, 0}},
    };
    CheckParses(cases, std::size(cases));
    // The same text changes meaning with the user locale: 5/6/2026 was 6 May above and is 5 June
    // from here on.
    SetUserDefaultLCID(0x809);
    const ParseCase british[] = {
        {0, u"5/6/2026", {2026, 6, 5, 0, 0, 0}},
        {LOCALE_USER_DEFAULT, u"5/6/2026", {2026, 6, 5, 0, 0, 0}},
    };
    CheckParses(british, std::size(british));
    // Puts back the setting that the other tests rely on.
    SetUserDefaultLCID(0x409);
}

TEST_F(OleDateParse, TwoNumbersTakeTheYearFromTheClock) {
    // Three times 365 days before 15 June 2026 is 16 June 2023, one day later in the month because
    // 2024 had a leap day. Staying in mid-year keeps the year the same in every time zone.
    SetFixedClock(1781524800 - 3LL * 365 * 86400); // mid-2023
    double d = 0;
    ASSERT_TRUE(VarDateFromStr(u"2/29", 0x409, 0, &d) == false); // 2023 has no 29 February
    ASSERT_TRUE(VarDateFromStr(u"12/25", 0x409, 0, &d));
    EXPECT_TRUE(HasFields(d, {2023, 12, 25, 0, 0, 0}));
    // A month name with a day takes its year from the clock too, not just a pair of numbers.
    ASSERT_TRUE(VarDateFromStr(u"Mar 3", 0x409, 0, &d));
    EXPECT_TRUE(HasFields(d, {2023, 3, 3, 0, 0, 0}));
}

TEST_F(OleDateParse, OnlyPartFlags) {
    double d = 0;
    // The flags cut the result after the whole text has been read: 18:00 is 0.75 of a day.
    ASSERT_TRUE(VarDateFromStr(u"12/25/2026 18:00", 0x409, VAR_DATEVALUEONLY, &d));
    EXPECT_EQ(d, 46381.0);
    ASSERT_TRUE(VarDateFromStr(u"12/25/2026 18:00", 0x409, VAR_TIMEVALUEONLY, &d));
    EXPECT_EQ(d, 0.75);
    // A text with no date is no error under this flag. The date part is simply day 0.
    ASSERT_TRUE(VarDateFromStr(u"3:04 PM", 0x409, VAR_DATEVALUEONLY, &d));
    EXPECT_EQ(d, 0.0);
    ASSERT_TRUE(VarDateFromStr(u"12/29/1899 6:00", 0x409, 0, &d));
    EXPECT_EQ(d, -1.25);
    ASSERT_TRUE(VarDateFromStr(u"12/29/1899 6:00", 0x409, VAR_DATEVALUEONLY, &d));
    EXPECT_EQ(d, -1.0);
    // The time part comes out positive although the full value is -1.25, because the fraction of a
    // negative date is a time counted forward.
    ASSERT_TRUE(VarDateFromStr(u"12/29/1899 6:00", 0x409, VAR_TIMEVALUEONLY, &d));
    EXPECT_EQ(d, 0.25);
    // Asking for one part does not relax the syntax.
    EXPECT_FALSE(VarDateFromStr(u"junk", 0x409, VAR_DATEVALUEONLY, &d));
}

TEST_F(OleDateParse, FailureKinds) {
    // Must still be 5 after the four failures below.
    double d = 5;
    EXPECT_EQ(ParseOleDate(u"nonsense", 0x409, 0, &d), DateParseResult::Mismatch);
    EXPECT_EQ(ParseOleDate(u"2/30/2026", 0x409, 0, &d), DateParseResult::Mismatch);
    // A well-formed date outside the range is told apart from a text that is no date. The number
    // of digits decides: "99" is windowed to 1999, but "099" and "0099" mean the year 99, which
    // lies before the range.
    EXPECT_EQ(ParseOleDate(u"1/1/0099", 0x409, 0, &d), DateParseResult::Overflow);
    EXPECT_EQ(ParseOleDate(u"1/1/099", 0x409, 0, &d), DateParseResult::Overflow);
    EXPECT_EQ(d, 5);
}

TEST_F(OleDateParse, HostileTextsFailCleanly) {
    CString longText;
    // Yields 200 numbers with separators, far more than a date has, so collecting them must stop
    // at a limit.
    for (int i = 0; i < 200; ++i) longText += u"1/";
    CString nul(u"12/25/2026");
    // Pushed into the underlying string because a literal would end at the null. What precedes it
    // is a valid date, so a parser that stopped there would wrongly succeed.
    nul.str().push_back(u'\0');
    nul += u"x";
    // The 500 nines would overflow any built-in integer if the digits were simply accumulated. The
    // last two texts are a surrogate pair and the code unit U+FFFF, neither of which is a digit,
    // separator or name.
    const CString texts[] = {longText, CString(u'9', 500), nul, CString(u"\xd800\xdc00"), CString(u"\uffff")};
    for (const CString& t : texts) {
        double d = 0;
        EXPECT_FALSE(VarDateFromStr(t, 0x409, 0, &d));
    }
}

} // namespace
