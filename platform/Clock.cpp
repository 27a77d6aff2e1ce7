// Clock seam over the C library's time and local-time conversion.
#include "platform/Clock.h"

#include <atomic>
#include <ctime>

namespace {
std::atomic<bool> g_fixed{false};
// Read only while g_fixed is true; a nullopt leaves the old value here.
std::atomic<int64_t> g_value{0};
} // namespace

int64_t Time64() {
    if (g_fixed.load(std::memory_order_relaxed)) return g_value.load(std::memory_order_relaxed);
    return static_cast<int64_t>(std::time(nullptr));
}

void SetFixedClock(std::optional<int64_t> seconds) {
    if (seconds) g_value.store(*seconds, std::memory_order_relaxed);
    g_fixed.store(seconds.has_value(), std::memory_order_relaxed);
}

bool LocalTime64(int64_t seconds, LocalTimeFields* out) {
    // The legacy runtime refused times before 1970 and after 3000-12-31 23:59:59.
    if (seconds < 0 || seconds > 32535215999LL) return false;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
#ifdef _WIN32 // the Windows runtime's reentrant form, with its own argument order and result
    if (localtime_s(&tm, &t) != 0) return false;
#else
    if (!localtime_r(&t, &tm)) return false;
#endif
    out->year = tm.tm_year + 1900;
    out->month = tm.tm_mon + 1;
    out->day = tm.tm_mday;
    out->hour = tm.tm_hour;
    out->minute = tm.tm_min;
    out->second = tm.tm_sec;
    out->weekDay = tm.tm_wday;
    out->yearDay = tm.tm_yday;
    return true;
}
