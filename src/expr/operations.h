// The arithmetic of every operator, shared by the cell interpreter, the
// prepared evaluator and constant folding, so that all three give the same
// bits. Undefined values are NaN here: an operation on a NaN gives NaN
// (except the definedness-aware ones, which follow their own rule), and a
// failure (a domain limit, or a result that is not finite) gives NaN.
//
//   double r = binary_result(OPC_DIV, 1.0, 0.0);   // NaN: undefined
//   double s = unary_result(OPC_ISREAL, r);        // 0.0, defined
#pragma once

#include "expr/bessel.h"
#include "expr/expr.h"
#include "expr/relation_code.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The hot path's helpers are forced inline in optimised builds, where the
// prepared evaluator's one big switch needs them folded into every case.
// Unoptimised (sanitizer) builds leave inlining to the compiler: forced there,
// it makes that one function so large that compiling it takes minutes.
#if defined(__OPTIMIZE__)
#define VELMORA_HOT [[gnu::always_inline]] inline
#else
#define VELMORA_HOT inline
#endif

inline constexpr double UNDEFINED = std::numeric_limits<double>::quiet_NaN();

// The orders of j_n and y_n: every int (expr/bessel.h).
inline constexpr double MIN_BESSEL_ORDER = double(std::numeric_limits<int>::min());
inline constexpr double MAX_BESSEL_ORDER = double(std::numeric_limits<int>::max());

// A result that is not finite is a failure.
VELMORA_HOT double checked(double r) {
    return std::fabs(r) <= std::numeric_limits<double>::max() ? r : UNDEFINED;
}

VELMORA_HOT double truth(bool holds) { return holds ? 1.0 : 0.0; }

// An order comparison on NaN is undefined, not false.
VELMORA_HOT double compared(double a, double b, bool holds) {
    return std::isunordered(a, b) ? UNDEFINED : truth(holds);
}

VELMORA_HOT bool bessel_order(double a, int& n) {
    const double t = std::trunc(a);
    if (!(t >= MIN_BESSEL_ORDER && t <= MAX_BESSEL_ORDER)) return false;  // NaN too
    n = int(t);
    return true;
}

// The evaluator's sign, round and integer part, spelled once: the exact
// mode evaluates the same functions at the ends of a range.
VELMORA_HOT double sign_of(double a) { return a > 0.0 ? 1.0 : (a < 0.0 ? -1.0 : 0.0); }
// Half-way cases go away from zero: t = a + 0.5 * sign(a), then t - fmod(t, 1).
VELMORA_HOT double round_half_away(double a) {
    const double t = a + 0.5 * sign_of(a);
    return t - std::fmod(t, 1.0);
}
// Towards zero; NaN for an infinite a.
VELMORA_HOT double integer_part(double a) { return a - std::fmod(a, 1.0); }

