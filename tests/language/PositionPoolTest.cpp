// Tests of the position pool against a plain list of the free positions.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "language/PositionPool.h"
#include "platform/CrtRand.h"
#include "tests/language/TestSupport.h"

namespace {

// Sizes around the pool's word of 64 positions and its tree's powers of two.
constexpr size_t kSizes[] = {0, 1, 2, 63, 64, 65, 127, 128, 129, 1000, 4096, 4097, 70001};

TEST(PositionPool, TakesTheSamePositionsAsAList) {
    for (size_t n : kSizes) {
        SCOPED_TRACE(n);
        std::vector<size_t> free(n);
        std::iota(free.begin(), free.end(), size_t{0});
        PositionPool pool(n);
        Lcg g{static_cast<uint32_t>(n)};
        bool same = true;
        while (!free.empty()) {
            // Large sizes: the ends and random places; small ones: everything.
            const size_t draw = static_cast<size_t>(g.Next()) * 32768 + static_cast<size_t>(g.Next());
            const size_t j = free.size() % 3 == 0 ? free.size() - 1 : draw % free.size();
            const size_t expected = free[j];
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(j));
            if (pool.Take(j) != expected) same = false;
        }
        EXPECT_TRUE(same);
    }
}

TEST(PositionPool, RandomTakesFollowTheGenerator) {
    const size_t n = 5000;
    std::vector<size_t> free(n);
    std::iota(free.begin(), free.end(), size_t{0});
    CrtSrand(1234);
    Lcg g{1234};
    PositionPool pool(n);
    for (size_t k = 0; k < n; ++k) {
        const auto j = static_cast<size_t>(g.Next() / 32768.0 * static_cast<double>(free.size()));
        const size_t expected = free[j];
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(j));
        ASSERT_EQ(pool.TakeRandom(), expected) << "draw " << k;
    }
}

} // namespace
