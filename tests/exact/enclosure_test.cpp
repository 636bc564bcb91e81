// Enclosures that must prove a state: the cases exact plotting relies on to
// fill blocks whole, and the arithmetic underneath.

#include "exact/exact_relation.h"
#include "exact/operator_enclosures.h"
#include "expr/expr.h"
#include "expr/operator_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Compiles short relations in either notation, asks the enclosure code what it can prove over a
// whole box, and compares the answer with a known state. A table of cases goes through prove,
// which parses the text against a fixed variable table, encloses the relation and reduces the
// enclosure to one block state. The later tests go below whole relations: which operator codes
// have an enclosure, how outward rounding behaves, and two facts about remainders and factorials
// that bounds taken from range ends depend on.
struct ProofCase {
    const char* text;
    bool rpn;
    // Written as x from, x to, y from, y to: {5, 6, -1, 1} covers x 5..6 and y -1..1.
    AxisBox box;
    int16_t state;
};

// Compiles text over x (entry 0) and y (entry 1), a = 2 (entry 2).
int16_t prove(const ProofCase& c) {
    // The extra zeroed byte keeps the text terminated even when strncpy fills all
    // MAX_RELATION_TEXT characters. A writable copy is needed because the algebraic parser
    // lowercases its text in place.
    char text[MAX_RELATION_TEXT + 1] = {};
    std::strncpy(text, c.text, MAX_RELATION_TEXT);
    // Shared by every call, so it holds only the latest relation; it is enclosed before the next
    // parse overwrites it.
    static RelationCode code;
    Variable variables[MAX_VARIABLES] = {};
    // Naming the entries beforehand fixes their numbers whatever order the text uses them in: in
    // "y=floor(x)" the y comes first but must still be entry 1, since enclose_relation is told
    // that 0 and 1 are the axes. The count of 3 marks these entries as taken.
    std::strcpy(variables[0].name, "x");
    std::strcpy(variables[1].name, "y");
    std::strcpy(variables[2].name, "a");
    variables[2].value = 2.0;
    uint8_t count = 3;
    const bool ok = (c.rpn ? parse_rpn(text, code, variables, count)
                           : parse_algebraic(text, code, variables, count)) != nullptr;
    // An ASSERT_ macro cannot be used here, because the function returns a value.
    EXPECT_TRUE(ok) << c.text;
    return proven_state(enclose_relation(code, variables, 0, 1, c.box));
}

