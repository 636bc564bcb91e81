// Whole powers from 3 to 64 computed in double-double must give the bits of
// the platform's pow for every input: millions of them, of every size, sign
// and closeness to 1, in batches, and the edges where the fast form hands
// over to pow.

#include "expr/operations.h"
#include "expr_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Holds the fast whole power to the bits of std::pow at three levels: called directly with random
// input, through compiled relations on a batch of points, and through a relation evaluated one
// point at a time. Results are compared as bytes because == would take 0.0 and -0.0 for equal and
// a NaN as different from itself. In the evaluated forms a result that is not finite must come
// back as undefined, so its bits are not compared.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(WholePower, GivenMillionsOfBasesAndWholeExponentsWhenPoweredThenTheBitsArePows) {
    // The fixed seed repeats the same inputs on every run with the same library, so a mismatch can
    // be reproduced.
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> mantissa(0.5, 1.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::uniform_int_distribution<int> power(3, int(MAX_EXACT_POWER));
    std::uniform_int_distribution<int> near_one(-200000, 200000);
    int wrong = 0;
    // Five mismatches end the loop, which keeps a broken build from printing millions of failures.
    for (int i = 0; i < 3000000 && wrong < 5; ++i) {
        double a = 0.0;
        // The four kinds take turns. Near 1 means within 200000 * 2^-40, about 1.8e-7; the short
        // ones are multiples of 1/64 up to 3125; the last reach 2^320, whose cube still fits while
        // higher powers overflow.
        switch (i % 4) {
        case 0: a = std::ldexp(mantissa(random), exponent(random)); break;             // any size
        case 1: a = 1.0 + near_one(random) * 0x1p-40; break;                          // close to 1
        case 2: a = double(near_one(random)) / 64.0; break;                           // short mantissas
        default: a = std::ldexp(mantissa(random), exponent(random) * 8); break;      // the range's ends
        }
        if (random() & 1) a = -a;
        const double n = power(random);
        const double fast = whole_power(a, n);
        const double platform = std::pow(a, n);
        if (!same_bits(fast, platform)) {
            ++wrong;
            ADD_FAILURE() << a << " ^ " << n << ": " << fast << " vs pow " << platform;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(WholePower, GivenBatchesOfPointsWhenPoweredByASmallWholeExponentThenTheBitsArePows) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::vector<double> xs(20000);
    std::vector<double> ys(xs.size(), 0.0);
    for (double& x : xs) x = std::ldexp(mantissa(random), exponent(random));
    xs[0] = 0.0;
    xs[1] = -0.0;
    xs[2] = 1e300;
    xs[3] = std::nan("");
    // x^n takes the power of a variable, (x+y)^n of a computed value
    for (const char* form : {"x^", "(x+y)^"}) {
        // 64 and 65 lie on either side of the largest power the fast form covers.
        for (const int n : {3, 4, 5, 7, 16, 33, 64, 65}) {
            const std::string text = form + std::to_string(n);
            Relation r = compile(text);
            ASSERT_TRUE(r.ok) << text;
            std::vector<double> values(xs.size());
            std::vector<uint8_t> undefined(xs.size());
            evaluate_relation_batch(*r.code, r.variables, 0, 1, xs.data(), ys.data(), int(xs.size()), values.data(),
                                    undefined.data());
            for (size_t i = 0; i < xs.size(); ++i) {
                // y is zero throughout, yet the sum must be formed: -0.0 + 0.0 is 0.0, so the
                // second form loses the sign of xs[1].
                const double base = form[0] == 'x' ? xs[i] : xs[i] + ys[i];
                const double platform = std::pow(base, double(n));
                // The flag must agree with pow at each point: 1e300 cubed overflows and a NaN
                // stays one, so both are undefined.
                ASSERT_EQ(undefined[i] != 0, !std::isfinite(platform)) << text << " at " << xs[i];
                if (!undefined[i]) {
                    ASSERT_TRUE(same_bits(values[i], platform)) << text << " at " << xs[i];
                }
            }
        }
    }
}

// The exponent is a variable here, so its value is known only at evaluation. -1e103 cubed
// overflows and must give no value, while 1e-310 cubed underflows to 0 and must give one.
TEST(WholePower, GivenTheEdgesWhenPoweredThroughTheEvaluatorThenTheyMatchPowAndFailLikeIt) {
    const struct {
        double a;
        double n;
    } cases[] = {{0.0, 3}, {-0.0, 3}, {-0.0, 4}, {1e-310, 3}, {1e300, 3}, {-1e103, 3}, {2.0, 64},
                 {2.0, 1023}, {3.0, 4}, {-3.0, 5}, {0x1p300, 3}, {0x1p-300, 3}, {1.0000001, 64}, {10.0, 22},
                 {0.1, 3}, {7.0, 3.5}, {-7.0, 65}};
    Relation r = compile("x^y");
    ASSERT_TRUE(r.ok);
    for (const auto& c : cases) {
        const double platform = std::pow(c.a, c.n);
        const std::optional<double> v = r.at({{"x", c.a}, {"y", c.n}});
        if (!std::isfinite(platform)) {
            EXPECT_EQ(v, std::nullopt) << c.a << " ^ " << c.n;
            continue;
        }
        ASSERT_TRUE(v.has_value()) << c.a << " ^ " << c.n;
        EXPECT_TRUE(same_bits(*v, platform)) << c.a << " ^ " << c.n << ": " << *v << " vs pow " << platform;
    }
}

}  // namespace
