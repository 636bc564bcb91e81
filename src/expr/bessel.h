// The Bessel functions of integer order n, J_n and Y_n, at a cost bounded
// for every int order (well under a millisecond): the platform's jn and yn,
// bit for bit, up to PLATFORM_BESSEL_ORDER_MAX (and at 0 or arguments that
// are not finite); above it, where J surely underflows, the zero the platform
// gives there, and elsewhere Debye's expansions and a short recurrence near
// the turning point instead of the platform's recurrence over the whole order.
//
//   double j = bessel_j(2147483647, 0.5);   // 0.0, at once
//   double y = bessel_y(3, 2.0);            // ::yn(3, 2.0), bit for bit
#pragma once

// Orders up to this are the platform's, whatever the argument: its recurrence
// over them takes well under a millisecond.
inline constexpr int PLATFORM_BESSEL_ORDER_MAX = 1 << 16;

// J_n(x): ::jn(n, x) up to that order (also for the lowest int, one
// recurrence step above the largest); above it a zero of the platform's sign
// where |J_n(x)| is below the smallest subnormal by a wide margin, else a
// value within about 1e-12 of the platform's.
double bessel_j(int n, double x);
// Y_n(x): ::yn(n, x) up to that order and for x <= 0 or not finite; above it
// a value within about 1e-12 of the platform's, or its infinity where Y
// overflows.
double bessel_y(int n, double x);

// True when |J_n(x)| for an order of magnitude `order` above 1 and |x| below
// it is surely zero in doubles: Kapteyn's bound |J_n(n z)| <= (z e^s / (1 + s))^n,
// s = sqrt(1 - z^2), taken in logs, lies far below the smallest subnormal.
bool bessel_j_underflows(double order, double abs_x);
