// J_n and Y_n of every int order: the platform's result bit for bit up to
// PLATFORM_BESSEL_ORDER_MAX, its signed zero where J underflows, and above
// that order values that agree with it closely and with the Wronskian.
#include "expr/bessel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

constexpr int LARGEST = std::numeric_limits<int>::max();
constexpr int LOWEST = std::numeric_limits<int>::min();

// Arguments as multiples of the order (z = x / n): far below the turning
// point, across the underflow cut-off and the band around z = 1, and far above.
constexpr double RATIOS[] = {1e-300, 1e-6, 0.5,   0.9,   0.95,  0.97, 0.98, 0.985, 0.99,  0.995,
                             0.999,  1.0,  1.0005, 1.001, 1.01, 1.03, 1.5,  40.0,  1e200};

TEST(BesselOrders, UpToThePlatformsLargestOrderTheResultIsThePlatformsBitForBit) {
    for (const int order : {0, 1, 2, 7, 1000, PLATFORM_BESSEL_ORDER_MAX}) {
        for (const double z : RATIOS) {
            for (const int n : {order, -order}) {
                for (const double x : {z * std::max(order, 1), -z * std::max(order, 1)}) {
                    SCOPED_TRACE(testing::Message() << "n " << n << " x " << x);
                    EXPECT_TRUE(same_bits(bessel_j(n, x), ::jn(n, x)));
                    EXPECT_TRUE(same_bits(bessel_y(n, x), ::yn(n, x)));
                }
            }
        }
    }
}

// Orders just above the platform's range, where ::jn and ::yn are still
// affordable in a test: their zeros and infinities bit for bit, their values
// to 1e-9 (the platform's own recurrence over the order is no closer).
TEST(BesselOrders, AboveThePlatformsOrdersTheValuesAreThePlatformsClosely) {
    int zeros = 0, values = 0;
    for (const int order : {PLATFORM_BESSEL_ORDER_MAX + 1, 100000, 250001}) {
        for (const double z : RATIOS) {
            for (const int n : {order, -order}) {
                for (const double x : {z * order, -z * order}) {
                    SCOPED_TRACE(testing::Message() << "n " << n << " x " << x);
                    const double platform_j = ::jn(n, x);
                    const double j = bessel_j(n, x);
                    if (platform_j == 0.0) {
                        EXPECT_TRUE(same_bits(j, platform_j)) << j;
                        ++zeros;
                    } else {
                        EXPECT_NEAR(j, platform_j, 1e-9 * std::fabs(platform_j) + 1e-15);
                        // The cut-off never claims a value the platform can represent.
                        EXPECT_FALSE(bessel_j_underflows(std::fabs(double(n)), std::fabs(x)));
                        ++values;
                    }
                    if (x <= 0.0) continue;
                    const double platform_y = ::yn(n, x);
                    const double y = bessel_y(n, x);
                    if (std::isinf(platform_y)) {
                        EXPECT_EQ(y, platform_y);
                    } else {
                        EXPECT_NEAR(y, platform_y, 1e-9 * std::fabs(platform_y) + 1e-15);
                    }
                }
            }
        }
    }
    // Both sides of the cut-off were sampled.
    EXPECT_GT(zeros, 0);
    EXPECT_GT(values, 0);
}

// Where the platform would take seconds, J and Y still satisfy the Wronskian
// J_{n+1} Y_n - J_n Y_{n+1} = 2 / (pi x), which ties their scales and phases.
TEST(BesselOrders, AtTheLargestOrdersJAndYKeepTheirWronskian) {
    for (const int n : {1000000, 123456789, LARGEST - 1}) {
        for (const double z : {0.99999, 0.999999, 1.0, 1.000001, 1.00002, 1.001, 3.0, 1e6}) {
            const double x = z * n;
            SCOPED_TRACE(testing::Message() << "n " << n << " x " << x);
            const double j0 = bessel_j(n, x), j1 = bessel_j(n + 1, x);
            const double y0 = bessel_y(n, x), y1 = bessel_y(n + 1, x);
            if (!std::isfinite(y0 * j1) || j0 == 0.0) continue;
            EXPECT_NEAR((j1 * y0 - j0 * y1) * (std::numbers::pi * x / 2.0), 1.0, 1e-9);
        }
    }
}

TEST(BesselOrders, TheLargestOrdersGiveTheSignedZeroOfAnUnderflow) {
    struct Case {
        int n;
        double x;
        bool negative_zero;
    };
    // J_n(-x) = J_-n(x) = (-1)^n J_n(x): an odd order with one sign negative
    // gives -0, as the platform does at the orders it can reach.
    const Case cases[] = {
        {LARGEST, 0.5, false},   {LARGEST, -0.5, true},      {-LARGEST, 0.5, true},
        {-LARGEST, -0.5, false}, {LARGEST - 1, -0.5, false}, {LOWEST, 0.5, false},
        {LOWEST, -1e9, false},   {LARGEST, 2.1e9, false},    {LARGEST, -1e-300, true},
        {LARGEST, 0.0, false},   {-LARGEST, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " x " << c.x);
        const double j = bessel_j(c.n, c.x);
        EXPECT_EQ(j, 0.0);
        EXPECT_EQ(std::signbit(j), c.negative_zero);
    }
    EXPECT_TRUE(std::isnan(bessel_j(LARGEST, std::nan(""))));
    // Y overflows there, to the infinity of its sign.
    EXPECT_EQ(bessel_y(LARGEST, 0.5), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(bessel_y(-LARGEST, 0.5), std::numeric_limits<double>::infinity());
}

}  // namespace
