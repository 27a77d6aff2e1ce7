// Replays the text-pass fuzz corpus, found inputs included, through the fuzz
// target's own checks.
// Renamed, as the test program may hold other fuzz targets too.
#define LLVMFuzzerTestOneInput FuzzTextOneInput
#include "tests/fuzz/fuzz_text.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "tests/support/FixedClock.h"
#include "tests/support/FuzzCorpus.h"

namespace {

TEST(TextFuzzReplayTest, EveryCorpusInputPassesTheChecks) {
    FixedClock clock(1700000000); // set back afterwards
    EXPECT_GE(ReplayFuzzTarget("text", FuzzTextOneInput), 6);
}

} // namespace
