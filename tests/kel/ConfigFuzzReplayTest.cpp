// Replays the descriptor fuzz corpus, found inputs included, through the fuzz target's own checks.
// Renamed, as the test program holds other fuzz targets too.
#define LLVMFuzzerTestOneInput FuzzConfigOneInput
#include "tests/fuzz/fuzz_config.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "tests/support/FuzzCorpus.h"

namespace {

TEST(ConfigFuzzReplayTest, EveryCorpusInputPassesTheChecks) {
    EXPECT_GE(ReplayFuzzTarget("config", FuzzConfigOneInput), 4);
}

} // namespace
