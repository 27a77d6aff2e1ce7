// Replays the zip fuzz corpus, found inputs included, through the fuzz target's own checks.
#include "tests/fuzz/fuzz_zip.cpp"

#include <gtest/gtest.h>

#include "tests/support/FuzzCorpus.h"

namespace {

TEST(ZipFuzzReplayTest, EveryCorpusInputPassesTheChecks) {
    EXPECT_GE(ReplayFuzzTarget("zip", LLVMFuzzerTestOneInput), 5);
}

} // namespace
