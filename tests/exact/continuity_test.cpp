// The continuity flag of the enclosures: what may jump on a box and what is
// proven continuous there.

#include "exact/exact_relation.h"
#include "expr/expr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One expectation: may_jump is true when the relation may be discontinuous or undefined somewhere
// on the box, and false when it must be proven continuous there.
struct JumpCase {
    const char* text;
    AxisBox box;
    bool may_jump;
};

// The enclosure of text over x (entry 0) and y (entry 1).
Continuity enclosure_of(const char* text_in, const AxisBox& box) {
    // The extra zeroed byte keeps the text terminated even when strncpy copies the full
    // MAX_RELATION_TEXT characters.
    char text[MAX_RELATION_TEXT + 1] = {};
    std::strncpy(text, text_in, MAX_RELATION_TEXT);
    static RelationCode code;
    Variable variables[MAX_VARIABLES] = {};
    // Slots 0 and 1 must match the axis indexes passed to enclose_continuity below.
    std::strcpy(variables[0].name, "x");
    std::strcpy(variables[1].name, "y");
    uint8_t count = 2;
    EXPECT_NE(parse_algebraic(text, code, variables, count), nullptr) << text_in;
    return enclose_continuity(code, variables, 0, 1, box);
}

TEST(Continuity, StepsPolesCutsAndUndefinedValuesMayJump) {
    // Bounds run x min, x max, y min, y max; x straddles zero here, while y stays positive.
    const AxisBox around_zero{-0.5, 0.5, 1.0, 2.0};
    const AxisBox positive{0.5, 0.75, 1.0, 2.0};
    // Shifted arguments put a break inside the box: on positive, x-0.2 spans 0.3 to 0.55 and
    // crosses the rounding step at 0.5, x+0.3 reaches 1.05 and passes 1, and x+1 spans 1.5 to 1.75
    // around pi/2. The atan2 pair differs in the first argument's sign, since the cut needs it
    // negative while the second crosses zero.
    const JumpCase cases[] = {
        {"x*x+y*y-9", around_zero, false},
        {"sin(x)-y/x", positive, false},
        {"exp(x)+sqrt(y)-ln(y)+atan(x)+abs(x)+max(x,y)", around_zero, false},
        {"x^3-y^0.5", around_zero, false},
        // Steps jump unless constant on the box.
        {"floor(x)", around_zero, true},
        {"floor(x)", positive, false},
        {"ceil(x)+int(y)", positive, true},
        {"round(x)", positive, false},
        {"round(x-0.2)", positive, true},
        {"sign(x)", around_zero, true},
        {"sign(x)", positive, false},
        {"frac(x)", positive, false},
        {"frac(x+0.3)", positive, true},
        {"mod(x,3)", positive, true},
        {"x>0", around_zero, true},
        {"(x>0) and (y>0)", positive, false},
        {"not(x)", around_zero, true},
        {"if(x>0,x,x+1)", around_zero, true},
        {"if(x>0,x,x+1)", positive, false},
        // Poles, cuts, a zero base, undefined values.
        {"tan(x)", around_zero, false},
        {"tan(x+1)", positive, true},
        {"1/x", around_zero, true},
        {"1/x", positive, false},
        {"sqrt(x)", around_zero, true},
        {"atan2(x-1,y-1.5)", around_zero, true},
        {"atan2(x+1,y-1.5)", around_zero, false},
        {"x^(y-1.5)", {0.0, 1.0, 1.0, 2.0}, true},
        {"j_n(y,x)", around_zero, true},
    };
    for (const JumpCase& c : cases) {
        const Continuity e = enclosure_of(c.text, c.box);
        // An undefined value counts as a jump, so either flag satisfies a true case, and a false
        // case needs both clear.
        EXPECT_EQ(e.may_jump || e.range.undefined, c.may_jump) << c.text;
    }
}

}  // namespace