// The result of the unary operator code on a (NaN when undefined).
// Defined results are finite.
VELMORA_HOT double unary_result(uint8_t code, double a) {
    switch (code) {
    case OPC_NEG: return checked(a * -1.0);
    case OPC_INV: return checked(1.0 / a);
    case OPC_SQRT: return checked(std::sqrt(a));
    case OPC_SQ: return checked(a * a);
    case OPC_ROUND: return checked(round_half_away(a));
    case OPC_CEIL: return checked(std::ceil(a));
    case OPC_FLOOR: return checked(std::floor(a));
    case OPC_INT: return checked(integer_part(a));
    case OPC_FRAC: return checked(std::fmod(a, 1.0));
    case OPC_ABS: return checked(std::fabs(a));
    case OPC_SIGN: return std::isnan(a) ? UNDEFINED : sign_of(a);
    case OPC_FACT: return checked(factorial(a));
    case OPC_ISREAL: return truth(!std::isnan(a));
    case OPC_NOT: return truth(!(a > 0.0));
    case OPC_SIN: return checked(std::sin(a));
    case OPC_ASIN: return checked(std::asin(a));
    case OPC_COS: return checked(std::cos(a));
    case OPC_ACOS: return checked(std::acos(a));
    case OPC_TAN: return checked(std::tan(a));
    case OPC_ATAN: return checked(std::atan(a));
    case OPC_COT: return checked(1.0 / std::tan(a));
    case OPC_SEC: return checked(1.0 / std::cos(a));
    case OPC_CSC: return checked(1.0 / std::sin(a));
    // atan of an infinite 1/a is finite: the quotient itself is checked.
    case OPC_ACOT: return checked(std::atan(checked(1.0 / a)));
    case OPC_ASEC: return checked(std::acos(checked(1.0 / a)));
    case OPC_ACSC: return checked(std::asin(checked(1.0 / a)));
    case OPC_RADDEG: return checked((a * 180.0) / CONST_PI);
    case OPC_DEGRAD: return checked((a * CONST_PI) / 180.0);
    case OPC_LN: return checked(std::log(a));
    case OPC_EXP: return checked(std::exp(a));
    case OPC_LOG: return checked(std::log10(a));
    case OPC_ALOG: return checked(std::pow(10.0, a));
    case OPC_SINH: return checked(std::sinh(a));
    // The inverse hyperbolics are the platform's: the textbook logarithm
    // forms cancel for negative or tiny a and overflow in a * a for huge a.
    case OPC_ASINH: return checked(std::asinh(a));
    case OPC_COSH: return checked(std::cosh(a));
    case OPC_ACOSH: return a < 1.0 ? UNDEFINED : checked(std::acosh(a));
    case OPC_TANH: return checked(std::tanh(a));
    case OPC_ATANH: return std::fabs(a) >= 1.0 ? UNDEFINED : checked(std::atanh(a));
    case OPC_J0: return checked(::j0(a));
    case OPC_J1: return checked(::j1(a));
    case OPC_Y0: return a <= 0.0 ? UNDEFINED : checked(::y0(a));
    case OPC_Y1: return a <= 0.0 ? UNDEFINED : checked(::y1(a));
    default: return UNDEFINED;
    }
}

// --- whole powers -----------------------------------------------------------------
// a^n for a whole n from 3 to MAX_EXACT_POWER is computed in double-double
// arithmetic (exact products by Dekker's splitting, no fused multiply-add
// needed) to some 100 bits, and rounded once. That is the correctly rounded
// power, which the platform's pow (good to about half a unit in the last
// place) also returns unless the exact value lies near a rounding midpoint;
// there, and wherever the result or its partial products leave the range
// where the double-double is exact, pow itself is asked. So the bits are
// always pow's. One at a time it is no faster than pow; over lanes of a
// batch its products vectorise (batch_evaluator.cpp uses the pieces below).

inline constexpr double MAX_EXACT_POWER = 64.0;

struct DoubleDouble {
    double hi = 0.0;
    double lo = 0.0;
};

// hi + lo exactly as a rounded hi and the error lo; needs |a| >= |b| or a = 0.
VELMORA_HOT DoubleDouble fast_two_sum(double a, double b) {
    const double hi = a + b;
    return DoubleDouble{hi, b - (hi - a)};
}

