// The prepared form against the cell interpreter: random relations over all
// operators at random points must give the same bits and the same definedness.

#include "expr/operator_table.h"
#include "expr_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// Builds random algebraic texts from the operator table, with constants that
// fold, variables, and the operators' domain edges among the values.
struct RelationGenerator {
    std::mt19937_64 random{20240501};

    std::string leaf() {
        static const char* const LEAVES[] = {"x", "y", "a", "0", "1", "2", "-1", "0.5", "3",
                                             "1e308", "1e-310", "pi", "e", "171", "40000"};
        return LEAVES[random() % (sizeof LEAVES / sizeof LEAVES[0])];
    }

    std::string expression(int depth) {
        if (depth == 0 || random() % 4 == 0) return leaf();
        const OperatorInfo& op = OPERATORS[random() % OPERATOR_COUNT];
        if (op.opcode == OP_STACK) return expression(depth - 1);
        const std::string a = expression(depth - 1);
        if (op.opcode == OP_UNARY) {
            if (op.code == OPC_NEG) return "-(" + a + ")";
            if (op.code == OPC_FACT) return "(" + a + ")!";
            return std::string(op.algebraic_forms[0]) + "(" + a + ")";
        }
        const std::string b = expression(depth - 1);
        if (op.opcode == OP_TERNARY) return "if(" + a + ", " + b + ", " + expression(depth - 1) + ")";
        if (!op.algebraic_forms[0].empty())
            return std::string(op.algebraic_forms[0]) + "(" + a + ", " + b + ")";
        return "(" + a + ")" + std::string(op.rpn_forms[0]) + "(" + b + ")";
    }
};

TEST(PreparedRelation, GivenRandomRelationsWhenEvaluatedAtRandomPointsThenPreparedMatchesInterpreted) {
    RelationGenerator gen;
    std::uniform_real_distribution<double> coordinate(-4.0, 4.0);
    const double specials[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 1e308, -1e308, 1e-310, HUGE_VAL};
    int compiled = 0;
    int defined = 0;
    for (int relation = 0; relation < 3000; ++relation) {
        const std::string text = gen.expression(4);
        if (text.size() > size_t(MAX_RELATION_TEXT)) continue;
        Relation r = compile(text);
        if (!r.ok) continue;
        ++compiled;
        ASSERT_TRUE(r.code->prepared.ready) << text;
        for (int point = 0; point < 40; ++point) {
            for (Variable& v : r.variables)
                v.value = point < 10 ? specials[size_t(point)] : coordinate(gen.random);
            const double slow = interpret_relation(*r.code, r.variables);
            const bool slow_defined = evaluation_error == 0;
            const double fast = evaluate_relation(*r.code, r.variables);
            const bool fast_defined = evaluation_error == 0;
            ASSERT_EQ(slow_defined, fast_defined) << text << " at point " << point;
            if (slow_defined) {
                ++defined;
                ASSERT_EQ(std::memcmp(&slow, &fast, sizeof slow), 0) << text << ": " << slow << " vs " << fast;
            }
        }
    }
    // The generator must exercise both outcomes, or the comparison proves little.
    EXPECT_GT(compiled, 2000);
    EXPECT_GT(defined, 10000);
}

TEST(PreparedRelation, GivenRandomRpnStackCodeWhenEvaluatedThenPreparedMatchesInterpreted) {
    std::mt19937_64 random(7);
    const char* const words[] = {"dup", "swap", "drop", "1 rcl", "2 rcl", "2 sto", "2 roll",
                                 "-2 roll", "3 roll", "-3 roll", "+", "*", "/", "sqrt", "isreal",
                                 "<>", "and", "if", "x", "y", "-1", "0", "2"};
    int compiled = 0;
    for (int relation = 0; relation < 20000; ++relation) {
        std::string text = "x y 1";
        const int length = 1 + int(random() % 12);
        for (int i = 0; i < length; ++i) text += std::string(" ") + words[random() % (sizeof words / sizeof words[0])];
        // Values left over are added up until one remains.
        Relation r = compile_rpn(text);
        for (int extra = 0; extra < 8 && !r.ok && r.error == RPN_TOO_MANY_ARGUMENTS; ++extra) {
            text += " +";
            r = compile_rpn(text);
        }
        if (!r.ok) continue;
        ++compiled;
        for (const double x : {-1.0, 0.0, 2.0}) {
            r.variables[0].value = x;
            r.variables[1].value = -x;
            const double slow = interpret_relation(*r.code, r.variables);
            const bool slow_defined = evaluation_error == 0;
            const double fast = evaluate_relation(*r.code, r.variables);
            ASSERT_EQ(slow_defined, evaluation_error == 0) << text;
            if (slow_defined) {
                ASSERT_EQ(std::memcmp(&slow, &fast, sizeof slow), 0) << text;
            }
        }
    }
    EXPECT_GT(compiled, 5000);
}

TEST(PreparedRelation, GivenConstantSubexpressionsWhenPreparedThenTheyFoldIntoFewerSteps) {
    Relation r = compile("x + 2*pi - sqrt(16) < 1/0");
    ASSERT_TRUE(r.ok);
    int steps = 0;
    while (r.code->prepared.steps[steps].op != 0) ++steps;
    // x + 2pi in one step; - 4; < undefined
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(r.at({{"x", 1.0}}), std::nullopt);
}

}  // namespace
