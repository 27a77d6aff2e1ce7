// The clock seam: every read of the current time goes through here so tests
// (and the script runner's --seed) can fix it.
#pragma once

#include <cstdint>
#include <optional>

// Seconds since 1 January 1970 UTC, or the fixed value when one is set.
int64_t Time64();
// Fixes the clock (a value) or lets it run again (nullopt).
void SetFixedClock(std::optional<int64_t> seconds);

// Local calendar fields of a time; false when the time cannot be converted.
struct LocalTimeFields {
    int year, month, day, hour, minute, second; // month 1-12, day 1-31
    int weekDay;                                // 0 = Sunday
    int yearDay;                                // 0-365
};
bool LocalTime64(int64_t seconds, LocalTimeFields* out);
