// Helpers the language tests share: a fixed clock, the legacy generator and a
// script run from source text to value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/LanguageTypes.h"

// Fixes the clock for one test and lets it run again afterwards.
class FixedClock {
public:
    explicit FixedClock(int64_t seconds);
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    ~FixedClock();
};

// The legacy runtime generator, written out so the tests do not lean on CrtRand.
struct Lcg {
    uint32_t state;
    int Next();
};

// What a script gave; a refused script or a failed run is a test failure.
struct Outcome {
    std::string text; // through slot 28
    int type = VT_Unknown;
    int depth = -1;
    double number = 0; // of a scalar
    int count = -1;    // element count of an array
    bool compact = false;
    std::vector<double> numbers; // GetNumberVector of an array
};

// Compiles and runs a script on a fresh core language object built under the clock.
Outcome RunScript(const char16_t* script, int64_t clock = 1000);
