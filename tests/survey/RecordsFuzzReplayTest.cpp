// Replays the records fuzz corpus, found inputs included, through the fuzz
// target's own checks.
// Renamed, as the test program holds other fuzz targets too.
#define LLVMFuzzerTestOneInput FuzzRecordsOneInput
#include "tests/fuzz/fuzz_records.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include "tests/support/FuzzCorpus.h"

namespace {

TEST(RecordsFuzzReplayTest, EveryCorpusInputPassesTheChecks) {
    EXPECT_GE(ReplayFuzzTarget("records", FuzzRecordsOneInput), 6);
}

} // namespace
