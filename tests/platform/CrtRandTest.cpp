// The legacy C runtime generator: its exact sequences, reseeding and range.
#include "platform/CrtRand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Seeds before drawing, so the result depends on seed and n alone and not on what earlier tests
// drew from the shared generator.
std::vector<int> Draw(uint32_t seed, int n) {
    CrtSrand(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(CrtRand());
    return out;
}

TEST(CrtRand, KnownSequences) {
    const struct {
        uint32_t seed;
        std::vector<int> expected;
    } cases[] = {
        {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
        {0, {38, 7719, 21238, 2437, 8855}},
        {0xFFFFFFFFu, {35, 29739, 3374, 11141, 31308}},
    };
    // The row's own length decides how many numbers are drawn.
    for (const auto& c : cases) EXPECT_EQ(Draw(c.seed, static_cast<int>(c.expected.size())), c.expected) << c.seed;
}

TEST(CrtRand, ReseedingRestartsAndStaysInRange) {
    std::vector<int> first = Draw(12345, 50);
    EXPECT_EQ(Draw(12345, 50), first);
    EXPECT_NE(Draw(12346, 50), first);
    // A fixed seed makes the range check below repeatable, not a matter of chance.
    CrtSrand(7);
    int low = CRT_RAND_MAX, high = 0;
    for (int i = 0; i < 100000; ++i) {
        int r = CrtRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, CRT_RAND_MAX);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    // The bounds above would also hold for a generator stuck in a narrow band; these two lines
    // require draws near both ends.
    EXPECT_LT(low, 10);
    EXPECT_GT(high, CRT_RAND_MAX - 10);
}

} // namespace
