// The clock seam: a fixed clock reads back, and local fields follow the host zone.
#include "platform/Clock.h"
#include "tests/support/HostProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets TZ for one test and puts the previous value back.
class ZoneScope {
public:
    // The old value is copied before TZ is changed, because the pointer from getenv may not
    // survive the change. tzset makes the C library read the new zone.
    explicit ZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had) m_old = old;
        SetEnvironment("TZ", zone);
        tzset();
    }
    // A variable that was not set is removed again, not set to an empty text, since an empty TZ is
    // not the same as none.
    ~ZoneScope() {
        if (m_had)
            SetEnvironment("TZ", m_old.c_str());
        else
            UnsetEnvironment("TZ");
        tzset();
    }

private:
    bool m_had;
    std::string m_old;
};

TEST(Clock, FixedClockReadsBackUntilReleased) {
    SetFixedClock(1234567890);
    EXPECT_EQ(Time64(), 1234567890);
    EXPECT_EQ(Time64(), 1234567890);
    SetFixedClock(-5);
    EXPECT_EQ(Time64(), -5);
    SetFixedClock(std::nullopt);
    int64_t now = static_cast<int64_t>(std::time(nullptr));
    // The two clocks are read one after the other, so a second may tick over between them.
    EXPECT_LE(std::abs(Time64() - now), 2);
}

TEST(Clock, LocalFieldsUnderUtc) {
    ZoneScope zone("UTC");
    // Months count from 1, weekdays from Sunday as 0 and days of the year from 0. So 29 February
    // 2000 is day 31 + 28 = 59, and 31 December of that leap year is 365.
    const struct {
        int64_t t;
        LocalTimeFields f;
    } cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 4, 0}},
        {951782400, {2000, 2, 29, 0, 0, 0, 2, 59}},
        {978307199, {2000, 12, 31, 23, 59, 59, 0, 365}},
        {1000000000, {2001, 9, 9, 1, 46, 40, 0, 251}},
        {32535215999, {3000, 12, 31, 23, 59, 59, 3, 364}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        LocalTimeFields f{};
        ASSERT_TRUE(LocalTime64(c.t, &f));
        EXPECT_EQ(f.year, c.f.year);
        EXPECT_EQ(f.month, c.f.month);
        EXPECT_EQ(f.day, c.f.day);
        EXPECT_EQ(f.hour, c.f.hour);
        EXPECT_EQ(f.minute, c.f.minute);
        EXPECT_EQ(f.second, c.f.second);
        EXPECT_EQ(f.weekDay, c.f.weekDay);
        EXPECT_EQ(f.yearDay, c.f.yearDay);
    }
    LocalTimeFields f{};
    // The accepted range runs from 0 to 32535215999, the last second of the year 3000; one step
    // beyond either end is refused.
    EXPECT_FALSE(LocalTime64(-1, &f));
    EXPECT_FALSE(LocalTime64(32535216000, &f));
}

TEST(Clock, LocalFieldsFollowTheZone) {
    ZoneScope zone("EST5"); // a fixed five hours west, without daylight time
    LocalTimeFields f{};
    // This moment is 01:46:40 on Sunday 9 September 2001 in UTC. Five hours earlier is 20:46:40 on
    // Saturday the 8th, so the day and the weekday must move along with the hour.
    ASSERT_TRUE(LocalTime64(1000000000, &f));
    EXPECT_EQ(f.day, 8);
    EXPECT_EQ(f.hour, 20);
    EXPECT_EQ(f.minute, 46);
    EXPECT_EQ(f.weekDay, 6);
}

} // namespace
