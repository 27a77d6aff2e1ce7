// The classical approximations and series behind Normal, NormalInv, Khi2 and
// Student. Long series stop early only where the remaining terms can no longer
// change the sum, so every result is the one of the full loop.
#include "language/Distributions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 6.28318530717958;
constexpr double kPi = 3.1415926535;
constexpr double kTwoOverPi = 0.6366197723857773;
// From here on the Student series would run for seconds, and its rounding over
// millions of terms outweighs the gap between the law and the normal one
// corrected by its 1/nu term, which then serves instead.
constexpr int kStudentSeriesLimit = 1 << 24;

// The normal upper tail of a >= 0 by the five-term approximation; 0 from 4.9 on
// (a NaN stays one).
double UpperTail(double a) {
    if (a >= 4.9) return 0;
    const double s = 1 + 0.2316419 * a;
    const double s2 = s * s, s3 = s2 * s, s4 = s3 * s, s5 = s4 * s;
    const double z = std::exp(-a * a / 2) / std::sqrt(kTwoPi);
    return z * (0.31938153 / s - 0.356563782 / s2 + 1.781477937 / s3 - 1.821255978 / s4 + 1.330274429 / s5);
}

// Q of an even nu: the sum over r < nu/2 of exp(-x/2) (x/2)^r / r!, each product
// carried from the last (the same operations as rebuilding it from the start).
double EvenSeries(double x, int nu) {
    const double h = x / 2;
    const double e = std::exp(-h);
    const int terms = nu / 2;
    double product = 1, sum = 0;
    for (int r = 0; r < terms; ++r) {
        if (r > 0) product *= h / r;
        const double next = sum + e * product;
        if (!std::isfinite(next)) return next;
        // From r + 1 >= h on the terms only shrink: one that no longer counts ends it.
        const bool shrinking = x >= 0 ? r + 1 >= h : product == 0;
        if (next == sum && shrinking) break;
        sum = next;
    }
    return sum;
}

// Q of an odd nu: 2 Qn(chi) + 2 Z(chi) times the sum of chi^(2r-1) / (1*3*...*(2r-1)).
double OddSeries(double x, int nu) {
    const double chi = std::sqrt(x);
    const double z = std::exp(-x / 2) / std::sqrt(kTwoPi);
    const int terms = (nu - 1) / 2;
    double term = chi, sum = 0;
    for (int r = 1; r <= terms; ++r) {
        if (r > 1) term *= x / (2.0 * r - 1);
        const double next = sum + term;
        if (!std::isfinite(next)) {
            sum = next;
            break;
        }
        if (next == sum && 2.0 * r + 1 >= x) break;
        sum = next;
    }
    return 2 * UpperTail(chi) + 2 * z * sum;
}

// log(exp(-h) h^a / Gamma(a + 1)); for large a through Stirling's series, which
// keeps the cancellation of its large parts out of the result.
double LogTerm(double a, double h) {
    if (a < 16) return -h + a * std::log(h) - std::lgamma(a + 1);
    const double d = h - a;
    const double ia = 1 / a, ia2 = ia * ia;
    const double correction = ia * (1.0 / 12 - ia2 * (1.0 / 360 - ia2 * (1.0 / 1260 - ia2 / 1680)));
    return a * std::log1p(d / a) - d - 0.5 * std::log(2 * std::numbers::pi * a) - correction;
}

// Q again with every term taken from its logarithm, for the x and nu whose plain
// terms overflow. Both parities are one series over a = r (even) or r - 1/2 (odd);
// terms more than 12 standard deviations from the mode are below any double sum.
double UpperTailInLogs(double x, int nu) {
    const double h = x / 2;
    const bool odd = nu % 2 != 0;
    double q = odd ? 2 * UpperTail(std::sqrt(x)) : 0;
    if (std::isinf(h)) return q;
    const double first = odd ? 0.5 : 0;
    const double last = nu / 2.0 - 1;
    const double reach = 12 * std::sqrt(h) + 60;
    double a = std::max(first, first + std::ceil(h - reach - first));
    const double end = std::min(last, h + reach);
    if (a > end) return q;
    const double logH = std::log(h);
    double logTerm = LogTerm(a, h);
    for (; a <= end; a += 1) {
        q += std::exp(logTerm);
        logTerm += logH - std::log(a + 1);
    }
    return q;
}

} // namespace

double Normal(double x) {
    const double q = UpperTail(std::fabs(x));
    return x < 0 ? q : 1 - q;
}

double NormalInv(double p) {
    if (std::isnan(p)) return p;
    // The bisection covers only the upper half; the lower one is its mirror.
    if (p < 0.5) return 0.0 - NormalInv(1 - p);
    double lo = 0, hi = 6.25;
    do {
        const double mid = (lo + hi) / 2;
        if (Normal(mid) <= p) lo = mid;
        else hi = mid;
    } while (hi - lo >= 1e-5 && lo < hi);
    return lo;
}

double Khi2(double x, int nu) {
    if (nu <= 0) return 1;
    const double result = 1 - (nu % 2 == 0 ? EvenSeries(x, nu) : OddSeries(x, nu));
    if (std::isfinite(result) || !(x > 0)) return result;
    return std::clamp(1 - UpperTailInLogs(x, nu), 0.0, 1.0);
}

double Student(double t, int nu) {
    if (nu <= 0) return 0;
    if (nu >= kStudentSeriesLimit) {
        if (std::isinf(t)) return t > 0 ? 1 : 0;
        const double density = std::exp(-t * t / 2) / std::sqrt(2 * std::numbers::pi);
        const double correction = std::fabs(t) < 40 ? density * (t * t * t + t) / (4.0 * nu) : 0;
        return 0.5 * std::erfc(-t / std::numbers::sqrt2) - correction;
    }
    const double theta = std::atan(std::fabs(t) / std::sqrt(nu));
    const double s = std::sin(theta), c = std::cos(theta), c2 = c * c;
    // A zero sine makes the sum irrelevant; otherwise the terms only shrink.
    auto series = [&](int count, double numeratorOffset) {
        double sum = 1, term = 1;
        for (int k = 1; k <= count && s != 0; ++k) {
            term = term * (2.0 * k + numeratorOffset) / (2.0 * k + numeratorOffset + 1) * c2;
            const double next = sum + term;
            if (next == sum || std::isnan(next)) break;
            sum = next;
        }
        return sum;
    };
    double a;
    if (nu % 2 == 0) a = s * series((nu - 2) / 2, -1);
    else if (nu == 1) a = 2 * theta / kPi;
    else a = kTwoOverPi * (theta + s * c * series((nu - 3) / 2, 0));
    return t >= 0 ? 0.5 + a / 2 : 0.5 - a / 2;
}
