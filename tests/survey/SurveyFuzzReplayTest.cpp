// Replays the survey fuzz corpus, found inputs included, through the fuzz
// target's own checks.
// Renamed, as the test program holds other fuzz targets too.
#define LLVMFuzzerTestOneInput FuzzSurveyOneInput
#include "tests/fuzz/fuzz_survey.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

TEST(SurveyFuzzReplayTest, EveryCorpusInputPassesTheChecks) {
    const std::filesystem::path dir = std::filesystem::path(KET_TEST_DATA).parent_path() / "fuzz" / "corpus" / "survey";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        FuzzSurveyOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    EXPECT_GE(inputs, 2);
}

} // namespace
