// The ring operations on enclosures, with outward-rounded corners.

#include "exact/enclosure.h"

#include <algorithm>

namespace {

double min4(double a, double b, double c, double d) { return std::min(std::min(a, b), std::min(c, d)); }
double max4(double a, double b, double c, double d) { return std::max(std::max(a, b), std::max(c, d)); }

// a / b for a divisor that keeps one sign (b.lo > 0 or b.hi < 0).
Enclosure divide_one_sign(const Enclosure& a, double b_lo, double b_hi) {
    const double lo = min4(div_down(a.lo, b_lo), div_down(a.lo, b_hi), div_down(a.hi, b_lo),
                           div_down(a.hi, b_hi));
    const double hi = max4(div_up(a.lo, b_lo), div_up(a.lo, b_hi), div_up(a.hi, b_lo),
                           div_up(a.hi, b_hi));
    return checked_range(lo, hi);
}

Enclosure multiply_defined(const Enclosure& a, const Enclosure& b);
Enclosure divide_defined(const Enclosure& a, const Enclosure& b);
Enclosure square_defined(const Enclosure& a);

// An operation on undefined operands is undefined; the result of op on the
// defined parts, with the operands' undefinedness added.
template <typename Op>
Enclosure strict(const Enclosure& a, const Enclosure& b, Op op) {
    if (!a.defined || !b.defined) return never_defined();
    Enclosure r = op(a, b);
    r.undefined = r.undefined || a.undefined || b.undefined;
    return r;
}

// Sums over the extended reals are monotone too, unless an infinity of one
// sign meets one of the other (NaN).
Enclosure sum(const Enclosure& a, const Enclosure& b) {
    if ((a.hi == INF && b.lo == -INF) || (a.lo == -INF && b.hi == INF)) return anything();
    return checked_range(add_down(a.lo, b.lo), add_up(a.hi, b.hi));
}

}  // namespace

Enclosure add(const Enclosure& a, const Enclosure& b) { return strict(a, b, sum); }

Enclosure subtract(const Enclosure& a, const Enclosure& b) {
    return strict(a, b, [](const Enclosure& p, const Enclosure& q) {
        return sum(p, Enclosure{-q.hi, -q.lo, true, false});
    });
}

Enclosure multiply(const Enclosure& a, const Enclosure& b) { return strict(a, b, multiply_defined); }
Enclosure divide(const Enclosure& a, const Enclosure& b) { return strict(a, b, divide_defined); }
Enclosure square(const Enclosure& a) {
    if (!a.defined) return never_defined();
    Enclosure r = square_defined(a);
    r.undefined = r.undefined || a.undefined;
    return r;
}

namespace {

// One corner's product with its outward neighbours when it is inexact.
struct CornerProduct {
    double lo = 0.0;
    double hi = 0.0;
};
CornerProduct corner_product(double a, double b) {
    const double p = a * b;
    if (!std::isfinite(p) || product_exact(a, b, p)) return {p, p};
    return {down(p), up(p)};
}

Enclosure multiply_defined(const Enclosure& a, const Enclosure& b) {
    if (!finite_bounds(a) || !finite_bounds(b)) return anything();
    if (a.lo == a.hi && b.lo == b.hi) {
        const CornerProduct p = corner_product(a.lo, b.lo);
        return checked_range(p.lo, p.hi);
    }
    const CornerProduct c[4] = {corner_product(a.lo, b.lo), corner_product(a.lo, b.hi),
                                corner_product(a.hi, b.lo), corner_product(a.hi, b.hi)};
    return checked_range(min4(c[0].lo, c[1].lo, c[2].lo, c[3].lo), max4(c[0].hi, c[1].hi, c[2].hi, c[3].hi));
}

Enclosure square_defined(const Enclosure& a) {
    if (!finite_bounds(a)) return anything();
    if (a.lo >= 0.0) return checked_range(mul_down(a.lo, a.lo), mul_up(a.hi, a.hi));
    if (a.hi <= 0.0) return checked_range(mul_down(a.hi, a.hi), mul_up(a.lo, a.lo));
    return checked_range(0.0, std::max(mul_up(a.lo, a.lo), mul_up(a.hi, a.hi)));
}

// A divisor that may be zero: the zero gives an infinite or NaN result
// (undefined); the rest is bounded by the smallest magnitudes beside zero.
Enclosure divide_defined(const Enclosure& a, const Enclosure& b) {
    if (!finite_bounds(a) || !finite_bounds(b)) return anything();
    constexpr double TINY = std::numeric_limits<double>::denorm_min();
    if (b.lo > 0.0 || b.hi < 0.0) return divide_one_sign(a, b.lo, b.hi);
    if (b.lo == 0.0 && b.hi == 0.0) return never_defined();
    if (b.lo < 0.0 && b.hi > 0.0) return anything();
    if (b.lo == 0.0) return maybe_undefined(divide_one_sign(a, TINY, b.hi));
    return maybe_undefined(divide_one_sign(a, b.lo, -TINY));
}

}  // namespace