// a * b exactly as a rounded product and its error (no overflow).
VELMORA_HOT DoubleDouble two_product(double a, double b) {
    constexpr double SPLITTER = 134217729.0;  // 2^27 + 1
    const double ca = SPLITTER * a;
    const double a_hi = ca - (ca - a);
    const double a_lo = a - a_hi;
    const double cb = SPLITTER * b;
    const double b_hi = cb - (cb - b);
    const double b_lo = b - b_hi;
    const double p = a * b;
    return DoubleDouble{p, ((a_hi * b_hi - p) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo};
}

VELMORA_HOT DoubleDouble dd_multiply(DoubleDouble x, DoubleDouble y) {
    DoubleDouble p = two_product(x.hi, y.hi);
    p.lo += x.hi * y.lo + x.lo * y.hi;
    return fast_two_sum(p.hi, p.lo);
}

// The unit in the last place below |x| (the smaller one at a power of two).
VELMORA_HOT double ulp_below(double x) {
    uint64_t bits = 0;
    const double magnitude = std::fabs(x);
    std::memcpy(&bits, &magnitude, sizeof bits);
    --bits;
    double below = 0.0;
    std::memcpy(&below, &bits, sizeof below);
    return magnitude - below;
}

// Whether the double-double power (hi, lo) rounds as pow does: far from a
// midpoint (0.4 of the smaller unit, a wide margin over the double-double's
// error and pow's). Beyond 2^900 or below 2^-900 the products may have
// overflowed or lost their low parts: NaN and infinity fail the test too.
VELMORA_HOT bool power_is_settled(double hi, double lo) {
    constexpr double LARGEST = 0x1p900;
    constexpr double SMALLEST = 0x1p-900;
    const double magnitude = std::fabs(hi);
    return magnitude <= LARGEST && magnitude >= SMALLEST && std::fabs(lo) <= 0.4 * ulp_below(hi);
}

// pow(a, n) for a whole n from 3 to MAX_EXACT_POWER, bit for bit.
inline double whole_power(double a, double n) {
    DoubleDouble result{1.0, 0.0};
    DoubleDouble base{a, 0.0};
    for (unsigned e = unsigned(n);; ) {
        if (e & 1u) result = dd_multiply(result, base);
        e >>= 1;
        if (e == 0) break;
        base = dd_multiply(base, base);
    }
    return power_is_settled(result.hi, result.lo) ? result.hi : std::pow(a, n);
}

VELMORA_HOT bool is_small_whole_power(double b) {
    return b >= 3.0 && b <= MAX_EXACT_POWER && b == std::trunc(b);
}

// The result of the binary operator code on a (left) and b (right).
// Defined results are finite.
VELMORA_HOT double binary_result(uint8_t code, double a, double b) {
    switch (code) {
    case OPC_ADD: return checked(a + b);
    case OPC_SUB: return checked(a - b);
    case OPC_MUL: return checked(a * b);
    case OPC_DIV: return checked(a / b);
    // pow(NaN, 0) and pow(1, NaN) are 1: undefined operands are tested.
    // a^2 is a × a, the exact square rounded once, where the platform's pow
    // may be one unit in the last place off; it overflows exactly when pow
    // does. Every other exponent is pow's (the batch evaluator takes small
    // whole ones through whole_power's lane form, with pow's bits).
    case OPC_POW:
        if (std::isunordered(a, b)) return UNDEFINED;
        return b == 2.0 ? checked(a * a) : checked(std::pow(a, b));
    case OPC_MOD:
        if (std::isunordered(a, b)) return UNDEFINED;
        return b == 0.0 ? 0.0 : checked(std::fmod(a, b));
    case OPC_COMB: return checked(factorial(a) / factorial(a - b) / factorial(b));
    case OPC_PERM: return checked(factorial(a) / factorial(a - b));
    case OPC_MAX: return std::isunordered(a, b) ? UNDEFINED : checked(a > b ? a : b);
    case OPC_MIN: return std::isunordered(a, b) ? UNDEFINED : checked(a < b ? a : b);
    case OPC_ATAN2: return checked(std::atan2(b, a));
    // log(b) / log(0) is a finite zero, so the domain is tested.
    case OPC_LOGB:
        return (a <= 0.0 || b <= 0.0 || a == 1.0) ? UNDEFINED : checked(std::log(b) / std::log(a));
    case OPC_JN: {
        int n = 0;
        return std::isnan(b) || !bessel_order(a, n) ? UNDEFINED : checked(bessel_j(n, b));
    }
    case OPC_YN: {
        int n = 0;
        return !(b > 0.0) || !bessel_order(a, n) ? UNDEFINED : checked(bessel_y(n, b));
    }
    case OPC_LT: return compared(a, b, a < b);
    case OPC_GT: return compared(a, b, a > b);
    case OPC_LE: return compared(a, b, a <= b);
    case OPC_GE: return compared(a, b, a >= b);
    case OPC_EQ: return compared(a, b, a == b);
    // One undefined side makes the sides differ; two leave it undefined.
    case OPC_NE: return std::isnan(a) && std::isnan(b) ? UNDEFINED : truth(a != b);
    case OPC_AND: return truth(a > 0.0 && b > 0.0);
    case OPC_OR: return truth(a > 0.0 || b > 0.0);
    case OPC_XOR: return truth((a > 0.0) != (b > 0.0));
    default: return UNDEFINED;
    }
}

// The chosen branch of OPC_IF: t when c is defined and greater than zero.
VELMORA_HOT double if_result(double c, double t, double f) { return c > 0.0 ? t : f; }
