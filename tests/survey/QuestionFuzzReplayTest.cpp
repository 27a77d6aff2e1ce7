// Replays the question fuzz corpus, found inputs included, through the fuzz
// target's own checks.
// Renamed, as the test program holds other fuzz targets too.
#define LLVMFuzzerTestOneInput FuzzQuestionsOneInput
#include "tests/fuzz/fuzz_questions.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "tests/support/FuzzCorpus.h"

namespace {

TEST(QuestionFuzzReplayTest, EveryCorpusInputPassesTheChecks) {
    EXPECT_GE(ReplayFuzzTarget("questions", FuzzQuestionsOneInput), 4);
}

} // namespace