// An undefined operand does not always make the result undefined. For x below 0, sqrt(x)>y is
// undefined, but sqrt(x)<>2 and not(sqrt(x)) are true, and "x<0 or sqrt(x)>1" is true through its
// left side.
TEST(Enclosure, ProvesTheStateOfBoxesAwayFromTheEdges) {
    const AxisBox unit{0.0, 1.0, 0.0, 1.0};
    // For x^2+y^2<16 the sum is at most 2 on the unit box (true), at least 25 on the second box
    // (false), and runs from 12.25 to 20.5 on the third, across 16, so nothing is proven. A plain
    // number counts as true when it is not zero: 16 minus the sum stays within 14..16 on the unit
    // box.
    const ProofCase cases[] = {
        {"x^2+y^2<16", false, unit, BLOCK_TRUE},
        {"x^2+y^2<16", false, {5.0, 6.0, -1.0, 1.0}, BLOCK_FALSE},
        {"x^2+y^2<16", false, {3.5, 4.5, -0.5, 0.5}, BLOCK_UNPROVEN},
        {"x 2 ^ y 2 ^ + 16 <", true, unit, BLOCK_TRUE},
        {"x dup * y dup * + 16 swap -", true, unit, BLOCK_TRUE},
        {"sqrt(x)>y", false, {-2.0, -1.0, 0.0, 1.0}, BLOCK_UNDEFINED},
        {"sqrt(x)>y", false, {-1.0, 1.0, 0.0, 1.0}, BLOCK_UNPROVEN},
        {"x=y", false, {0.0, 1.0, 2.0, 3.0}, BLOCK_FALSE},
        {"x=y", false, {1.0, 1.0, 1.0, 1.0}, BLOCK_TRUE},
        {"y=floor(x)", false, {0.1, 0.9, 0.5, 0.6}, BLOCK_FALSE},
        {"y=floor(x)", false, {0.1, 0.9, 0.0, 0.0}, BLOCK_TRUE},
        {"isreal(sqrt(x))", false, {-2.0, -1.0, 0.0, 1.0}, BLOCK_FALSE},
        {"x<0 or sqrt(x)>1", false, {-4.0, -1.0, 0.0, 1.0}, BLOCK_TRUE},
        {"if(x>0,2,sqrt(x))>=0", false, {1.0, 2.0, 0.0, 1.0}, BLOCK_TRUE},
        {"if(x>0,sqrt(x),0)>=0", false, {-1.0, 1.0, 0.0, 1.0}, BLOCK_UNPROVEN},
        {"not(sqrt(x))", false, {-3.0, -1.0, 0.0, 1.0}, BLOCK_TRUE},
        {"sqrt(x)<>2", false, {-3.0, -1.0, 0.0, 1.0}, BLOCK_TRUE},
        {"1/x", false, {-1.0, 1.0, 0.0, 1.0}, BLOCK_UNPROVEN},
        {"1/x", false, {0.0, 0.0, 0.0, 1.0}, BLOCK_UNDEFINED},
        {"(-8)^(1/3)+x", false, unit, BLOCK_UNDEFINED},
        {"x^a>=0", false, {-5.0, 5.0, 0.0, 1.0}, BLOCK_TRUE},
        {"(x+169)!>0", false, unit, BLOCK_TRUE},
        {"exp(x*1000)", false, {1.0, 2.0, 0.0, 1.0}, BLOCK_UNDEFINED},
        {"exp(-1000*x)>=0", false, {1.0, 2.0, 0.0, 1.0}, BLOCK_TRUE},
        {"sin(x*y)>2", false, {-100.0, 100.0, -100.0, 100.0}, BLOCK_FALSE},
        {"sin(x)>0", false, {0.1, 3.0, 0.0, 1.0}, BLOCK_TRUE},
        {"cos(x)>0", false, {-1.5, 1.5, 0.0, 1.0}, BLOCK_TRUE},
        {"tan(x)>0", false, {0.1, 1.5, 0.0, 1.0}, BLOCK_TRUE},
        {"x mod 2<1", false, {0.1, 0.9, 0.0, 1.0}, BLOCK_TRUE},
        {"x mod 2<1", false, {1.1, 1.9, 0.0, 1.0}, BLOCK_FALSE},
        {"frac(x)>0", false, {2.1, 2.9, 0.0, 1.0}, BLOCK_TRUE},
        {"round(x)=3", false, {2.5, 3.4, 0.0, 1.0}, BLOCK_TRUE},
        {"sign(x)=-1", false, {-3.0, -1e-300, 0.0, 1.0}, BLOCK_TRUE},
        {"j_0(x)>0", false, {0.0, 1.0, 0.0, 1.0}, BLOCK_TRUE},
        {"j_n(3,x)<0.5", false, {0.9, 1.0, 0.0, 1.0}, BLOCK_TRUE},
        {"j_n(x*1e10,1)", false, {1.0, 2.0, 0.0, 1.0}, BLOCK_UNDEFINED},
        {"y_n(-x*1e10,1)", false, {1.0, 2.0, 0.0, 1.0}, BLOCK_UNDEFINED},
        {"j_n(x+40000,y+1)<2", false, unit, BLOCK_TRUE},
        {"isreal(j_n(x+2147483640,1))", false, unit, BLOCK_TRUE},
        {"asinh(x)<-19", false, {-1e10, -1e9, 0.0, 1.0}, BLOCK_TRUE},
        {"asinh(x)>461", false, {1e200, 1e201, 0.0, 1.0}, BLOCK_TRUE},
        {"(x+171)!", false, unit, BLOCK_UNDEFINED},
        {"perm(x+1,-200)", false, unit, BLOCK_UNDEFINED},
        {"y_0(x)", false, {-2.0, 0.0, 0.0, 1.0}, BLOCK_UNDEFINED},
        {"y_0(x)>0", false, {1.0, 1.5, 0.0, 1.0}, BLOCK_TRUE},
        {"y_1(x)<0", false, {1.0, 1.3, 0.0, 1.0}, BLOCK_TRUE},
        {"isreal(y_0(x))", false, {1e-300, 0.5, 0.0, 1.0}, BLOCK_TRUE},
        {"atan2(x,y)>0", false, {-1.0, 1.0, 0.5, 1.0}, BLOCK_TRUE},
        {"ln(x)<0", false, {0.1, 0.9, 0.0, 1.0}, BLOCK_TRUE},
        {"logb(2,x)>1", false, {2.5, 7.0, 0.0, 1.0}, BLOCK_TRUE},
        {"acosh(x)", false, {-1.0, 0.5, 0.0, 1.0}, BLOCK_UNDEFINED},
        {"atanh(x)>0", false, {0.1, 0.9, 0.0, 1.0}, BLOCK_TRUE},
        {"asinh(x)>0", false, {0.1, 1e6, 0.0, 1.0}, BLOCK_TRUE},
        {"comb(5,2)=10", false, unit, BLOCK_TRUE},
        {"1 2 3 3 roll - - 0 <", true, unit, BLOCK_FALSE},
        {"5 6 7 2 rcl drop drop drop 5 =", true, unit, BLOCK_TRUE},
        {"x 1e999 <", true, unit, BLOCK_TRUE},
        {"x 1e999 +", true, unit, BLOCK_UNDEFINED},
    };
    for (const ProofCase& c : cases) {
        // The compared states are bare numbers, so the trace adds the relation's text to a
        // failure.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(prove(c), c.state);
    }
}

