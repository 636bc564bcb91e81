// The prepared form and the batch against the cell interpreter: random
// relations over all operators at random points must give the same bits and
// the same definedness.

#include "expr/operator_table.h"
#include "expr/prepared_relation.h"
#include "expr_test_support.h"
#include "relation_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// The form of a step kind: "unary", "unary_V", or a binary operator's
// suffix ("plain", "K", ..., "END"), or "other".
std::string form_of_step(uint16_t op) {
    static const char* const BINARY_FORMS[] = {"plain", "K", "V", "VK", "VV", "KV", "LK", "LV", "KEND", "END"};
    for (const OperatorInfo& info : OPERATORS) {
        const int offset = int(op) - int(FAST_OP_OF_CODE[info.code]);
        if (info.opcode == OP_UNARY && (offset == UNARY_STACK || offset == UNARY_VARIABLE))
            return offset == UNARY_STACK ? "unary" : "unary_V";
        if (info.opcode == OP_BINARY && offset >= 0 && offset <= FORM_END) return BINARY_FORMS[offset];
    }
    for (const ComparedEnding& e : COMPARED_ENDINGS)
        if (op == e.fused) return "compared";
    return "other";
}

void note_forms(const RelationCode& code, std::set<std::string>& forms) {
    for (const PreparedStep* s = code.prepared.steps; s->op != F_END; ++s) forms.insert(form_of_step(s->op));
}

