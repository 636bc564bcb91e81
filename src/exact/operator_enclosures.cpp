// One enclosure per operator of the list in expr/relation_code.h, each
// following the evaluator's computation of that operator step by step:
// the same formula, the same domain tests, the same "not finite is
// undefined" rule. Library functions get a margin of LIBRARY_ULPS units in
// the last place, several times the largest error documented for this
// platform's math library (at most 2 ulps for the functions used here); the
// Bessel functions, whose relative error near their zeros is unbounded, get
// an absolute margin instead.

#include "exact/operator_enclosures.h"

#include "expr/expr.h"
#include "expr/operations.h"
#include "expr/relation_code.h"

#include <algorithm>
#include <array>

namespace {

constexpr double LIBRARY_ULPS = 16.0;
constexpr double BESSEL_ABSOLUTE_ERROR = 0x1p-32;
// Beyond this magnitude the period of sin, cos and tan is not resolved.
constexpr double LARGEST_PERIODIC_ARGUMENT = 0x1p40;

using LibraryFunction = double (*)(double);

double lib_sin(double x) { return std::sin(x); }
double lib_cos(double x) { return std::cos(x); }
double lib_tan(double x) { return std::tan(x); }
double lib_asin(double x) { return std::asin(x); }
double lib_acos(double x) { return std::acos(x); }
double lib_atan(double x) { return std::atan(x); }
double lib_log(double x) { return std::log(x); }
double lib_log10(double x) { return std::log10(x); }
double lib_exp(double x) { return std::exp(x); }
double lib_alog(double x) { return std::pow(10.0, x); }
double lib_sinh(double x) { return std::sinh(x); }
double lib_cosh(double x) { return std::cosh(x); }
double lib_tanh(double x) { return std::tanh(x); }
double lib_asinh(double x) { return std::asinh(x); }
double lib_acosh(double x) { return std::acosh(x); }
double lib_atanh(double x) { return std::atanh(x); }

Enclosure increasing(LibraryFunction f, const Enclosure& a) {
    return widened(f(a.lo), f(a.hi), LIBRARY_ULPS);
}
Enclosure decreasing(LibraryFunction f, const Enclosure& a) {
    return widened(f(a.hi), f(a.lo), LIBRARY_ULPS);
}

// Applies a strict step to the defined part of e, keeping e's undefinedness.
template <typename Step>
Enclosure then(const Enclosure& e, Step step) {
    if (!e.defined) return never_defined();
    Enclosure r = step(values(e.lo, e.hi));
    r.undefined = r.undefined || e.undefined;
    return r;
}

// The part of a inside [lo, hi]; values outside make the result undefined.
Enclosure restricted(const Enclosure& a, double lo, double hi) {
    if (a.hi < lo || a.lo > hi) return never_defined();
    Enclosure r = values(std::max(a.lo, lo), std::min(a.hi, hi));
    r.undefined = a.lo < lo || a.hi > hi;
    return r;
}

// Whether [lo, hi] may hold offset + k * period for an integer k; errs
// towards yes.
bool may_hold_multiple(double lo, double hi, double offset, double period) {
    const double t_lo = (lo - offset) / period;
    const double t_hi = (hi - offset) / period;
    const double slack = 1e-9 + 1e-14 * std::max(std::fabs(t_lo), std::fabs(t_hi));
    return std::floor(t_hi + slack) >= std::ceil(t_lo - slack);
}

constexpr double TWO_PI = 2.0 * CONST_PI;
constexpr double HALF_PI = 0.5 * CONST_PI;

// sin or cos: monotone between critical points; the extremes are included
// where a maximum or minimum may lie in the range.
Enclosure periodic_wave(LibraryFunction f, const Enclosure& a, double max_offset, double min_offset) {
    if (!finite_bounds(a)) return maybe_undefined(values(-1.0, 1.0));
    if (a.hi - a.lo >= 6.0 || std::max(std::fabs(a.lo), std::fabs(a.hi)) > LARGEST_PERIODIC_ARGUMENT)
        return values(-1.0, 1.0);
    const double f_lo = f(a.lo), f_hi = f(a.hi);
    Enclosure r = widened(std::min(f_lo, f_hi), std::max(f_lo, f_hi), LIBRARY_ULPS);
    if (may_hold_multiple(a.lo, a.hi, max_offset, TWO_PI)) r.hi = 1.0;
    if (may_hold_multiple(a.lo, a.hi, min_offset, TWO_PI)) r.lo = -1.0;
    r.lo = std::max(r.lo, -1.0);
    r.hi = std::min(r.hi, 1.0);
    return r;
}

Enclosure sine(const Enclosure& a) { return periodic_wave(lib_sin, a, HALF_PI, -HALF_PI); }
Enclosure cosine(const Enclosure& a) { return periodic_wave(lib_cos, a, 0.0, CONST_PI); }

// tan of a double is never infinite, so a range over a pole is any finite value.
Enclosure tangent(const Enclosure& a) {
    if (!finite_bounds(a)) return anything();
    if (a.hi - a.lo >= 3.0 || std::max(std::fabs(a.lo), std::fabs(a.hi)) > LARGEST_PERIODIC_ARGUMENT ||
        may_hold_multiple(a.lo, a.hi, HALF_PI, CONST_PI))
        return values(-LARGEST, LARGEST);
    return increasing(lib_tan, a);
}

Enclosure natural_log(const Enclosure& a) {
    return then(restricted(a, std::numeric_limits<double>::denorm_min(), INF),
                [](const Enclosure& d) { return increasing(lib_log, d); });
}

Enclosure reciprocal(const Enclosure& a) { return divide(values(1.0, 1.0), a); }

// factorial is non-decreasing (0 below zero, then 1, 1, 2, 6, ...) until its
// product overflows, from 171 on, where it fails.
Enclosure factorial_raw(const Enclosure& a) {
    if (std::isnan(a.lo) || std::isnan(a.hi)) return anything();
    static const double largest_factorial = factorial(170.0);
    const double lo = factorial(a.lo);
    const double hi = factorial(a.hi);
    if (std::isnan(lo)) return never_defined();
    if (std::isnan(hi)) return Enclosure{lo, largest_factorial, true, true};
    return values(lo, hi);
}

// A function with |f| <= bound and |f'| <= slope on the range: the
// library's value at the middle, plus the slope times the half width, plus
// the library's error at both places.
Enclosure lipschitz_around_middle(double v_at_middle, double slope, double bound, const Enclosure& b) {
    const double mid = b.lo + (b.hi - b.lo) * 0.5;
    const double half_width = up(std::max(mid - b.lo, b.hi - mid));
    const double spread = up(up(slope * half_width) + 2.0 * BESSEL_ABSOLUTE_ERROR);
    const double limit = bound + BESSEL_ABSOLUTE_ERROR;
    return values(std::max(down(v_at_middle - spread), -limit), std::min(up(v_at_middle + spread), limit));
}

// Bessel functions of the first kind of integer order are bounded by 1 and
// have a slope of at most 1.
Enclosure bessel_first_kind(double (*at)(double, int), int n, const Enclosure& b) {
    if (!finite_bounds(b)) return maybe_undefined(values(-1.0, 1.0));
    return lipschitz_around_middle(at(b.lo + (b.hi - b.lo) * 0.5, n), 1.0, 1.0, b);
}
double jn_at(double x, int n) { return bessel_j(n, x); }

// The integer orders of j_n and y_n for a range of a: the one order when
// trunc is constant on it, and whether an order may be out of range (the
// int range, as the evaluator takes it). The lowest order is computed by a
// recurrence step, whose result is bounded by nothing proven here.
struct BesselOrders {
    bool single = false;
    int order = 0;
    bool some_valid = false;
    bool some_invalid = false;
    bool lowest_possible = false;
};
BesselOrders bessel_orders(const Enclosure& a) {
    BesselOrders o;
    const double t_lo = std::trunc(a.lo), t_hi = std::trunc(a.hi);
    o.some_valid = t_hi >= MIN_BESSEL_ORDER && t_lo <= MAX_BESSEL_ORDER;
    o.some_invalid = t_lo < MIN_BESSEL_ORDER || t_hi > MAX_BESSEL_ORDER;
    o.lowest_possible = t_lo <= MIN_BESSEL_ORDER && t_hi >= MIN_BESSEL_ORDER;
    o.single = t_lo == t_hi && o.some_valid && !o.some_invalid && !o.lowest_possible;
    if (o.single) o.order = int(t_lo);
    return o;
}

// Truth of an operand as the logical operators test it: greater than zero
// and defined is true; anything else, undefined included, is false.
struct Truth {
    bool may_be_true = false;
    bool may_be_false = false;
};
Truth truth_of(const Enclosure& a) {
    return Truth{a.defined && a.hi > 0.0, a.undefined || (a.defined && a.lo <= 0.0)};
}

Enclosure truth_values(bool may_be_one, bool may_be_zero) {
    if (may_be_one && may_be_zero) return values(0.0, 1.0);
    return may_be_one ? values(1.0, 1.0) : values(0.0, 0.0);
}

// A comparison of two defined ranges: 1 where it surely holds, 0 where it
// surely fails.
Enclosure comparison(bool surely_holds, bool surely_fails) {
    return truth_values(!surely_fails, !surely_holds);
}

template <uint8_t CODE> Enclosure unary_enclosure(const Enclosure& a) = delete;
template <uint8_t CODE> Enclosure binary_enclosure(const Enclosure& a, const Enclosure& b) = delete;

#define UNARY(code) template <> Enclosure unary_enclosure<code>(const Enclosure& a)
#define BINARY(code) template <> Enclosure binary_enclosure<code>(const Enclosure& a, const Enclosure& b)

// --- arithmetic and rounding: a is the defined part of the operand ----------------

UNARY(OPC_NEG) { return checked_range(-a.hi, -a.lo); }
UNARY(OPC_INV) { return reciprocal(a); }
UNARY(OPC_SQRT) {
    return then(restricted(a, 0.0, INF),
                [](const Enclosure& d) { return checked_range(std::sqrt(d.lo), std::sqrt(d.hi)); });
}
UNARY(OPC_SQ) { return square(a); }
// round, ceil, floor, int and sign are monotone: the evaluator's own
// functions at the ends bound them.
UNARY(OPC_ROUND) {
    if (!finite_bounds(a)) return anything();
    return checked_range(round_half_away(a.lo), round_half_away(a.hi));
}
UNARY(OPC_CEIL) { return checked_range(std::ceil(a.lo), std::ceil(a.hi)); }
UNARY(OPC_FLOOR) { return checked_range(std::floor(a.lo), std::floor(a.hi)); }
UNARY(OPC_INT) {
    if (!finite_bounds(a)) return anything();
    return values(integer_part(a.lo), integer_part(a.hi));
}
// fmod(a, 1) rises from one integer to the next (through 0 between -1 and 1)
// and falls back at each integer other than 0.
UNARY(OPC_FRAC) {
    if (!finite_bounds(a)) return anything();
    if (std::trunc(a.lo) == std::trunc(a.hi)) return values(std::fmod(a.lo, 1.0), std::fmod(a.hi, 1.0));
    return values(a.lo < 0.0 ? -1.0 : 0.0, a.hi > 0.0 ? 1.0 : 0.0);
}
UNARY(OPC_ABS) {
    if (a.lo >= 0.0) return checked_range(a.lo, a.hi);
    if (a.hi <= 0.0) return checked_range(-a.hi, -a.lo);
    return checked_range(0.0, std::max(-a.lo, a.hi));
}
UNARY(OPC_SIGN) { return values(sign_of(a.lo), sign_of(a.hi)); }
UNARY(OPC_FACT) { return checked(factorial_raw(a)); }

// --- definedness: a is the whole operand ---------------------------------------------

UNARY(OPC_ISREAL) { return truth_values(a.defined, a.undefined); }
UNARY(OPC_NOT) {
    const Truth t = truth_of(a);
    return truth_values(t.may_be_false, t.may_be_true);
}

// --- circular functions ----------------------------------------------------------------

UNARY(OPC_SIN) { return sine(a); }
UNARY(OPC_COS) { return cosine(a); }
UNARY(OPC_TAN) { return tangent(a); }
UNARY(OPC_ASIN) {
    return then(restricted(a, -1.0, 1.0), [](const Enclosure& d) { return increasing(lib_asin, d); });
}
UNARY(OPC_ACOS) {
    return then(restricted(a, -1.0, 1.0), [](const Enclosure& d) { return decreasing(lib_acos, d); });
}
UNARY(OPC_ATAN) { return increasing(lib_atan, a); }
UNARY(OPC_COT) { return then(tangent(a), reciprocal); }
UNARY(OPC_SEC) { return then(cosine(a), reciprocal); }
UNARY(OPC_CSC) { return then(sine(a), reciprocal); }
UNARY(OPC_ACOT) {
    return then(reciprocal(a), [](const Enclosure& d) { return increasing(lib_atan, d); });
}
UNARY(OPC_ASEC) { return then(reciprocal(a), unary_enclosure<OPC_ACOS>); }
UNARY(OPC_ACSC) { return then(reciprocal(a), unary_enclosure<OPC_ASIN>); }
UNARY(OPC_RADDEG) {
    return then(multiply(a, values(180.0, 180.0)),
                [](const Enclosure& d) { return divide(d, values(CONST_PI, CONST_PI)); });
}
UNARY(OPC_DEGRAD) {
    return then(multiply(a, values(CONST_PI, CONST_PI)),
                [](const Enclosure& d) { return divide(d, values(180.0, 180.0)); });
}

// --- logarithmic and hyperbolic functions ------------------------------------------------

UNARY(OPC_LN) { return natural_log(a); }
UNARY(OPC_LOG) {
    return then(restricted(a, std::numeric_limits<double>::denorm_min(), INF),
                [](const Enclosure& d) { return increasing(lib_log10, d); });
}
// Powers of a positive base are never negative, whatever the margin says.
Enclosure not_negative(Enclosure e) {
    if (e.defined) e.lo = std::max(e.lo, 0.0);
    return e;
}
UNARY(OPC_EXP) { return not_negative(increasing(lib_exp, a)); }
UNARY(OPC_ALOG) { return not_negative(increasing(lib_alog, a)); }
UNARY(OPC_SINH) { return increasing(lib_sinh, a); }
UNARY(OPC_TANH) { return increasing(lib_tanh, a); }
UNARY(OPC_COSH) {
    if (a.lo >= 0.0) return increasing(lib_cosh, a);
    if (a.hi <= 0.0) return decreasing(lib_cosh, a);
    const Enclosure r = widened(1.0, std::max(lib_cosh(a.lo), lib_cosh(a.hi)), LIBRARY_ULPS);
    return r.defined ? Enclosure{down(1.0), r.hi, true, r.undefined} : r;
}
// The platform's inverse hyperbolics, increasing on their domains.
UNARY(OPC_ASINH) { return increasing(lib_asinh, a); }
UNARY(OPC_ACOSH) {
    const Enclosure d = restricted(a, 1.0, INF);
    if (!d.defined) return d;
    Enclosure r = increasing(lib_acosh, d);
    r.undefined = r.undefined || d.undefined;
    return r;
}
// Undefined at |a| >= 1, so only the inside of (-1, 1) is defined.
UNARY(OPC_ATANH) {
    const Enclosure d = restricted(a, -1.0, 1.0);
    if (!d.defined) return d;
    const Enclosure inside{std::max(d.lo, std::nextafter(-1.0, 0.0)), std::min(d.hi, std::nextafter(1.0, 0.0)),
                           true, d.undefined || d.lo <= -1.0 || d.hi >= 1.0};
    if (inside.lo > inside.hi) return never_defined();
    Enclosure r = increasing(lib_atanh, inside);
    r.undefined = r.undefined || inside.undefined;
    return r;
}

// --- Bessel functions --------------------------------------------------------------------

UNARY(OPC_J0) { return bessel_first_kind(jn_at, 0, a); }
UNARY(OPC_J1) { return bessel_first_kind(jn_at, 1, a); }
// From 1 on, |Y0| and |Y1| stay below 1, |Y0'| = |Y1| below 1 and
// |Y1'| = |Y0 - Y1 / x| below 2; nearer 0 they are unbounded: any value.
// Undefined at 0 and below; y1 also overflows just above 0.
Enclosure bessel_second_kind(double (*at)(double), double slope, double always_defined_from,
                             const Enclosure& a) {
    if (a.hi <= 0.0) return never_defined();
    if (a.lo >= 1.0 && a.hi <= LARGEST) return lipschitz_around_middle(at(a.lo + (a.hi - a.lo) * 0.5), slope, 1.0, a);
    return Enclosure{-LARGEST, LARGEST, true, !(a.lo >= always_defined_from)};
}
double lib_y0(double x) { return ::y0(x); }
double lib_y1(double x) { return ::y1(x); }
UNARY(OPC_Y0) { return bessel_second_kind(lib_y0, 1.0, std::numeric_limits<double>::denorm_min(), a); }
UNARY(OPC_Y1) { return bessel_second_kind(lib_y1, 2.0, 1e-300, a); }

// --- binary arithmetic: a and b are the defined parts -----------------------------------

BINARY(OPC_ADD) { return add(a, b); }
BINARY(OPC_SUB) { return subtract(a, b); }
BINARY(OPC_MUL) { return multiply(a, b); }
BINARY(OPC_DIV) { return divide(a, b); }

// pow(a, b), with a ^ 2 computed as a * a (within pow's margin of it). Over
// positive bases pow is monotone in each operand, so the corners bound it; a
// zero base gives 0, 1 or an infinity; a negative base needs an integer
// exponent and gives plus or minus the power of its magnitude.
BINARY(OPC_POW) {
    if (!finite_bounds(a) || !finite_bounds(b)) return anything();
    if (b.lo == 2.0 && b.hi == 2.0) return square(a);
    constexpr double TINY = std::numeric_limits<double>::denorm_min();
    Enclosure r{0.0, 0.0, false, false};
    const auto magnitude_power = [&b](double lo, double hi) {
        const double c[4] = {std::pow(lo, b.lo), std::pow(lo, b.hi), std::pow(hi, b.lo), std::pow(hi, b.hi)};
        return not_negative(widened(std::min(std::min(c[0], c[1]), std::min(c[2], c[3])),
                                    std::max(std::max(c[0], c[1]), std::max(c[2], c[3])), LIBRARY_ULPS));
    };
    if (a.hi > 0.0) r = unite(r, magnitude_power(std::max(a.lo, TINY), a.hi));
    if (a.lo <= 0.0 && a.hi >= 0.0) {
        if (b.hi > 0.0) r = unite(r, values(0.0, 0.0));
        if (b.lo <= 0.0 && b.hi >= 0.0) r = unite(r, values(1.0, 1.0));
        if (b.lo < 0.0) r.undefined = true;
    }
    if (a.lo < 0.0) {
        const bool one_integer = b.lo == b.hi && std::trunc(b.lo) == b.lo;
        const bool any_integer = std::ceil(b.lo) <= b.hi;
        if (!one_integer) r.undefined = true;
        if (any_integer) {
            Enclosure m = magnitude_power(std::max(-std::min(a.hi, -TINY), TINY), -a.lo);
            if (m.defined) {
                const bool even = one_integer && std::fmod(b.lo, 2.0) == 0.0;
                const bool odd = one_integer && !even;
                if (odd) m = Enclosure{-m.hi, -m.lo, true, m.undefined};
                else if (!even) m.lo = -m.hi;
            }
            r = unite(r, m);
        }
    }
    if (!r.defined && !r.undefined) return never_defined();
    return r;
}

// fmod(a, b), 0 for b = 0. Between two multiples of a constant divisor the
// remainder rises with a; otherwise it keeps a's sign, below |a| and |b|.
BINARY(OPC_MOD) {
    if (!finite_bounds(a) || !finite_bounds(b)) return anything();
    // Both ends lie between the same two multiples exactly when the remainders
    // differ by what the ends differ by (a multiple of m between them would
    // take m off, far more than the rounding of a width below m * 2^40).
    if (b.lo == b.hi && b.lo != 0.0) {
        const double m = std::fabs(b.lo);
        const double r_lo = std::fmod(a.lo, m), r_hi = std::fmod(a.hi, m);
        const double width = a.hi - a.lo;
        if (width < m * 0x1p40 && r_lo <= r_hi && r_hi - r_lo == width) return values(r_lo, r_hi);
    }
    const double b_max = std::max(std::fabs(b.lo), std::fabs(b.hi));
    const double lo = a.lo < 0.0 ? -std::min(-a.lo, b_max) : 0.0;
    const double hi = a.hi > 0.0 ? std::min(a.hi, b_max) : 0.0;
    return values(lo, hi);
}

// factorial(a) / factorial(a - b) / factorial(b): a factorial that
// overflows makes the quotient undefined.
BINARY(OPC_PERM) {
    const Enclosure difference{add_down(a.lo, -b.hi), add_up(a.hi, -b.lo), true, false};
    return divide(factorial_raw(a), factorial_raw(difference));
}
BINARY(OPC_COMB) {
    return then(binary_enclosure<OPC_PERM>(a, b),
                [&b](const Enclosure& q) { return divide(q, factorial_raw(b)); });
}
BINARY(OPC_MAX) { return checked_range(std::max(a.lo, b.lo), std::max(a.hi, b.hi)); }
BINARY(OPC_MIN) { return checked_range(std::min(a.lo, b.lo), std::min(a.hi, b.hi)); }

// atan2(b, a): the angle of (a, b). Over a box clear of the origin and of
// the cut along the negative a axis it is continuous and its extremes lie
// at the corners.
BINARY(OPC_ATAN2) {
    if (!finite_bounds(a) || !finite_bounds(b)) return maybe_undefined(values(-4.0, 4.0));
    const bool touches_cut = a.lo <= 0.0 && b.lo <= 0.0 && b.hi >= 0.0;
    if (touches_cut) return values(-4.0, 4.0);
    const double c[4] = {std::atan2(b.lo, a.lo), std::atan2(b.lo, a.hi), std::atan2(b.hi, a.lo),
                         std::atan2(b.hi, a.hi)};
    return widened(std::min(std::min(c[0], c[1]), std::min(c[2], c[3])),
                   std::max(std::max(c[0], c[1]), std::max(c[2], c[3])), LIBRARY_ULPS);
}
// log(b) / log(a), the quotient checked, not the logarithms: an infinite
// base (a constant or a variable may hold one) gives log(b) / infinity, a
// defined 0 for a finite b, and NaN for an infinite one. A finite base and an
// infinite b give an infinite quotient. The evaluator refuses a <= 0, b <= 0
// and a = 1, where log(a) is 0.
BINARY(OPC_LOGB) {
    constexpr double TINY = std::numeric_limits<double>::denorm_min();
    const Enclosure finite_a = restricted(a, TINY, LARGEST);
    const Enclosure finite_b = restricted(b, TINY, LARGEST);
    const bool base_may_be_infinite = a.hi == INF;
    const bool b_may_be_infinite = b.hi == INF;
    Enclosure r{0.0, 0.0, false, a.lo <= 0.0 || b.lo <= 0.0};
    if (finite_a.defined && finite_b.defined) {
        const Enclosure log_a = increasing(lib_log, finite_a);
        const Enclosure log_b = increasing(lib_log, finite_b);
        Enclosure q = divide(values(log_b.lo, log_b.hi), values(log_a.lo, log_a.hi));
        q.undefined = q.undefined || log_a.undefined || log_b.undefined || (a.lo <= 1.0 && a.hi >= 1.0);
        r = unite(r, q);
    }
    if (base_may_be_infinite && finite_b.defined) r = unite(r, values(0.0, 0.0));
    if ((base_may_be_infinite || finite_a.defined) && b_may_be_infinite) r.undefined = true;
    return r;
}
BINARY(OPC_JN) {
    const BesselOrders o = bessel_orders(a);
    if (!o.some_valid) return never_defined();
    if (o.lowest_possible) return anything();
    Enclosure r = o.single ? bessel_first_kind(jn_at, o.order, b)
                           : values(-1.0 - BESSEL_ABSOLUTE_ERROR, 1.0 + BESSEL_ABSOLUTE_ERROR);
    r.undefined = r.undefined || o.some_invalid;
    return r;
}
BINARY(OPC_YN) {
    const BesselOrders o = bessel_orders(a);
    if (!o.some_valid || b.hi <= 0.0) return never_defined();
    return Enclosure{-LARGEST, LARGEST, true, true};
}

// --- comparisons --------------------------------------------------------------------------

BINARY(OPC_LT) { return comparison(a.hi < b.lo, a.lo >= b.hi); }
BINARY(OPC_GT) { return comparison(a.lo > b.hi, a.hi <= b.lo); }
BINARY(OPC_LE) { return comparison(a.hi <= b.lo, a.lo > b.hi); }
BINARY(OPC_GE) { return comparison(a.lo >= b.hi, a.hi < b.lo); }
BINARY(OPC_EQ) {
    return comparison(a.lo == a.hi && b.lo == b.hi && a.lo == b.lo, a.hi < b.lo || b.hi < a.lo);
}

// --- definedness-aware binary operators: a and b are the whole operands -------------------

// Both defined: a <> b. One undefined: 1. Both undefined: undefined.
BINARY(OPC_NE) {
    Enclosure r{0.0, 0.0, false, false};
    if (a.defined && b.defined) {
        const bool surely_equal = a.lo == a.hi && b.lo == b.hi && a.lo == b.lo;
        const bool surely_differ = a.hi < b.lo || b.hi < a.lo;
        r = unite(r, comparison(surely_differ, surely_equal));
    }
    if ((a.defined && b.undefined) || (a.undefined && b.defined)) r = unite(r, values(1.0, 1.0));
    if (a.undefined && b.undefined) r.undefined = true;
    return r;
}
BINARY(OPC_AND) {
    const Truth p = truth_of(a), q = truth_of(b);
    return truth_values(p.may_be_true && q.may_be_true, p.may_be_false || q.may_be_false);
}
BINARY(OPC_OR) {
    const Truth p = truth_of(a), q = truth_of(b);
    return truth_values(p.may_be_true || q.may_be_true, p.may_be_false && q.may_be_false);
}
BINARY(OPC_XOR) {
    const Truth p = truth_of(a), q = truth_of(b);
    const bool may_differ = (p.may_be_true && q.may_be_false) || (p.may_be_false && q.may_be_true);
    const bool may_agree = (p.may_be_true && q.may_be_true) || (p.may_be_false && q.may_be_false);
    return truth_values(may_differ, may_agree);
}

#undef UNARY
#undef BINARY

// The operators that look at definedness themselves, as the evaluator's own
// operations tell them: those whose result on an undefined (NaN) operand is
// not undefined. Every other operator on an undefined operand is undefined.
struct DefinednessAware {
    std::array<bool, 256> aware{};
};
DefinednessAware find_definedness_aware() {
    DefinednessAware d;
#define VELMORA_UNARY_AWARE(name, code, a1, a2, r1, r2) d.aware[code] = !std::isnan(unary_result(name, UNDEFINED));
#define VELMORA_BINARY_AWARE(name, code, a1, a2, r1, r2)                                             \
    d.aware[code] = !std::isnan(binary_result(name, UNDEFINED, 1.0)) ||                              \
                    !std::isnan(binary_result(name, 1.0, UNDEFINED));
    VELMORA_UNARY_OPERATORS(VELMORA_UNARY_AWARE)
    VELMORA_BINARY_OPERATORS(VELMORA_BINARY_AWARE)
#undef VELMORA_UNARY_AWARE
#undef VELMORA_BINARY_AWARE
    return d;
}
bool definedness_aware(uint8_t code) {
    static const DefinednessAware found = find_definedness_aware();
    return found.aware[code];
}

using UnaryFunction = Enclosure (*)(const Enclosure&);
using BinaryFunction = Enclosure (*)(const Enclosure&, const Enclosure&);

struct EnclosureTable {
    std::array<UnaryFunction, 256> unary{};
    std::array<BinaryFunction, 256> binary{};
    std::array<bool, 256> known{};
};

// Built from the operator list: an operator without its enclosure above is
// a use of a deleted function, so it does not compile.
constexpr EnclosureTable make_table() {
    EnclosureTable t;
#define VELMORA_UNARY_ENCLOSURE(name, code, a1, a2, r1, r2) \
    t.unary[code] = unary_enclosure<name>;                   \
    t.known[code] = true;
#define VELMORA_BINARY_ENCLOSURE(name, code, a1, a2, r1, r2) \
    t.binary[code] = binary_enclosure<name>;                  \
    t.known[code] = true;
#define VELMORA_KNOWN_ENCLOSURE(name, code, a1, a2, r1, r2) t.known[code] = true;
    VELMORA_UNARY_OPERATORS(VELMORA_UNARY_ENCLOSURE)
    VELMORA_BINARY_OPERATORS(VELMORA_BINARY_ENCLOSURE)
    // The conditional and the stack words are moved by the relation's walk.
    VELMORA_TERNARY_OPERATORS(VELMORA_KNOWN_ENCLOSURE)
    VELMORA_STACK_OPERATORS(VELMORA_KNOWN_ENCLOSURE)
#undef VELMORA_UNARY_ENCLOSURE
#undef VELMORA_BINARY_ENCLOSURE
#undef VELMORA_KNOWN_ENCLOSURE
    return t;
}

constexpr EnclosureTable TABLE = make_table();

}  // namespace

