// Bessel functions of integer order at a bounded cost. The platform's jn
// runs a recurrence over the order, some ten seconds at the largest int; yn
// stops as soon as its values overflow. Where J certainly underflows, the
// result is known without it.
#include "expr/bessel.h"

#include <cmath>
#include <limits>

namespace {

// ln of the smallest subnormal, 2^-1074.
constexpr double LOG_SMALLEST_SUBNORMAL = -744.4400719213812;
// How far below it the bound must lie: e^-16, so that no rounding of the
// platform's could give anything but zero there.
constexpr double UNDERFLOW_MARGIN = 16.0;

// The platform's jn and yn negate a negative order, which the lowest int
// cannot survive. Its order is even, so J and Y of it are those of 2^31,
// one step of the three-term recurrence above the largest int.
double platform_j(int n, double x) {
    if (n != std::numeric_limits<int>::min()) return ::jn(n, x);
    constexpr int TOP = std::numeric_limits<int>::max();
    // Below about 0.73 * 2^31 both terms underflow to zero, and so does J.
    const double upper = ::jn(TOP, x);
    const double lower = ::jn(TOP - 1, x);
    return upper == 0.0 ? -lower : (2.0 * TOP / x) * upper - lower;
}

double platform_y(int n, double x) {
    if (n != std::numeric_limits<int>::min()) return ::yn(n, x);
    constexpr int TOP = std::numeric_limits<int>::max();
    return (2.0 * TOP / x) * ::yn(TOP, x) - ::yn(TOP - 1, x);
}

}  // namespace

bool bessel_j_underflows(double order, double abs_x) {
    const double z = abs_x / order;
    if (!(z < 1.0)) return false;
    const double s = std::sqrt((1.0 - z) * (1.0 + z));
    const double log_bound = order * (std::log(z) + s - std::log1p(s));
    return log_bound < LOG_SMALLEST_SUBNORMAL - UNDERFLOW_MARGIN;
}

double bessel_j(int n, double x) {
    const double order = std::fabs(double(n));  // 2^31 for the lowest int
    if (order <= PLATFORM_BESSEL_ORDER_MAX || !std::isfinite(x) || x == 0.0) return platform_j(n, x);
    if (bessel_j_underflows(order, std::fabs(x))) {
        // J_n(-x) = J_-n(x) = (-1)^n J_n(x), and J_n of a small positive x is
        // positive: the zero takes the sign the platform gives it.
        const bool odd = std::fmod(order, 2.0) != 0.0;
        const bool negative = odd && ((n < 0) != (x < 0.0));
        return negative ? -0.0 : 0.0;
    }
    return platform_j(n, x);
}

double bessel_y(int n, double x) { return platform_y(n, x); }
