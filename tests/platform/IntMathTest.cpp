// 32-bit arithmetic with the Windows compiler's results where C++ leaves them undefined.
#include "platform/IntMath.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Runs small tables of operands through the integer helpers and compares each result with a fixed
// value, mostly at the ends of the int32_t range, where plain C++ arithmetic overflows.
constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;

TEST(IntMath, WrappingOperations) {
    // Sums, differences and products keep the low 32 bits: kMax + kMax is 2^32 - 2, which reads
    // back as -2. Division truncates toward zero and a remainder takes the dividend's sign, so -7
    // and 3 give -1. A zero divisor yields 0.
    const struct {
        int32_t (*op)(int32_t, int32_t);
        const char* name;
        int32_t a, b, expected;
    } cases[] = {
        {AddWrap, "add", kMax, 1, kMin},        {AddWrap, "add", kMin, -1, kMax},
        {AddWrap, "add", 2, 3, 5},              {AddWrap, "add", kMax, kMax, -2},
        {SubWrap, "sub", kMin, 1, kMax},        {SubWrap, "sub", 0, kMin, kMin},
        {MulWrap, "mul", 65536, 65536, 0},      {MulWrap, "mul", kMax, 2, -2},
        {MulWrap, "mul", kMin, -1, kMin},       {MulWrap, "mul", -3, 7, -21},
        {ModInt32, "mod", kMin, -1, 0},         {ModInt32, "mod", -7, 3, -1},
        {ModInt32, "mod", 7, -3, 1},            {ModInt32, "mod", 5, 0, 0},
        {ModInt32, "mod", kMin, kMax, -1},      {DivInt32, "div", kMin, -1, kMin},
        {DivInt32, "div", -7, 2, -3},           {DivInt32, "div", 7, 0, 0},
        {DivInt32, "div", kMax, -1, -kMax},
    };
    for (const auto& c : cases) EXPECT_EQ(c.op(c.a, c.b), c.expected) << c.name << " " << c.a << ", " << c.b;
}

TEST(IntMath, AbsOfMinimumStaysMinimum) {
    // The true result, 2^31, is one above kMax and wraps back to kMin.
    EXPECT_EQ(AbsWrap(kMin), kMin);
    EXPECT_EQ(AbsWrap(-kMax), kMax);
    EXPECT_EQ(AbsWrap(-1), 1);
    EXPECT_EQ(AbsWrap(0), 0);
}

TEST(IntMath, DoubleToInt32TruncatesOrGivesMinimum) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The fraction goes before the range matters: 2147483647.9 still fits as kMax, while
    // 2147483648.0 does not and gives kMin, as NaN and the infinities do.
    const struct {
        double d;
        int32_t expected;
    } cases[] = {
        {2.9, 2},           {-2.9, -2},         {0.0, 0},
        {-0.5, 0},          {2147483647.0, kMax}, {2147483647.9, kMax},
        {-2147483648.0, kMin}, {-2147483648.9, kMin}, {2147483648.0, kMin},
        {1e10, kMin},       {-1e10, kMin},      {nan, kMin},
        {-nan, kMin},       {inf, kMin},        {-inf, kMin},
    };
    for (const auto& c : cases) EXPECT_EQ(DoubleToInt32(c.d), c.expected) << c.d;
}

} // namespace
