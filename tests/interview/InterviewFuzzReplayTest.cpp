// Replays the interview-file fuzz corpus, found inputs included, through the
// fuzz target's own checks.
// Renamed, as the test program may hold other fuzz targets too.
#define LLVMFuzzerTestOneInput FuzzInterviewOneInput
#include "tests/fuzz/fuzz_interview.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "tests/support/FuzzCorpus.h"

namespace {

TEST(InterviewFuzzReplayTest, EveryCorpusInputPassesTheChecks) {
    EXPECT_GE(ReplayFuzzTarget("interview", FuzzInterviewOneInput), 6);
}

} // namespace