TEST(Enclosure, EveryOperatorOfTheListHasOne) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int code = 0; code < 256; ++code) {
        const bool listed = find_operator(uint8_t(code)) != nullptr;
        // Equality checks both directions: a listed operator without an enclosure fails, and so
        // does an enclosure for an unlisted code.
        EXPECT_EQ(has_enclosure(uint8_t(code)), listed) << code;
    }
}

TEST(Enclosure, OutwardRoundingIsExactOnlyWhereTheOperationIs) {
    struct Case { double a, b; bool exact; };
    const Case products[] = {{3.0, 0.1, false}, {3.0, 2.0, true}, {0.1, 0.0, true}, {1e300, 1e-300, false}};
    for (const Case& c : products) {
        const double p = c.a * c.b;
        // Exact means that both bounds equal the rounded product, as for 3 * 2. For 3 * 0.1 at
        // least one bound has to move away from it.
        EXPECT_EQ(mul_down(c.a, c.b) == p && mul_up(c.a, c.b) == p, c.exact) << c.a << " * " << c.b;
        EXPECT_LE(mul_down(c.a, c.b), p);
        EXPECT_GE(mul_up(c.a, c.b), p);
    }
    // 0.1 + 0.2 has no exact double, so the bounds must differ; 0.5 + 0.25 and 1 / 4 are exact and
    // must not be widened.
    EXPECT_LT(add_down(0.1, 0.2), add_up(0.1, 0.2));
    EXPECT_EQ(add_down(0.5, 0.25), 0.75);
    EXPECT_EQ(div_up(1.0, 4.0), 0.25);
    EXPECT_LT(div_down(1.0, 3.0), div_up(1.0, 3.0));
}

// Ends just below two multiples of the divisor have remainders in order,
// but the multiple between them gives 0.
TEST(Enclosure, RemainderOverAMultipleHoldsZero) {
    for (const double m : {3.0, 0.1, 7.3}) {
        // For m = 3 the ends lie just below 3 and just below 6, and both remainders are just below
        // 3. Bounds taken from the ends alone would miss the 0 that 3 itself gives.
        const Enclosure a = values(std::nextafter(m, 0.0), std::nextafter(2.0 * m, 0.0));
        const Enclosure r = enclose_binary(OPC_MOD, a, values(m, m));
        EXPECT_TRUE(r.defined && r.lo <= 0.0 && r.hi >= std::fmod(a.lo, m)) << m;
    }
}

// The factorial enclosure bounds by the ends of a range: the factorial
// never decreases until it overflows, and stays failed from there on.
TEST(Enclosure, FactorialNeverDecreasesUntilItFails) {
    // Each step compares n with n + 1. The one change from a value to NaN passes both branches
    // unchecked, while a change back from NaN to a value fails.
    for (double n = -1.0; n <= 172.0; n += 1.0) {
        if (std::isnan(factorial(n))) {
            EXPECT_TRUE(std::isnan(factorial(n + 1.0))) << n;
        } else if (!std::isnan(factorial(n + 1.0))) {
            EXPECT_LE(factorial(n), factorial(n + 1.0)) << n;
        }
    }
    // These two lines pin where the change happens: 170! is about 7.3e306 and fits a double, 171!
    // is about 1.2e309 and does not. Without them, a factorial that always failed would pass the
    // loop.
    EXPECT_FALSE(std::isnan(factorial(170.0)));
    EXPECT_TRUE(std::isnan(factorial(171.0)));
}

}  // namespace
