// The end-to-end cases on the engine of this build, against the outcomes kept
// in end_to_end.expected. KET_WRITE_EXPECTED=1 in the environment writes the
// file from this run instead (then review the change before committing it).
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/control/EndToEndRuns.h"
#include "tests/support/FixedClock.h"
#include "tests/support/RepoFiles.h"

namespace {

// The first line where the two texts differ, for the failure message.
std::string FirstDifference(const std::string& want, const std::string& got) {
    size_t line = 1, start = 0;
    for (size_t i = 0; i < want.size() && i < got.size() && want[i] == got[i]; ++i)
        if (want[i] == '\n') ++line, start = i + 1;
    const auto rest = [&](const std::string& s) { return s.substr(start, s.find('\n', start) - start); };
    return "line " + std::to_string(line) + "\n  want " + rest(want) + "\n  got  " + rest(got);
}

TEST(EndToEndOutcomes, EveryCaseGivesTheKeptOutcomeByteForByte) {
    const FixedClock clock(kOutcomesClock);
    TempFolder temp;
    std::vector<std::pair<std::string, Outcome>> outcomes;
    for (const Scenario& s : EndToEndScenarios(temp)) outcomes.emplace_back(s.label, RunDirect(s));
    const std::string got = OutcomesText(outcomes);
    const char* write = std::getenv("KET_WRITE_EXPECTED");
    if (write && std::string(write) == "1") {
        std::ofstream(Utf8Path(ExpectedOutcomesPath()), std::ios::binary) << got;
    }
    const std::string want = ExpectedOutcomesText();
    ASSERT_FALSE(want.empty()) << ExpectedOutcomesPath() << " cannot be read";
    EXPECT_TRUE(got == want) << FirstDifference(want, got);
}

TEST(EndToEndOutcomes, OnlyTheClockFieldsAreLeftOutForARunWithItsOwnClock) {
    TempFolder temp;
    const std::vector<Scenario> scenarios = EndToEndScenarios(temp);
    const std::string kept = ExpectedOutcomesText();
    const std::string without = WithoutClockFields(kept, scenarios);
    const size_t line = kept.find("bundled with javascript.placeholder: ");
    ASSERT_NE(line, std::string::npos);
    EXPECT_EQ(kept.size() - without.size(), kept.find('\n', line) + 1 - line);
    EXPECT_NE(without.find("bundled with javascript.head: "), std::string::npos);
    EXPECT_NE(without.find("bundled plain.placeholder: "), std::string::npos);
}

} // namespace
