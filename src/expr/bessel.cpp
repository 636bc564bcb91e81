// Bessel functions of integer order at a bounded cost. The platform's jn
// runs a recurrence over the order (some ten seconds at the largest int),
// and so does its yn until the values overflow. Up to
// PLATFORM_BESSEL_ORDER_MAX their results are taken as they are. Above it:
//
// - where J surely underflows (Kapteyn's bound), the signed zero the platform
//   gives there;
// - away from the turning point |x| = n, Debye's expansions in n (five terms;
//   the first term left out is below 1e-13 of the sum there);
// - within BAND_WIDTH * n^(1/3) of it, the three-term recurrence over at most
//   twice that many orders, started from Debye's values at the band's edge in
//   the direction in which it is stable (down for J, up for Y).
#include "expr/bessel.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// ln of the smallest subnormal, 2^-1074.
constexpr double LOG_SMALLEST_SUBNORMAL = -744.4400719213812;
// How far below it the bound must lie: e^-16, so that no rounding of the
// platform's could give anything but zero there.
constexpr double UNDERFLOW_MARGIN = 16.0;
// The half width of the band around the turning point, in units of n^(1/3):
// at its edges 1 / (n (1 - z^2)^(3/2)) is (2 * 40)^(-3/2), about 1.4e-3, and
// Debye's fifth term is below 1e-13 of the sum.
constexpr double BAND_WIDTH = 40.0;
// Below this the phase and exponent are summed as series, which keep
// their relative precision where the closed forms cancel.
constexpr double SERIES_BELOW = 0.3;

constexpr double PI = std::numbers::pi;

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

// atanh(s) - s, for small arguments as its series.
double atanh_minus(double s) {
    if (s >= SERIES_BELOW) return std::atanh(s) - s;
    const double s2 = s * s;
    double term = s * s2, sum = 0.0;
    for (int k = 3; term > 1e-18 * s * s2; k += 2, term *= s2) sum += term / k;
    return sum;
}

// Debye's polynomials u_1 .. u_4 at t.
struct DebyeTerms {
    double u[5];
};
DebyeTerms debye_terms(double t) {
    const double t2 = t * t;
    DebyeTerms d{};
    d.u[0] = 1.0;
    d.u[1] = t * (3.0 - 5.0 * t2) / 24.0;
    d.u[2] = t2 * (81.0 + t2 * (-462.0 + t2 * 385.0)) / 1152.0;
    d.u[3] = t * t2 * (30375.0 + t2 * (-369603.0 + t2 * (765765.0 - t2 * 425425.0))) / 414720.0;
    d.u[4] = t2 * t2 * (4465125.0 + t2 * (-94121676.0 + t2 * (349922430.0 + t2 * (-446185740.0 + t2 * 185910725.0)))) /
             39813120.0;
    return d;
}

struct Pair {
    double j;
    double y;
};

// J and Y of order nu at 0 < x < nu, away from the turning point: with
// z = x / nu, s = sqrt(1 - z^2), eta = nu (atanh s - s),
// J = e^-eta / sqrt(2 pi nu s) sum u_k(1/s) / nu^k and
// Y = -e^eta / sqrt(pi nu s / 2) sum (-1)^k u_k(1/s) / nu^k.
Pair debye_below(double nu, double x) {
    const double s = std::sqrt(((nu - x) / nu) * ((nu + x) / nu));
    const double eta = nu * atanh_minus(s);
    const DebyeTerms d = debye_terms(1.0 / s);
    double sum_j = 0.0, sum_y = 0.0, scale = 1.0;
    for (int k = 0; k < 5; ++k, scale /= nu) {
        sum_j += d.u[k] * scale;
        sum_y += (k % 2 == 0 ? 1.0 : -1.0) * d.u[k] * scale;
    }
    const double log_root = 0.5 * std::log(2.0 * PI * nu * s);
    const double j = std::exp(-eta - log_root) * sum_j;
    // 1 / sqrt(pi nu s / 2) = 2 / sqrt(2 pi nu s)
    const double log_y = eta - log_root + std::log(2.0 * sum_y);
    const double y = log_y > std::log(std::numeric_limits<double>::max())
                         ? -std::numeric_limits<double>::infinity()
                         : -std::exp(log_y);
    return Pair{j, y};
}