bool has_enclosure(uint8_t code) { return TABLE.known[code]; }

Enclosure enclose_unary(uint8_t code, const Enclosure& a) {
    const UnaryFunction f = TABLE.unary[code];
    if (f == nullptr) return anything();
    if (definedness_aware(code)) return f(a);
    return then(a, f);
}

Enclosure enclose_binary(uint8_t code, const Enclosure& a, const Enclosure& b) {
    const BinaryFunction f = TABLE.binary[code];
    if (f == nullptr) return anything();
    if (definedness_aware(code)) return f(a, b);
    if (!a.defined || !b.defined) return never_defined();
    Enclosure r = f(values(a.lo, a.hi), values(b.lo, b.hi));
    r.undefined = r.undefined || a.undefined || b.undefined;
    return r;
}

Enclosure enclose_if(const Enclosure& condition, const Enclosure& if_true, const Enclosure& if_false) {
    const Truth t = truth_of(condition);
    Enclosure r{0.0, 0.0, false, false};
    if (t.may_be_true) r = unite(r, if_true);
    if (t.may_be_false) r = unite(r, if_false);
    return r;
}

namespace {

// How an operator may jump on a box where its operands are continuous and
// defined throughout.
enum class JumpRule : uint8_t {
    NEVER,       // continuous wherever it is defined
    STEPS,       // a step function or a truth value: jumps unless constant
    FRACTION,    // jumps where the integer part changes
    TANGENT,     // jumps at a pole of tan
    ANGLE,       // atan2 jumps across the cut along the negative a axis
    POWER,       // at a zero base the powers of 0 jump to 1
    ORDER,       // a Bessel function of an order that changes
};

constexpr std::array<JumpRule, 256> JUMP_RULES = [] {
    std::array<JumpRule, 256> rules{};
    for (const uint8_t code :
         {OPC_ROUND, OPC_CEIL, OPC_FLOOR, OPC_INT, OPC_SIGN, OPC_FACT, OPC_ISREAL, OPC_NOT, OPC_MOD, OPC_COMB,
          OPC_PERM, OPC_LT, OPC_GT, OPC_LE, OPC_GE, OPC_EQ, OPC_NE, OPC_AND, OPC_OR, OPC_XOR})
        rules[code] = JumpRule::STEPS;
    rules[OPC_FRAC] = JumpRule::FRACTION;
    rules[OPC_TAN] = JumpRule::TANGENT;
    rules[OPC_COT] = JumpRule::TANGENT;
    rules[OPC_ATAN2] = JumpRule::ANGLE;
    rules[OPC_POW] = JumpRule::POWER;
    rules[OPC_JN] = JumpRule::ORDER;
    rules[OPC_YN] = JumpRule::ORDER;
    return rules;
}();

bool one_value_throughout(const Enclosure& r) { return r.defined && !r.undefined && r.lo == r.hi; }

bool rule_may_jump(JumpRule rule, const Enclosure& a, const Enclosure& b) {
    switch (rule) {
    case JumpRule::NEVER: return false;
    case JumpRule::STEPS: return true;
    case JumpRule::FRACTION: return !finite_bounds(a) || std::trunc(a.lo) != std::trunc(a.hi);
    case JumpRule::TANGENT:
        return !finite_bounds(a) || a.hi - a.lo >= 3.0 ||
               std::max(std::fabs(a.lo), std::fabs(a.hi)) > LARGEST_PERIODIC_ARGUMENT ||
               may_hold_multiple(a.lo, a.hi, HALF_PI, CONST_PI);
    case JumpRule::ANGLE: return a.lo <= 0.0 && b.lo <= 0.0 && b.hi >= 0.0;
    case JumpRule::POWER: return a.lo <= 0.0 && a.hi >= 0.0 && b.lo <= 0.0 && !(b.lo == 0.0 && b.hi == 0.0);
    case JumpRule::ORDER: return std::trunc(a.lo) != std::trunc(a.hi);
    }
    return true;
}

}  // namespace

bool may_jump(uint8_t code, const Enclosure& a, bool a_jumps, const Enclosure& b, bool b_jumps,
              const Enclosure& r) {
    if (one_value_throughout(r)) return false;
    if (a_jumps || b_jumps || a.undefined || b.undefined || r.undefined || !a.defined || !b.defined)
        return true;
    return rule_may_jump(JUMP_RULES[code], a, b);
}

bool if_may_jump(const Enclosure& condition, bool true_jumps, bool false_jumps, const Enclosure& r) {
    if (one_value_throughout(r)) return false;
    const Truth t = truth_of(condition);
    if (r.undefined || (t.may_be_true && t.may_be_false)) return true;
    return t.may_be_true ? true_jumps : false_jumps;
}
