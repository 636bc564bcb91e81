// Enclosures: what one stack entry of the evaluator can hold over a whole box
// of points. A bound [lo, hi] on every defined value, and whether some point
// may give a defined value and whether some point may give an undefined one.
// Every operation here is sound for the evaluator's own double results: an
// enclosure never leaves out a value or a definedness that some point of the
// box produces.
//
//   Enclosure x = values(0.5, 2.0);
//   Enclosure r = add(x, values(1.0, 1.0));   // [1.5, 3.0], always defined
//   Enclosure s = checked_range(-INF, 1.0);   // may be undefined (overflow)
#pragma once

#include "expr/operations.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>

inline constexpr double INF = std::numeric_limits<double>::infinity();
inline constexpr double LARGEST = DBL_MAX;

struct Enclosure {
    double lo = 0.0;        // bounds of the defined values; may be infinite for
    double hi = 0.0;        // values pushed as such (a constant of 1e999)
    bool defined = false;   // some point may give a defined value
    bool undefined = false; // some point may give an undefined value
};

inline Enclosure never_defined() { return Enclosure{0.0, 0.0, false, true}; }
inline Enclosure values(double lo, double hi) { return Enclosure{lo, hi, true, false}; }
inline Enclosure point(double v) {
    return std::isnan(v) ? never_defined() : values(v, v);
}
// Any finite value or undefined: always sound.
inline Enclosure anything() { return Enclosure{-LARGEST, LARGEST, true, true}; }
inline Enclosure maybe_undefined(Enclosure e) {
    e.undefined = true;
    return e;
}

inline Enclosure unite(const Enclosure& a, const Enclosure& b) {
    if (!a.defined) return Enclosure{b.lo, b.hi, b.defined, a.undefined || b.undefined};
    if (!b.defined) return Enclosure{a.lo, a.hi, true, a.undefined || b.undefined};
    return Enclosure{std::fmin(a.lo, b.lo), std::fmax(a.hi, b.hi), true, a.undefined || b.undefined};
}

inline bool finite_bounds(const Enclosure& a) { return a.lo >= -LARGEST && a.hi <= LARGEST; }

// The evaluator's rule that a result which is not finite is undefined,
// applied to the raw results in [lo, hi] (possibly infinite, NaN for results
// that may be NaN).
inline Enclosure checked_range(double lo, double hi) {
    if (std::isnan(lo) || std::isnan(hi)) return anything();
    Enclosure e{lo, hi, true, false};
    if (lo < -LARGEST) { e.lo = -LARGEST; e.undefined = true; }
    if (hi > LARGEST) { e.hi = LARGEST; e.undefined = true; }
    if (e.lo > e.hi) e = never_defined();
    return e;
}
inline Enclosure checked(const Enclosure& e) {
    if (!e.defined) return e;
    Enclosure r = checked_range(e.lo, e.hi);
    r.undefined = r.undefined || e.undefined;
    return r;
}

// The next double below and above x (the bit patterns of doubles of one
// sign are ordered like their values); infinities and NaN stay.
inline double up(double x) {
    if (!(x < INF)) return x;
    if (x == 0.0) return std::numeric_limits<double>::denorm_min();
    // memcpy rather than std::bit_cast, which the web build's library lacks;
    // both compile to one register move.
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    bits = x > 0.0 ? bits + 1 : bits - 1;
    double next = 0.0;
    std::memcpy(&next, &bits, sizeof next);
    return next;
}
inline double down(double x) { return -up(-x); }

// k units in the last place of a magnitude (at least the smallest denormal).
inline double ulps_of(double magnitude, double k) {
    const double m = std::fabs(magnitude);
    if (!(m <= LARGEST)) return INF;
    if (m < DBL_MIN) return k * std::numeric_limits<double>::denorm_min();
    return k * std::ldexp(1.0, std::ilogb(m) - 52);
}

// [lo, hi] widened outward by k ulps of the larger magnitude, then checked:
// the enclosure of a library function's results whose exact values lie in
// [lo, hi] and whose error is below k / 2 ulps.
inline Enclosure widened(double lo, double hi, double k) {
    if (std::isnan(lo) || std::isnan(hi)) return anything();
    const double e = ulps_of(std::fmax(std::fabs(lo), std::fabs(hi)), k);
    const double wlo = std::isinf(lo) ? lo : down(lo - e);
    const double whi = std::isinf(hi) ? hi : up(hi + e);
    return checked_range(wlo, whi);
}

// --- outward-rounded arithmetic ------------------------------------------------
// Rounding to nearest is monotone, so the evaluator's a + b over a box lies
// between the rounded sums of the corners; rounding those outward when they
// are inexact also encloses the real results. Exactness is found by the
// error-free transformations (two-sum, the split product).

// The exact error of s = a + b (finite).
inline double sum_error(double a, double b, double s) {
    const double bb = s - a;
    return (a - (s - bb)) + (b - bb);
}
inline double add_down(double a, double b) {
    const double s = a + b;
    if (!std::isfinite(s)) return s;
    return sum_error(a, b, s) < 0.0 ? down(s) : s;
}
inline double add_up(double a, double b) {
    const double s = a + b;
    if (!std::isfinite(s)) return s;
    return sum_error(a, b, s) > 0.0 ? up(s) : s;
}

// Whether a * b is exactly p (the evaluator's split product, where no step
// can overflow or lose bits to underflow); false when it cannot tell.
inline bool product_exact(double a, double b, double p) {
    if (a == 0.0 || b == 0.0) return p == 0.0;
    constexpr double BIG = 0x1p500;
    constexpr double SMALL = 0x1p-400;
    const double fa = std::fabs(a), fb = std::fabs(b), fp = std::fabs(p);
    if (!(fa < BIG && fb < BIG && fp > SMALL && fp < BIG)) return false;
    const DoubleDouble product = two_product(a, b);
    return product.hi == p && product.lo == 0.0;
}
// The product's bounds: exact when the product is, else one step outward.
inline double mul_down(double a, double b) {
    const double p = a * b;
    if (!std::isfinite(p) || product_exact(a, b, p)) return p;
    return down(p);
}
inline double mul_up(double a, double b) {
    const double p = a * b;
    if (!std::isfinite(p) || product_exact(a, b, p)) return p;
    return up(p);
}
inline double div_down(double a, double b) {
    const double q = a / b;
    if (!std::isfinite(q) || a == 0.0) return q;
    return product_exact(q, b, a) ? q : down(q);
}
inline double div_up(double a, double b) {
    const double q = a / b;
    if (!std::isfinite(q) || a == 0.0) return q;
    return product_exact(q, b, a) ? q : up(q);
}

// The ring operations, undefined where an operand is, sound for infinite
// operands too.
Enclosure add(const Enclosure& a, const Enclosure& b);
Enclosure subtract(const Enclosure& a, const Enclosure& b);
Enclosure multiply(const Enclosure& a, const Enclosure& b);
Enclosure divide(const Enclosure& a, const Enclosure& b);
Enclosure square(const Enclosure& a);
