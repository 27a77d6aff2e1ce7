// Replays the XML fuzz corpus, found inputs included, through the fuzz target's own checks.
#include "tests/fuzz/fuzz_xml.cpp"

#include <gtest/gtest.h>

#include "tests/support/FuzzCorpus.h"

namespace {

TEST(XmlFuzzReplayTest, EveryCorpusInputPassesTheChecks) {
    EXPECT_GE(ReplayFuzzTarget("xml", LLVMFuzzerTestOneInput), 5);
}

} // namespace
