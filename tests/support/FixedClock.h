// FixedClock: fixes the clock seam for one test's scope and lets it run again
// afterwards, even when the test stops early.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Clock.h"

class FixedClock {
public:
    explicit FixedClock(int64_t seconds) { SetFixedClock(seconds); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    ~FixedClock() { SetFixedClock(std::nullopt); }
};
