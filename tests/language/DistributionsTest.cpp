// Tests of the distributions against reference values of the exact laws, within
// the error of each approximation, and of their behaviour at the edges.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "language/Distributions.h"

namespace {

struct Case {
    double x;
    int nu;
    double expected;
    double tolerance;
};

TEST(Distributions, NormalWithinItsApproximation) {
    const Case cases[] = {
        {0, 0, 0.5, 1e-7},
        {1.96, 0, 0.97500210485177956, 1e-7},
        {-1, 0, 0.15865525393145705, 1e-7},
        {0.5, 0, 0.6914624612740131, 1e-7},
        {-3, 0, 0.0013498980316300945, 1e-7},
        {4.5, 0, 0.99999660232687527, 1e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(Normal(c.x), c.expected, c.tolerance);
        EXPECT_NEAR(Normal(-c.x), 1 - c.expected, c.tolerance);
    }
    // The tails end exactly.
    EXPECT_EQ(Normal(-4.9), 0);
    EXPECT_EQ(Normal(-300), 0);
    EXPECT_EQ(Normal(4.9), 1);
    EXPECT_EQ(Normal(5), 1);
}

TEST(Distributions, NormalInvBisectsBothHalves) {
    const struct {
        double p;
        double quantile;
    } cases[] = {
        {0.975, 1.9599639845400539}, {0.8413, 0.9998150936147446}, {0.5, 0},
        {0.999, 3.0902323061678133}, {0.1, -1.2815515655446006},   {0.01, -2.3263478740408408},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        const double x = NormalInv(c.p);
        // The lower end of the last interval in the upper half, mirrored below.
        const double upper = c.p < 0.5 ? -x : x;
        const double p = c.p < 0.5 ? 1 - c.p : c.p;
        if (upper > 0) { // 0 is where the search starts
            EXPECT_LE(Normal(upper), p);
        }
        EXPECT_GT(Normal(upper + 1e-5), p);
        EXPECT_NEAR(x, c.quantile, 4e-5); // the approximation's error moves the quantile
        if (c.p != 0.5) {
            EXPECT_EQ(std::signbit(x), c.p < 0.5);
            EXPECT_EQ(x, -NormalInv(1 - c.p));
        }
    }
    // The ends: a p whose complement rounds to 1 reaches the end of the interval.
    EXPECT_DOUBLE_EQ(NormalInv(1), 6.25 - 6.25 / (1 << 20));
    EXPECT_DOUBLE_EQ(NormalInv(0), -NormalInv(1));
    EXPECT_DOUBLE_EQ(NormalInv(1e-300), NormalInv(0));
    // Tiny p whose complement is below 1 stops where the normal tail ends.
    const double tiny = NormalInv(1e-10);
    EXPECT_GT(tiny, -4.9);
    EXPECT_LT(tiny, -4.9 + 1e-5);
    EXPECT_FALSE(std::signbit(NormalInv(0.4999999))); // no negative zero
    EXPECT_TRUE(std::isnan(NormalInv(NAN)));
}

TEST(Distributions, Khi2AgainstTheExactLaw) {
    const Case cases[] = {
        {3.84, 1, 0.9499564787512949, 2e-7},
        {5.99, 2, 0.94996337291341372, 1e-14},
        {1, 3, 0.1987480430987992, 2e-7},
        {10, 7, 0.81142653248654993, 2e-7},
        {20, 10, 0.97074731192303893, 1e-13},
        {0.5, 5, 0.0078767067673704078, 2e-7},
        {150, 100, 0.99909606795764599, 1e-12},
        {120, 101, 0.90445936992974658, 2e-7},
        // Terms that overflow: recomputed from their logarithms.
        {2000, 2000, 0.50420524418021551, 1e-10},
        {2100, 2000, 0.94132888862268192, 1e-10},
        {1900, 2001, 0.05330177233892692, 2e-7},
        {1600, 1501, 0.96252101020141666, 2e-7},
        {1e6, 1000000, 0.5001880631966055, 1e-9},
        {1000003, 1000001, 0.50075225155774545, 1e-8},
        {950000, 1000000, 0, 1e-11},
        {2e9, 2000000000, 0.50000420522087006, 1e-7},
        {1e7, 101, 1, 0},
        {1e300, 5, 1, 0},
        {INFINITY, 4, 1, 0},
        // Long series whose terms die out early.
        {3000, INT_MAX, 0, 1e-11},
        {1e6, 2000000000, 0, 1e-10},
        {3001, INT_MAX - 1, 0, 1e-11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.nu));
        const double p = Khi2(c.x, c.nu);
        EXPECT_TRUE(std::isfinite(p));
        EXPECT_NEAR(p, c.expected, c.tolerance);
    }
    EXPECT_EQ(Khi2(0, 4), 0);
    EXPECT_EQ(Khi2(7, 0), 1);
    for (double x : {0.1, 1.0, 7.5, 40.0}) EXPECT_EQ(Khi2(x, 2), 1 - std::exp(-x / 2));
    EXPECT_TRUE(std::isnan(Khi2(-1, 3))); // a negative x has no root
}

// The series as written out term by term, each even term rebuilt from the start.
double LiteralKhi2(double x, int nu) {
    double q = 0;
    if (nu % 2 == 0) {
        for (int r = 0; r <= nu / 2 - 1; ++r) {
            double product = 1;
            for (int k = 1; k <= r; ++k) product *= (x / 2) / k;
            q += std::exp(-x / 2) * product;
        }
    } else {
        const double chi = std::sqrt(x);
        double term = chi, sum = 0;
        for (int r = 1; r <= (nu - 1) / 2; ++r) {
            if (r > 1) term *= x / (2.0 * r - 1);
            sum += term;
        }
        const double qn = Normal(-chi);
        q = 2 * qn + 2 * (std::exp(-x / 2) / std::sqrt(6.28318530717958)) * sum;
    }
    return 1 - q;
}

TEST(Distributions, Khi2SeriesGiveTheFullLoopsResult) {
    for (int nu : {1, 2, 3, 8, 31, 64, 199, 400, 901})
        for (double x : {0.3, 4.0, 27.5, 150.0, 399.0, 700.0, -3.0}) {
            SCOPED_TRACE(std::to_string(x) + " " + std::to_string(nu));
            const double literal = LiteralKhi2(x, nu);
            if (std::isnan(literal)) EXPECT_TRUE(std::isnan(Khi2(x, nu)));
            else EXPECT_EQ(Khi2(x, nu), literal);
        }
}

TEST(Distributions, StudentAgainstTheExactLaw) {
    const Case cases[] = {
        {1, 2, 0.78867513459481288, 1e-9},
        {2.228, 10, 0.97499411409144432, 1e-9},
        {1, 1, 0.75, 1e-9},
        {-1.5, 3, 0.11529193262241153, 1e-9},
        {0.7, 4, 0.73874991720327488, 1e-9},
        {3, 25, 0.99698091021742826, 1e-9},
        {-2, 9, 0.038276411885350521, 1e-9},
        {40, 3, 0.99998280965960542, 1e-9},
        {1.96, 1000000, 0.9750019662073651, 1e-9},
        {0.1, 999999, 0.5398278272539684, 1e-9},
        // Past the series: the normal law with its 1/nu term, in microseconds.
        {0.3, 16777216, 0.61791142033057198, 1e-15},
        {2, 200000000, 0.97724986737693371, 1e-15},
        {4, INT_MAX, 0.99996832875710745, 1e-15},
        {-1.5, INT_MAX, 0.0668072013423625, 1e-15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.nu));
        EXPECT_NEAR(Student(c.x, c.nu), c.expected, c.tolerance);
        EXPECT_NEAR(Student(-c.x, c.nu), 1 - Student(c.x, c.nu), 1e-15);
    }
    for (int nu : {1, 2, 5, 30, INT_MAX}) EXPECT_EQ(Student(0, nu), 0.5);
    EXPECT_EQ(Student(3, 0), 0);
    for (int nu : {-1, -2, INT_MIN + 1, INT_MIN}) EXPECT_EQ(Student(3, nu), 0); // no series of a negative count
    EXPECT_NEAR(Student(INFINITY, 7), 1, 1e-9);
    EXPECT_EQ(Student(INFINITY, INT_MAX), 1);
    EXPECT_EQ(Student(-1e200, INT_MAX), 0);
}

} // namespace