// Runs both evaluators at the point and requires the same bits and definedness.
void expect_same(Relation& r, const std::string& text, int point, int& defined) {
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

// The points of a batch: the axis variables take xs[i] and ys[i], the
// others keep their value.
struct BatchPoints {
    uint8_t horizontal = 0;
    uint8_t vertical = 0;
    std::vector<double> xs;
    std::vector<double> ys;
};

// The batch over the points against the cell interpreter at each point, and
// the variables and evaluation_error left as they were.
void expect_batch_same(Relation& r, const std::string& text, const BatchPoints& points) {
    const int count = int(points.xs.size());
    std::vector<double> values(size_t(count), 0.0);
    std::vector<uint8_t> undefined(size_t(count), 2);
    Variable before[MAX_VARIABLES];
    std::copy(r.variables, r.variables + MAX_VARIABLES, before);
    evaluation_error = 7;
    evaluate_relation_batch(*r.code, r.variables, points.horizontal, points.vertical, points.xs.data(),
                            points.ys.data(), count, values.data(), undefined.data());
    ASSERT_EQ(evaluation_error, 7) << text;
    ASSERT_EQ(std::memcmp(before, r.variables, sizeof before), 0) << text;
    Variable at[MAX_VARIABLES];
    std::copy(r.variables, r.variables + MAX_VARIABLES, at);
    for (int p = 0; p < count; ++p) {
        at[points.horizontal].value = points.xs[size_t(p)];
        at[points.vertical].value = points.ys[size_t(p)];
        const double slow = interpret_relation(*r.code, at);
        const uint8_t slow_undefined = evaluation_error != 0 ? 1 : 0;
        ASSERT_EQ(undefined[size_t(p)], slow_undefined) << text << " at point " << p;
        if (!slow_undefined) {
            ASSERT_EQ(std::memcmp(&slow, &values[size_t(p)], sizeof slow), 0)
                << text << " at point " << p << ": " << slow << " vs " << values[size_t(p)];
        }
    }
}

const std::vector<std::string> EVERY_FORM = {"unary", "unary_V", "plain", "K", "V", "VK", "VV",
                                             "KV", "LK", "LV", "KEND", "END", "compared"};

TEST(PreparedRelation, GivenRandomRelationsWhenEvaluatedAtRandomPointsThenPreparedMatchesInterpreted) {
    RelationGenerator gen;
    std::uniform_real_distribution<double> coordinate(-4.0, 4.0);
    const double specials[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 1e308, -1e308, 1e-310, HUGE_VAL};
    int compiled = 0;
    int defined = 0;
    std::set<std::string> forms;
    for (int relation = 0; relation < 4000; ++relation) {
        const std::string text = relation % 4 == 3 ? gen.compared(3) : gen.expression(4);
        if (text.size() > size_t(MAX_RELATION_TEXT)) continue;
        Relation r = compile(text);
        if (!r.ok) continue;
        ++compiled;
        ASSERT_TRUE(r.code->prepared.ready) << text;
        note_forms(*r.code, forms);
        for (int point = 0; point < 40; ++point) {
            for (Variable& v : r.variables)
                v.value = point < 10 ? specials[size_t(point)] : coordinate(gen.random);
            expect_same(r, text, point, defined);
        }
        // and a batch of two passes of lanes and a short one, over
        // any two variables (the same one twice now and then)
        BatchPoints points;
        points.horizontal = uint8_t(gen.random() % MAX_VARIABLES);
        points.vertical = relation % 10 == 0 ? points.horizontal : uint8_t(gen.random() % MAX_VARIABLES);
        for (int point = 0; point < 150; ++point) {
            points.xs.push_back(point < 10 ? specials[size_t(point)] : coordinate(gen.random));
            points.ys.push_back(point < 10 ? specials[size_t(9 - point)] : coordinate(gen.random));
        }
        expect_batch_same(r, text, points);
    }
    // The generator must exercise both outcomes and every step form, or the
    // comparison proves little.
    EXPECT_GT(compiled, 2000);
    EXPECT_GT(defined, 10000);
    for (const std::string& form : EVERY_FORM) EXPECT_TRUE(forms.count(form)) << form << " never prepared";
}

TEST(PreparedRelation, GivenRandomRpnStackCodeWhenEvaluatedThenPreparedMatchesInterpreted) {
    std::mt19937_64 random(7);
    const char* const words[] = {"dup", "swap", "drop", "1 rcl", "2 rcl", "2 sto", "2 roll",
                                 "-2 roll", "3 roll", "-3 roll", "+", "*", "/", "sqrt", "isreal",
                                 "<>", "and", "if", "x", "y", "-1", "0", "2"};
    // a pass of lanes, and a short last one that goes one point at a time
    BatchPoints rpn_points{0, 1, {}, {}};
    const double xs[] = {-1.0, 0.0, 2.0, 0.5, -3.0};
    const double ys[] = {1.0, -0.0, -2.0, 1e308, 3.0};
    for (int p = 0; p < 69; ++p) {
        rpn_points.xs.push_back(xs[p % 5]);
        rpn_points.ys.push_back(ys[(p / 5 + p) % 5]);
    }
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
        expect_batch_same(r, text, rpn_points);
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

// The steps of a prepared relation, by kind, up to the end.
std::vector<uint16_t> steps_of(const Relation& r) {
    std::vector<uint16_t> steps;
    for (const PreparedStep* s = r.code->prepared.steps; s->op != F_END; ++s) steps.push_back(s->op);
    return steps;
}

// One RPN text per step kind, each with the kind it must prepare to: every
// operator in every form, every fused ending and the stack words. sin and
// cos make operands that are neither constants nor variables.
struct KindCase {
    std::string text;
    uint16_t kind = F_END;
};

// The RPN token of the binary operator whose plain or returning-constant step is kind.
std::string token_of_step(uint16_t kind) {
    for (const OperatorInfo& info : OPERATORS) {
        const uint16_t plain = FAST_OP_OF_CODE[info.code];
        if (info.opcode == OP_BINARY && (kind == plain || kind == plain + FORM_CONSTANT_END))
            return std::string(info.rpn_forms[0]);
    }
    return "?";
}

std::vector<KindCase> every_kind_case() {
    const std::pair<const char*, BinaryForm> binary_forms[] = {
        {"x sin y cos # y sin +", FORM_STACK},  {"x sin 3 # y sin +", FORM_CONSTANT},
        {"x sin y # y sin +", FORM_VARIABLE},   {"x 3 # y sin +", FORM_VARIABLE_CONSTANT},
        {"x y # y sin +", FORM_VARIABLES},      {"3 y # y sin +", FORM_CONSTANT_VARIABLE},
        {"3 y sin # y sin +", FORM_LEFT_CONSTANT}, {"x y sin # y sin +", FORM_LEFT_VARIABLE},
        {"x sin 3 #", FORM_CONSTANT_END},       {"x sin y cos #", FORM_END},
    };
    std::vector<KindCase> cases;
    for (const OperatorInfo& info : OPERATORS) {
        const std::string op = std::string(info.rpn_forms[0]);
        const uint16_t plain = FAST_OP_OF_CODE[info.code];
        if (info.opcode == OP_UNARY) {
            cases.push_back({"x sin " + op, uint16_t(plain + UNARY_STACK)});
            cases.push_back({"x " + op, uint16_t(plain + UNARY_VARIABLE)});
        }
        if (info.opcode != OP_BINARY) continue;
        for (const auto& [pattern, form] : binary_forms) {
            std::string text = pattern;
            text.replace(text.find('#'), 1, op);
            cases.push_back({text, uint16_t(plain + form)});
        }
    }
    for (const ComparedEnding& e : COMPARED_ENDINGS)
        cases.push_back({"x sin y cos " + token_of_step(e.arithmetic) + " 3 " + token_of_step(e.comparison), e.fused});
    const KindCase stack_cases[] = {
        {"3 x sin y sin swap - -", F_CONST},    {"x y sin x sin swap - -", F_VAR},
        {"x sin y cos x if", F_IF},             {"x sin y cos drop", F_DROP},
        {"x sin dup *", F_DUP},                 {"x sin y cos swap -", F_SWAP},
        {"x sin y cos 2 rcl + +", F_RCL},       {"x sin y cos 2 sto +", F_STO},
        {"x sin y cos 2 roll -", F_ROLL},
    };
    cases.insert(cases.end(), std::begin(stack_cases), std::end(stack_cases));
    return cases;
}

// Each step kind runs code of its own, so each must be seen to agree with
// the interpreter, at points that reach the operators' undefined regions.
TEST(PreparedRelation, GivenEveryStepKindWhenEvaluatedThenPreparedMatchesInterpreted) {
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, -2.5, 3.0, 171.5, 1e308, -1e308, 1e-310, HUGE_VAL};
    std::set<uint16_t> kinds;
    for (const KindCase& c : every_kind_case()) {
        Relation r = compile_rpn(c.text);
        ASSERT_TRUE(r.ok) << c.text;
        ASSERT_TRUE(r.code->prepared.ready) << c.text;
        const std::vector<uint16_t> steps = steps_of(r);
        ASSERT_TRUE(std::find(steps.begin(), steps.end(), c.kind) != steps.end()) << c.text << " lacks kind " << c.kind;
        kinds.insert(steps.begin(), steps.end());
        int defined = 0;
        int point = 0;
        for (const double x : values) {
            for (const double y : values) {
                r.variables[0].value = x;
                r.variables[1].value = y;
                expect_same(r, c.text, point++, defined);
            }
        }
    }
    for (int kind = F_END + 1; kind < F_COUNT; ++kind) EXPECT_TRUE(kinds.count(uint16_t(kind))) << "kind " << kind;
}

TEST(PreparedRelation, GivenCommonPlotRelationsWhenPreparedThenOperandsAndTheEndingFuse) {
    const struct {
        const char* text;
        Notation notation;
        std::vector<uint16_t> steps;
    } cases[] = {
        {"x^2+y^2<4", Notation::ALGEBRAIC, {F_OPC_SQ_V, F_OPC_SQ_V, F_OPC_ADD_OPC_LT_KEND}},
        {"x dup * y dup * + 4 <", Notation::RPN, {F_OPC_MUL_VV, F_OPC_MUL_VV, F_OPC_ADD_OPC_LT_KEND}},
        {"sin(x)^2 + 3", Notation::ALGEBRAIC, {F_OPC_SIN_V, F_OPC_SQ, F_OPC_ADD_KEND}},
        {"2*sin(x) - y*x", Notation::ALGEBRAIC, {F_OPC_SIN_V, F_OPC_MUL_LK, F_OPC_MUL_VV, F_OPC_SUB_END}},
        {"y - sqrt(x)", Notation::ALGEBRAIC, {F_OPC_SQRT_V, F_OPC_SUB_LV}},
        {"x^3", Notation::ALGEBRAIC, {F_OPC_POW_VK}},
    };
    for (const auto& c : cases) {
        const Relation r = compile(c.text, c.notation);
        ASSERT_TRUE(r.ok) << c.text;
        EXPECT_EQ(steps_of(r), c.steps) << c.text;
    }
}

// A left push moves into its operator only when nothing rearranges the
// stack: here swap and roll reach below the right operand's own values.
TEST(PreparedRelation, GivenStackWordsInTheRightOperandWhenPreparedThenTheLeftPushStays) {
    for (const char* text : {"3 x y swap sin - -", "3 x y 2 roll sin - -", "2 x sqrt 1 rcl * -"}) {
        Relation r = compile_rpn(text);
        ASSERT_TRUE(r.ok) << text;
        int defined = 0;
        for (const double x : {-1.0, 0.5, 4.0}) {
            r.variables[0].value = x;
            r.variables[1].value = 1.0 - x;
            expect_same(r, text, 0, defined);
        }
        EXPECT_GT(defined, 0) << text;
    }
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
