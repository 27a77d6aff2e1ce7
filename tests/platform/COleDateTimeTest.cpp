// Tests of COleDateTime: building, parts, status, text, clock and ordering.
#include "platform/COleDateTime.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "tests/support/FixedClock.h"

namespace {

TEST(COleDateTime, PartsOfADate) {
    COleDateTime d(2026, 12, 25, 15, 4, 5);
    ASSERT_EQ(d.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(d.GetYear(), 2026);
    EXPECT_EQ(d.GetMonth(), 12);
    EXPECT_EQ(d.GetDay(), 25);
    EXPECT_EQ(d.GetHour(), 15);
    EXPECT_EQ(d.GetMinute(), 4);
    EXPECT_EQ(d.GetSecond(), 5);
    EXPECT_EQ(d.GetDayOfWeek(), 6); // Friday
    EXPECT_EQ(d.GetDayOfYear(), 359);
    // The whole part counts days from 30 December 1899, and the fraction is the share of the day:
    // 15:04:05 is 54245 seconds, and 54245 / 86400 is about 0.628.
    EXPECT_DOUBLE_EQ(d.m_dt, 46381.0 + (15 * 3600 + 4 * 60 + 5) / 86400.0);

    // Before day zero the fraction still counts forward from midnight: -1.25 is day -1, 29
    // December, plus 0.25 of a day, 06:00. It is not 18:00 on the 28th.
    COleDateTime old(-1.25);
    EXPECT_EQ(old.GetDay(), 29);
    EXPECT_EQ(old.GetHour(), 6);
    EXPECT_EQ(old.GetDayOfWeek(), 6);
    EXPECT_EQ(COleDateTime(0.0).GetDayOfWeek(), 7); // Saturday 30 December 1899
}

TEST(COleDateTime, InvalidValuesGiveMinusOne) {
    COleDateTime bad(2026, 13, 1, 0, 0, 0);
    EXPECT_EQ(bad.GetStatus(), COleDateTime::invalid);
    // A value of 0.0 is also a real date, so the status has to tell the two apart.
    EXPECT_EQ(bad.m_dt, 0.0);
    EXPECT_EQ(bad.GetYear(), -1);
    EXPECT_EQ(bad.GetDayOfYear(), -1);
    EXPECT_EQ(bad.Format(), u"");

    COleDateTime neg;
    // A result of 1 means refused. Cut to 16 bits, 70000 would become 4464, which looks like a
    // good year, so the check has to come before any narrowing.
    EXPECT_EQ(neg.SetDateTime(2026, -1, 1, 0, 0, 0), 1);
    EXPECT_EQ(neg.SetDateTime(70000, 1, 1, 0, 0, 0), 1);
    EXPECT_EQ(neg.GetStatus(), COleDateTime::invalid);
    // February 2026 has 28 days, so day 31 is three days past its end, 3 March. The earlier
    // failures on this object do not stick.
    EXPECT_EQ(neg.SetDate(2026, 2, 31), 0); // rolls into March
    EXPECT_EQ(neg.GetMonth(), 3);
    EXPECT_EQ(neg.GetDay(), 3);

    // The last day is 2958465, 31 December 9999. The constructor does not check the range, so the
    // status stays valid and the failure shows in the parts and the text.
    COleDateTime far(3e6);
    EXPECT_EQ(far.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(far.GetMonth(), -1);
    EXPECT_EQ(far.Format(), u"");

    COleDateTime nul(46381.0);
    // The number itself is good; the status alone makes the parts -1 and the text empty.
    nul.SetStatus(COleDateTime::null);
    EXPECT_EQ(nul.GetDay(), -1);
    EXPECT_EQ(nul.Format(), u"");
}

TEST(COleDateTime, TextBothWays) {
    COleDateTime d(2026, 12, 25, 15, 4, 5);
    EXPECT_EQ(d.Format(), u"12/25/2026 3:04:05 PM");
    // 0x809 puts the day first, and 0x407 uses dots and a 24-hour clock.
    EXPECT_EQ(d.Format(VAR_DATEVALUEONLY, 0x809), u"25/12/2026");
    EXPECT_EQ(d.Format(0, 0x407), u"25.12.2026 15:04:05");

    COleDateTime p;
    EXPECT_TRUE(p.ParseDateTime(u"25.12.2026 15:04:05", 0, 0x407));
    EXPECT_EQ(p, d);
    EXPECT_EQ(p.GetStatus(), COleDateTime::valid);

    EXPECT_FALSE(p.ParseDateTime(u"not a date"));
    EXPECT_EQ(p.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(p.m_dt, 0.0);
    // This failure leaves -1.0 in m_dt, where unreadable text leaves 0.0.
    EXPECT_FALSE(p.ParseDateTime(u"1/1/0099"));
    EXPECT_EQ(p.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(p.m_dt, -1.0);
}

TEST(COleDateTime, CurrentTimeComesFromTheClock) {
    const int64_t t = 1781524800; // 2026-06-15 12:00:00 UTC
    COleDateTime now;
    {
        // The clock is fixed for this scope, so the current time must be taken inside it.
        FixedClock fixed(t);
        now = COleDateTime::GetCurrentTime();
    }
    LocalTimeFields lt;
    // The expected parts come from the same local conversion, so the test holds in any time zone.
    ASSERT_TRUE(LocalTime64(t, &lt));
    ASSERT_EQ(now.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(now.GetYear(), lt.year);
    EXPECT_EQ(now.GetMonth(), lt.month);
    EXPECT_EQ(now.GetDay(), lt.day);
    EXPECT_EQ(now.GetHour(), lt.hour);
    EXPECT_EQ(now.GetMinute(), lt.minute);
    EXPECT_EQ(now.GetSecond(), lt.second);
    // LocalTimeFields counts weekdays and days of the year from 0, COleDateTime from 1. Monday is
    // 1 there and 2 here.
    EXPECT_EQ(now.GetDayOfWeek(), lt.weekDay + 1);
    EXPECT_EQ(now.GetDayOfYear(), lt.yearDay + 1);

    EXPECT_EQ(COleDateTime::FromTime64(-1).GetStatus(), COleDateTime::invalid);
}

TEST(COleDateTime, OrderIsTheTimeLine) {
    // In the automation encoding -1.75 (29 December 1899 18:00) is later than -1.25 (06:00).
    const double ordered[] = {-657434.0, -36386.5, -2.5, -1.0, -1.25, -1.75, 0.0, 0.25, 1.0, 46381.0, 2958465.5};
    for (size_t i = 0; i < std::size(ordered); ++i) {
        for (size_t j = 0; j < std::size(ordered); ++j) {
            COleDateTime a(ordered[i]), b(ordered[j]);
            EXPECT_EQ(a < b, i < j) << ordered[i] << " " << ordered[j];
            EXPECT_EQ(a > b, i > j) << ordered[i] << " " << ordered[j];
            EXPECT_EQ(a <= b, i <= j);
            EXPECT_EQ(a >= b, i >= j);
            EXPECT_EQ(a == b, i == j);
            EXPECT_EQ(a != b, i != j);
        }
    }
    // Noon of day zero has two encodings.
    EXPECT_EQ(COleDateTime(-0.5), COleDateTime(0.5));
}

} // namespace
