// J_n and Y_n of every int order: the platform's result bit for bit where it
// is computed, and the zero it would give where J surely underflows.
#include "expr/bessel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

constexpr int LARGEST = std::numeric_limits<int>::max();
constexpr int LOWEST = std::numeric_limits<int>::min();

// Orders just above the platform's range, where ::jn is still affordable in
// a test, with arguments on both sides of the underflow cut-off (z = x / n),
// of both signs and with orders of both signs and parities.
TEST(BesselOrders, AboveThePlatformsOrdersTheResultIsThePlatformsBitForBit) {
    const int orders[] = {PLATFORM_BESSEL_ORDER_MAX + 1, 100000, 100001, 250000};
    const double ratios[] = {1e-300, 1e-6, 0.5, 0.9, 0.97, 0.98, 0.985, 0.99, 0.995, 0.999, 1.0, 1.001, 1.5, 40.0};
    int zeros = 0, values = 0;
    for (const int order : orders) {
        for (const double z : ratios) {
            for (const int n : {order, -order}) {
                for (const double x : {z * order, -z * order}) {
                    SCOPED_TRACE(testing::Message() << "n " << n << " x " << x);
                    const double platform = ::jn(n, x);
                    EXPECT_TRUE(same_bits(bessel_j(n, x), platform)) << bessel_j(n, x) << " vs " << platform;
                    // The cut-off never claims a value the platform can represent.
                    if (platform != 0.0) {
                        EXPECT_FALSE(bessel_j_underflows(std::fabs(double(n)), std::fabs(x)));
                    }
                    (platform == 0.0 ? zeros : values) += 1;
                    if (x > 0.0) {
                        EXPECT_TRUE(same_bits(bessel_y(n, x), ::yn(n, x)));
                    }
                }
            }
        }
    }
    // Both sides of the cut-off were sampled.
    EXPECT_GT(zeros, 0);
    EXPECT_GT(values, 0);
}

TEST(BesselOrders, TheLargestOrdersGiveTheSignedZeroOfAnUnderflowAtOnce) {
    struct Case {
        int n;
        double x;
        bool negative_zero;
    };
    // J_n(-x) = J_-n(x) = (-1)^n J_n(x): an odd order with one sign negative
    // gives -0, as the platform does at the orders it can reach.
    const Case cases[] = {
        {LARGEST, 0.5, false},         {LARGEST, -0.5, true},  {-LARGEST, 0.5, true},
        {-LARGEST, -0.5, false},       {LARGEST - 1, -0.5, false}, {LOWEST, 0.5, false},
        {LOWEST, -1e9, false},         {LARGEST, 2.1e9, false}, {LARGEST, -1e-300, true},
        {LARGEST, 0.0, false},         {-LARGEST, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " x " << c.x);
        const double j = bessel_j(c.n, c.x);
        EXPECT_EQ(j, 0.0);
        EXPECT_EQ(std::signbit(j), c.negative_zero);
    }
    EXPECT_TRUE(std::isnan(bessel_j(LARGEST, std::nan(""))));
}

}  // namespace
