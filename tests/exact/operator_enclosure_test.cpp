// Every operator's enclosure against the evaluator's own operation, one
// operator at a time, over ranges whose ends are the awkward values (the
// infinities that constants and variables may hold, the largest doubles,
// zero, one, the domain limits) and undefined operands: whatever the
// enclosure claims, the operation at every special point of the ranges
// agrees with it.

#include "exact/operator_enclosures.h"
#include "expr/operations.h"
#include "expr/operator_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double SPECIALS[] = {-INF, -LARGEST, -1e300, -2.0, -1.0, -0.5, 0.0, 0.5, 1.0, 2.5, 1e300, LARGEST, INF};

struct Operand {
    Enclosure range;
    std::vector<double> points;  // NaN: an undefined point
};

// Every range between two specials, each also possibly undefined, and the
// never-defined operand.
std::vector<Operand> operands() {
    std::vector<Operand> all;
    for (double lo : SPECIALS) {
        for (double hi : SPECIALS) {
            if (hi < lo) continue;
            Operand o{values(lo, hi), {}};
            for (double v : SPECIALS)
                if (v >= lo && v <= hi) o.points.push_back(v);
            all.push_back(o);
            o.range.undefined = true;
            o.points.push_back(UNDEFINED);
            all.push_back(o);
        }
    }
    all.push_back(Operand{never_defined(), {UNDEFINED}});
    return all;
}

bool agrees(const Enclosure& e, double result) {
    if (std::isnan(result)) return e.undefined;
    return e.defined && result >= e.lo && result <= e.hi;
}

std::vector<uint8_t> codes_of(uint8_t opcode) {
    std::vector<uint8_t> codes;
    for (const OperatorInfo& op : OPERATORS)
        if (op.opcode == opcode) codes.push_back(op.code);
    return codes;
}

TEST(OperatorEnclosure, EveryUnaryOneHoldsItsOperationAtTheSpecialValues) {
    const std::vector<Operand> all = operands();
    for (const uint8_t code : codes_of(OP_UNARY)) {
        int failures = 0;
        for (const Operand& a : all) {
            const Enclosure e = enclose_unary(code, a.range);
            for (double x : a.points) {
                const double r = unary_result(code, x);
                if (agrees(e, r) || ++failures > 3) continue;
                ADD_FAILURE() << find_operator(code)->algebraic_forms[0] << "(" << x << ") = " << r
                              << " outside [" << e.lo << ", " << e.hi << "] defined " << e.defined
                              << " undefined " << e.undefined << " for [" << a.range.lo << ", "
                              << a.range.hi << "]";
            }
        }
    }
}

TEST(OperatorEnclosure, EveryBinaryOneHoldsItsOperationAtTheSpecialValues) {
    const std::vector<Operand> all = operands();
    for (const uint8_t code : codes_of(OP_BINARY)) {
        int failures = 0;
        for (const Operand& a : all) {
            for (const Operand& b : all) {
                const Enclosure e = enclose_binary(code, a.range, b.range);
                for (double x : a.points) {
                    for (double y : b.points) {
                        const double r = binary_result(code, x, y);
                        if (agrees(e, r) || ++failures > 3) continue;
                        ADD_FAILURE() << "operator " << int(code) << " (" << find_operator(code)->rpn_forms[0]
                                      << ") of " << x << " and " << y << " = " << r << " outside [" << e.lo
                                      << ", " << e.hi << "] defined " << e.defined << " undefined "
                                      << e.undefined << " for [" << a.range.lo << ", " << a.range.hi
                                      << "] and [" << b.range.lo << ", " << b.range.hi << "]";
                    }
                }
            }
        }
    }
}

// log(2) / log(infinity) is a defined 0 in the evaluator.
TEST(OperatorEnclosure, LogarithmToAnInfiniteBaseIsZero) {
    ASSERT_EQ(binary_result(OPC_LOGB, INF, 2.0), 0.0);
    const Enclosure e = enclose_binary(OPC_LOGB, point(INF), values(2.0, 3.0));
    EXPECT_TRUE(e.defined && e.lo <= 0.0 && e.hi >= 0.0);
    EXPECT_FALSE(e.undefined);
}

}  // namespace
