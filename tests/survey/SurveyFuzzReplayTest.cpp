// Replays the survey fuzz corpus, found inputs included, through the fuzz
// target's own checks.
// Renamed, as the test program holds other fuzz targets too.
#define LLVMFuzzerTestOneInput FuzzSurveyOneInput
#include "tests/fuzz/fuzz_survey.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "tests/support/FuzzCorpus.h"

namespace {

TEST(SurveyFuzzReplayTest, EveryCorpusInputPassesTheChecks) {
    EXPECT_GE(ReplayFuzzTarget("survey", FuzzSurveyOneInput), 2);
}

} // namespace