// J and Y of order nu at x > nu, away from the turning point: with
// w = sqrt(z^2 - 1), c = 1/w, xi = nu (w - atan w) - pi/4,
// J = A (cos xi P + sin xi Q), Y = A (sin xi P - cos xi Q), A = sqrt(2 / (pi nu w)),
// P = 1 + u_2(ic)/nu^2 + u_4(ic)/nu^4, Q = -i (u_1(ic)/nu + u_3(ic)/nu^3).
Pair debye_above(double nu, double x) {
    // Two roots, so that no square overflows however large x is.
    const double w = std::sqrt((x - nu) / nu) * std::sqrt((x + nu) / nu);
    const double c = 1.0 / w;
    const double c2 = c * c;
    const double p = 1.0 - c2 * (81.0 + c2 * (462.0 + c2 * 385.0)) / 1152.0 / (nu * nu) +
                     c2 * c2 * (4465125.0 + c2 * (94121676.0 + c2 * (349922430.0 + c2 * (446185740.0 + c2 * 185910725.0)))) /
                         39813120.0 / (nu * nu * nu * nu);
    const double q = c * (3.0 + 5.0 * c2) / 24.0 / nu -
                     c * c2 * (30375.0 + c2 * (369603.0 + c2 * (765765.0 + c2 * 425425.0))) / 414720.0 / (nu * nu * nu);
    // The phase grows like the order, so it is summed in long double: in
    // double its last bit would be some 1e-7 at the largest orders.
    using Wide = long double;
    constexpr Wide WIDE_PI = 3.141592653589793238462643383279502884L;
    const Wide wide_w = std::sqrt(((Wide(x) - nu) / nu) * ((Wide(x) + nu) / nu));
    double cos_xi = 0.0, sin_xi = 0.0;
    if (w < SERIES_BELOW) {
        const Wide w2 = wide_w * wide_w;
        Wide term = wide_w * w2, sum = 0.0L;
        for (int k = 3; std::fabs(term) > 1e-22L * wide_w * w2; k += 2, term *= -w2) sum += term / k;
        const double xi = double(std::fmod(nu * sum - WIDE_PI / 4.0L, 2.0L * WIDE_PI));
        cos_xi = std::cos(xi);
        sin_xi = std::sin(xi);
    } else {
        // xi = x - (nu mod 4) pi/2 - pi/4 + nu asin(nu/x) - nu / (w + x/nu):
        // x itself goes to cos and sin whole, which reduce it exactly.
        const Wide quarter_turns = std::fmod(Wide(nu), 4.0L);
        const Wide wide_rest = Wide(nu) * std::asin(Wide(nu) / x) - Wide(nu) / (wide_w + Wide(x) / nu) -
                               quarter_turns * WIDE_PI / 2.0L - WIDE_PI / 4.0L;
        const double rest = double(std::fmod(wide_rest, 2.0L * WIDE_PI));
        cos_xi = std::cos(x) * std::cos(rest) - std::sin(x) * std::sin(rest);
        sin_xi = std::sin(x) * std::cos(rest) + std::cos(x) * std::sin(rest);
    }
    const double a = std::sqrt(2.0 / PI) / (std::sqrt(nu) * std::sqrt(w));
    return Pair{a * (cos_xi * p + sin_xi * q), a * (sin_xi * p - cos_xi * q)};
}

double band_half_width(double nu) { return BAND_WIDTH * std::cbrt(nu); }

// J_nu(x) for a whole nu above the platform's orders and x > 0.
double j_of_order(double nu, double x) {
    const double band = band_half_width(nu);
    if (x <= nu - band) return debye_below(nu, x).j;
    if (x >= nu + band) return debye_above(nu, x).j;
    // Downward from the first order beyond the band: stable for J.
    const double top = std::ceil(x + band);
    double upper = debye_below(top + 1.0, x).j;
    double current = debye_below(top, x).j;
    for (double k = top; k > nu; k -= 1.0) {
        const double lower = (2.0 * k / x) * current - upper;
        upper = current;
        current = lower;
    }
    return current;
}

// Y_nu(x) for a whole nu above the platform's orders and x > 0.
double y_of_order(double nu, double x) {
    const double band = band_half_width(nu);
    if (x <= nu - band) return debye_below(nu, x).y;
    if (x >= nu + band) return debye_above(nu, x).y;
    // Upward from the last order below the band: stable for Y.
    const double bottom = std::floor(x - band);
    double lower = debye_above(bottom - 1.0, x).y;
    double current = debye_above(bottom, x).y;
    for (double k = bottom; k < nu; k += 1.0) {
        const double upper = (2.0 * k / x) * current - lower;
        lower = current;
        current = upper;
    }
    return current;
}

// (-1)^n for the sign rules J_-n = J_n(-x) = (-1)^n J_n.
bool is_odd(double order) { return std::fmod(order, 2.0) != 0.0; }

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
    // J_n of a small positive x is positive; the sign rules give the rest,
    // for a zero as well.
    const bool negative = is_odd(order) && ((n < 0) != (x < 0.0));
    if (bessel_j_underflows(order, std::fabs(x))) return negative ? -0.0 : 0.0;
    const double j = j_of_order(order, std::fabs(x));
    return negative ? -j : j;
}

double bessel_y(int n, double x) {
    const double order = std::fabs(double(n));
    if (order <= PLATFORM_BESSEL_ORDER_MAX || !std::isfinite(x) || !(x > 0.0)) return platform_y(n, x);
    const double y = y_of_order(order, x);
    return is_odd(order) && n < 0 ? -y : y;
}
