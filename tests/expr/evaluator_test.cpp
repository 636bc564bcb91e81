// evaluate_relation: results and definedness of the operations, the
// definedness-aware operators, the stack words and evaluation_error. Every
// case runs through both the prepared form and the cell interpreter.

#include "expr_test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Compiles relation texts and checks what two evaluators make of them: interpret_relation, which
// walks the cells, and evaluate_relation. Most cases are table rows that run_cases compiles one at
// a time and hands to expect_value, which sets x, runs both evaluators and holds both results and
// both error readings against one expected value. evaluation_error is global and overwritten by
// the next evaluation, so it has to be read right after the call it belongs to. Tests that need
// bit patterns, a second variable or hand-written cells call the evaluators directly.
constexpr double UNDEF = std::numeric_limits<double>::quiet_NaN();

// x matters only where the text names a variable x; rows without one carry 0 as a filler.
struct EvalCase {
    const char* text;
    double x;
    double expected;  // NaN: undefined
};

// Both evaluators agree with each other and with the expectation.
void expect_value(Relation& r, double x, double expected, const char* text) {
    // A text such as "1/0" enters no x in the table, so the index is negative and nothing is set.
    const int index = find_variable(r.variables, r.count, "x");
    if (index >= 0) r.variables[index].value = x;
    const double interpreted = interpret_relation(*r.code, r.variables);
    // Copied at once, because evaluate_relation below writes evaluation_error again.
    const int16_t interpreted_error = evaluation_error;
    const double prepared = evaluate_relation(*r.code, r.variables);
    const int16_t prepared_error = evaluation_error;
    // NaN compares unequal even to itself, so it serves as a marker and is found with isnan. For
    // an undefined case only the error flag is checked; the returned number is printed but not
    // constrained.
    if (std::isnan(expected)) {
        EXPECT_NE(interpreted_error, 0) << text << " gave " << interpreted;
        EXPECT_NE(prepared_error, 0) << text << " gave " << prepared;
    } else {
        EXPECT_EQ(interpreted_error, 0) << text;
        EXPECT_EQ(prepared_error, 0) << text;
        // Exact equality without a tolerance. It still takes -0.0 for 0.0, so a test that cares
        // about the sign of zero must check it separately.
        EXPECT_EQ(interpreted, expected) << text;
        EXPECT_EQ(prepared, expected) << text;
    }
}

// Every row gets a fresh Relation, so no variable value carries over to the next. A failed
// ASSERT_TRUE leaves this function and skips the remaining rows, but the calling test goes on.
void run_cases(const std::vector<EvalCase>& cases, Notation notation) {
    for (const EvalCase& c : cases) {
        Relation r = compile(c.text, notation);
        ASSERT_TRUE(r.ok) << c.text << " error " << r.error;
        expect_value(r, c.x, c.expected, c.text);
    }
}

TEST(Evaluator, GivenFailingOperationsWhenEvaluatedThenTheResultIsUndefined) {
    // Two kinds of failure are mixed here: arguments outside the domain, and finite arguments
    // whose result leaves the double range. 170! is about 7.26e306, so 171! would pass the limit
    // of about 1.8e308. max(1/0, 1) shows that an undefined operand is not dropped in favour of
    // the defined one.
    run_cases({{"1/0", 0, UNDEF},        {"0/0", 0, UNDEF},          {"sqrt(-1)", 0, UNDEF},
               {"ln(0)", 0, UNDEF},      {"log(-1)", 0, UNDEF},      {"asin(2)", 0, UNDEF},
               {"acos(-1.5)", 0, UNDEF}, {"(-8)^(1/3)", 0, UNDEF},   {"0^-1", 0, UNDEF},
               {"exp(1000)", 0, UNDEF},  {"171!", 0, UNDEF},         {"comb(2, 5)", 0, UNDEF},
               {"acot(0)", 0, UNDEF},    {"asec(0.5)", 0, UNDEF},    {"acsc(-0.5)", 0, UNDEF},
               {"asec(0)", 0, UNDEF},    {"atanh(1)", 0, UNDEF},     {"atanh(-1)", 0, UNDEF},
               {"acosh(0.5)", 0, UNDEF}, {"y_0(0)", 0, UNDEF},       {"y_1(-1)", 0, UNDEF},
               {"y_n(1, 0)", 0, UNDEF},  {"logb(1, 8)", 0, UNDEF},   {"logb(0, 8)", 0, UNDEF},
               {"logb(2, 0)", 0, UNDEF}, {"logb(-2, 8)", 0, UNDEF},  {"inv(0)", 0, UNDEF},
               {"csc(0)", 0, UNDEF},     {"cot(0)", 0, UNDEF},       {"10^400", 0, UNDEF},
               {"1e300*1e300", 0, UNDEF}, {"sinh(1000)", 0, UNDEF},  {"alog(400)", 0, UNDEF},
               {"acot(1e-310)", 0, UNDEF},        // 1/a overflows before atan
               {"j_n(2147483648, 1)", 0, UNDEF},   // the order does not fit an int
               {"y_n(-2147483649, 1)", 0, UNDEF},  {"j_n(1e300, 1)", 0, UNDEF},
               // an overflow inside factorial fails, even under a quotient
               {"perm(1, -200)", 0, UNDEF},        {"perm(170, -3.5)", 0, UNDEF},
               {"perm(171, 1)", 0, UNDEF},         {"comb(200, 199)", 0, UNDEF},
               {"comb(1.5, -171)", 0, UNDEF},
               {"(1/0)^0", 0, UNDEF},              // pow(NaN, 0) would be 1
               {"max(1/0, 1)", 0, UNDEF},          {"sign(sqrt(-1))", 0, UNDEF},
               {"(1/0) mod 0", 0, UNDEF},          {"fact(sqrt(-1))", 0, UNDEF}},
              Notation::ALGEBRAIC);
    // perm(1, -200) is 1!/201!. With an infinite denominator the quotient would be an ordinary 0,
    // so isreal giving 0 proves that the overflow was flagged.
    run_cases({{"1 -200 perm", 0, UNDEF}, {"1 -200 perm isreal", 0, 0}}, Notation::RPN);
}

TEST(Evaluator, GivenFiniteResultsWhenEvaluatedThenTheTablesValuesHold) {
    // Conventions worth knowing: round takes halves away from zero, int and frac cut towards zero,
    // and mod follows the sign of the dividend and gives 0 for a zero divisor. atan2 takes the
    // horizontal coordinate first, hence pi/2 for (0, 1). Bessel orders are truncated, -2.5 to -2.
    // (-8)^(1/3*3) is defined because 1/3*3 rounds to exactly 1.
    run_cases({{"exp(-1000)", 0, 0.0},   {"round(2.5)", 0, 3},      {"round(-2.5)", 0, -3},
               {"round(0.49)", 0, 0},    {"int(-2.7)", 0, -2},      {"frac(-2.75)", 0, -0.75},
               {"floor(-2.7)", 0, -3},   {"ceil(-2.7)", 0, -2},     {"sign(0)", 0, 0},
               {"sign(-3)", 0, -1},      {"7 mod 3", 0, 1},         {"-7 mod 3", 0, -1},
               {"7 mod -3", 0, 1},       {"7 mod 0", 0, 0},         {"0!", 0, 1},
               {"1!", 0, 1},             {"5.9!", 0, 120},          {"(-1)!", 0, 0},
               {"comb(5, 2)", 0, 10},    {"perm(5, 2)", 0, 20},     {"atan2(0, 1)", 0, CONST_PI / 2},
               {"atan2(1, 0)", 0, 0},    {"atan2(-1, 0)", 0, CONST_PI}, {"logb(2, 8)", 0, 3},
               {"alog(2)", 0, 100},      {"raddeg(pi)", 0, 180},    {"degrad(180)", 0, CONST_PI},
               {"acot(-1)", 0, -CONST_PI / 4}, {"acosh(1)", 0, 0},  {"sq(-3)", 0, 9},
               {"inv(4)", 0, 0.25},      {"abs(-2)", 0, 2},         {"neg(2)", 0, -2},
               {"max(1, 2)", 0, 2},      {"min(1, 2)", 0, 1},       {"2^0.5", 0, std::pow(2.0, 0.5)},
               {"(-8)^(1/3*3)", 0, -8},  {"asinh(0)", 0, 0},        {"atanh(0)", 0, 0},
               {"j_n(-1, 2)", 0, ::jn(-1, 2.0)}, {"j_n(2.9, 2)", 0, ::jn(2, 2.0)},
               {"y_n(-2.5, 3)", 0, ::yn(-2, 3.0)}, {"1e-320 * 1", 0, 1e-320},
               // every order in the int range
               {"j_n(40000, 1e6)", 0, ::jn(40000, 1e6)}, {"y_n(40000, 1e6)", 0, ::yn(40000, 1e6)},
               {"j_n(32768, 1e4)", 0, ::jn(32768, 1e4)}, {"j_n(-32768, 1e4)", 0, ::jn(-32768, 1e4)},
               {"j_n(-32769.9, 1e4)", 0, ::jn(-32769, 1e4)}, {"j_n(2147483647, 1e-300)", 0, 0.0},
               {"j_n(-2147483648, 1e-300)", 0, 0.0}, {"isreal(perm(1, -200))", 0, 0},
               {"perm(20, 3)", 0, 6840}},
              Notation::ALGEBRAIC);
    // The rows above take their expectation from ::jn itself; this fixed number ties the large
    // order to a value that does not come from the same routine.
    EXPECT_NEAR(*compile("j_n(40000, 1e6)").at(), 0.000431794284360, 1e-15);
    // The largest factorial that fits a double. The bound is about 1.4e-14 of the value, which
    // leaves room for the rounding of the long product.
    EXPECT_NEAR(*compile("170!").at(), 7.257415615307994e306, 1e293);
}

TEST(Evaluator, GivenComparisonsAndLogicWhenEvaluatedThenTruthValuesAreExactlyOneOrZero) {
    // Only positive values count as true: -1 and 2 gives 0, while 0.5 or 0 gives 1. Equality has
    // no tolerance, so 0.1 + 0.2, which is slightly above 0.3 in doubles, does not equal 0.3.
    run_cases({{"x < 1", 0, 1},   {"x > 1", 0, 0},  {"x <= 0", 0, 1},   {"x >= 0.5", 0, 0},
               {"x = 0.3", 0.1 + 0.2, 0},           {"x = 0.3", 0.3, 1}, {"x <> 2", 2, 0},
               {"x and 2", -1, 0},  {"x or 0", 0.5, 1}, {"x xor 1", 1, 0}, {"not(x)", -1, 1},
               {"not(x)", 3, 0},    {"isreal(x)", 1, 1}},
              Notation::ALGEBRAIC);
}

TEST(Evaluator, GivenUndefinedOperandsWhenDefinednessAwareOperatorsAbsorbThemThenTheResultIsDefined) {
    // An undefined operand counts as false in conditions and logic. <> is true when just one side
    // is undefined, but undefined when both are, and = is undefined with either. if depends only
    // on the branch it selects. In the last row isreal absorbs its own operand, yet 1/0 still
    // spoils the sum.
    run_cases({{"isreal(sqrt(-1))", 0, 0},
               {"not(sqrt(-1))", 0, 1},
               {"if(x > 0, sqrt(x), 0)", -1, 0},
               {"if(sqrt(x), 1, 2)", -1, 2},
               {"if(x, 1/0, 2)", 1, UNDEF},
               {"sqrt(x) <> 2", -1, 1},
               {"sqrt(x) = 2", -1, UNDEF},
               {"sqrt(x) <> sqrt(x)", -1, UNDEF},
               {"x < 0 or sqrt(x) > 1", -4, 1},
               {"x < 0 or sqrt(x) > 1", 0.25, 0},
               {"x > 0 and sqrt(-x) > 0", 2, 0},
               {"x > 0 and sqrt(-x) > 0", -2, 0},
               {"sqrt(x) xor 1", -1, 1},
               {"isreal(sqrt(x)) + 1/0", 4, UNDEF}},
              Notation::ALGEBRAIC);
}

TEST(Evaluator, GivenStackWordsWhenEvaluatedThenEntriesMoveWithTheirFlags) {
    // The suffix reads a stack of three (or four) entries as the digits of one number.
    const char* three = " swap 10 * + swap 100 * +";
    // For a b c with c on top, the first swap 10 * + leaves a and 10b + c, and the second adds
    // 100a. So 1 2 3 reads as 123, with the bottom entry as the leading digit.
    const char* four = " swap 10 * + swap 100 * + swap 1000 * +";
    // Positions count from 1 at the top. 3 roll lifts the third entry to the top, turning 1 2 3
    // into 2 3 1, and -3 roll sends the top down to third place. 2 rcl copies the second entry
    // onto the top. 2 sto overwrites the second entry with the top one, which stays: 5 6 7 9
    // becomes 5 6 9 9.
    const std::vector<std::pair<std::string, double>> cases = {
        {std::string("1 2 3 3 roll") + three, 231},
        {std::string("1 2 3 -3 roll") + three, 312},
        {std::string("1 2 3 1 roll") + three, 123},
        {std::string("1 2 3 -1 roll") + three, 123},
        {std::string("1 2 3 2 roll") + three, 132},
        {std::string("5 6 7 2 rcl") + four, 5676},
        {std::string("5 6 7 9 2 sto") + four, 5699},
        {std::string("5 6 7 9 1 sto") + four, 5679},
        {std::string("1 2 3 0 roll") + three, 123},
        {std::string("1 2 swap 3 dup drop") + three, 213},
    };
    for (const auto& [text, value] : cases) {
        Relation r = compile_rpn(text);
        ASSERT_TRUE(r.ok) << text << " error " << r.error;
        expect_value(r, 0, value, text.c_str());
    }
    // An undefined entry keeps its flag when it moves.
    run_cases({{"-1 sqrt 1 2 3 roll isreal + +", 0, 3},
               {"-1 sqrt 1 2 -3 roll + +", 0, UNDEF},
               {"-1 sqrt 5 2 rcl isreal swap drop swap drop", 0, 0},
               {"1 -1 sqrt 2 sto drop", 0, UNDEF},
               {"1 -1 sqrt swap drop isreal", 0, 0}},
              Notation::RPN);
}

TEST(Evaluator, GivenAnAbsorbedFailureWhenTheResultIsDefinedThenEvaluationErrorIsReset) {
    Relation failing = compile("1/0");
    Relation absorbing = compile("isreal(sqrt(-1))");
    failing.at();
    // Makes sure a stale error is present, so that the zero checked below can only come from the
    // second evaluation.
    ASSERT_NE(evaluation_error, 0);
    // Each call is independent of the one before.
    EXPECT_EQ(absorbing.at(), std::optional<double>(0.0));
    EXPECT_EQ(evaluation_error, 0);
}

TEST(Evaluator, GivenNonFiniteVariableValuesWhenEvaluatedThenNanIsUndefinedAndInfinityDefined) {
    Relation r = compile("isreal(x)");
    expect_value(r, UNDEF, 0.0, "isreal(NaN)");
    expect_value(r, HUGE_VAL, 1.0, "isreal(inf)");
    Relation compared = compile("x > 1");
    expect_value(compared, HUGE_VAL, 1.0, "inf > 1");
    Relation summed = compile("x + 1");
    // Infinity is accepted as an input, but an arithmetic result must be finite, so inf + 1 fails
    // where inf > 1 gave a plain 1.
    expect_value(summed, HUGE_VAL, UNDEF, "inf + 1 is not finite");
    // A constant out of the double range is infinite, and defined as a constant.
    Relation big = compile("1e999 > 1");
    expect_value(big, 0, 1.0, "1e999 > 1");
}

TEST(Evaluator, GivenAVariableChangedBetweenCallsWhenEvaluatedAgainThenTheNewValueIsUsed) {
    // Compiled once and evaluated at three points; a value of x kept from an earlier call would
    // show. At x = -2 the result is 4 - 6 - 1 = -3.
    Relation r = compile("x^2 + 3*x - y");
    for (const double x : {-2.0, 0.5, 7.0}) {
        const std::optional<double> v = r.at({{"x", x}, {"y", 1.0}});
        EXPECT_EQ(v, std::optional<double>(x * x + 3 * x - 1.0));
    }
}

// Bit for bit through both evaluators, as a constant exponent (fused into a
// square step), as a variable one, and folded.
TEST(Evaluator, GivenTheExponentTwoWhenPoweredThenTheResultIsTheSquareBitForBit) {
    Relation constant = compile("x^2");
    Relation variable = compile("x^y");
    // The fixed seed repeats the same points on every run.
    std::mt19937_64 random(2);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    for (int i = 0; i < 2000; ++i) {
        // The exponent runs from -100 to 99, so squares stay below 2^198 and no overflow can set
        // evaluation_error. The cast to int comes before the subtraction, which would wrap around
        // in unsigned arithmetic.
        const double x = std::ldexp(mantissa(random), int(random() % 200) - 100);
        const double square = x * x;
        constant.variables[0].value = x;
        // Slots are addressed by position here, which relies on x taking slot 0 and y slot 1 of an
        // empty table.
        variable.variables[0].value = x;
        variable.variables[1].value = 2.0;
        for (Relation* r : {&constant, &variable}) {
            const double interpreted = interpret_relation(*r->code, r->variables);
            ASSERT_EQ(evaluation_error, 0) << x;
            const double prepared = evaluate_relation(*r->code, r->variables);
            ASSERT_EQ(evaluation_error, 0) << x;
            // Comparing bytes also tells -0.0 from 0.0, which == would not.
            ASSERT_EQ(std::memcmp(&interpreted, &square, sizeof square), 0) << r->text << " at " << x;
            ASSERT_EQ(std::memcmp(&prepared, &square, sizeof square), 0) << r->text << " at " << x;
        }
    }
    Relation folded = compile("0.1^2");
    // The product 0.1 * 0.1 is not the double nearest 0.01, so the expectation is computed rather
    // than written as a literal.
    expect_value(folded, 0, 0.1 * 0.1, "0.1^2");
    expect_value(constant, -0.0, 0.0, "(-0)^2");
    // x is still -0.0 from the call above, whose == comparison would have let a negative zero
    // pass.
    EXPECT_FALSE(std::signbit(evaluate_relation(*constant.code, constant.variables)));
}

TEST(Evaluator, GivenASquareBeyondTheDoubleRangeWhenPoweredThenTheResultIsUndefined) {
    // 1e200 squared would be 1e400, past the double range, while 1e154 squared is about 1e308 and
    // still fits.
    run_cases({{"1e200^2", 0, UNDEF}, {"x^2", 1e200, UNDEF}, {"x^2", -1e200, UNDEF},
               {"isreal(x^2)", 1e200, 0.0}, {"x^2", 1e154, 1e154 * 1e154}},
              Notation::ALGEBRAIC);
    run_cases({{"1e200 2 ^", 0, UNDEF}, {"x 2 ^", 1e200, UNDEF}}, Notation::RPN);
}

TEST(Evaluator, GivenCellsWrittenByHandWhenEvaluatedThenTheyAreInterpretedAndPreparedOnRequest) {
    auto code = std::make_unique<RelationCode>();
    Variable variables[MAX_VARIABLES] = {};
    variables[0].value = 3.0;
    // Cells are in postfix order: push variable 0, push 2, then multiply. No end cell is written,
    // so the code relies on the next cell of a fresh RelationCode to stop it.
    code->cells[0] = CodeCell{OP_VAR, 0, 0, 0.0};
    code->cells[1] = CodeCell{OP_CONST, 0, 0, 2.0};
    code->cells[2] = CodeCell{OP_BINARY, 0, OPC_MUL, 0.0};
    // Evaluated before any call to prepare_relation, so bare cells must already give 3 * 2 = 6.
    EXPECT_EQ(evaluate_relation(*code, variables), 6.0);
    ASSERT_TRUE(prepare_relation(*code));
    // Rewritten and prepared again: the new cells count.
    code->cells[2].operator_code = OPC_SUB;
    ASSERT_TRUE(prepare_relation(*code));
    EXPECT_EQ(evaluate_relation(*code, variables), 1.0);
    // Cells no parser writes are refused by the preparation and run safely.
    code->cells[0] = CodeCell{OP_BINARY, 0, OPC_ADD, 0.0};
    EXPECT_FALSE(prepare_relation(*code));
    // The first cell is now an addition with nothing on the stack. The return value is ignored,
    // because the failure is reported through evaluation_error.
    evaluate_relation(*code, variables);
    EXPECT_NE(evaluation_error, 0);
}

TEST(Factorial, GivenArgumentsWhenComputedThenTheProductCountsDownFromTheIntegerPart) {
    // A negative argument gives 0 even when its integer part is 0, as for -0.5, so the sign has to
    // be judged before truncation. 5.9 counts down as 5*4*3*2*1 = 120.
    EXPECT_EQ(factorial(-0.5), 0.0);
    EXPECT_EQ(factorial(0.0), 1.0);
    EXPECT_EQ(factorial(1.9), 1.0);
    EXPECT_EQ(factorial(5.9), 120.0);
    EXPECT_EQ(factorial(20.0), 2432902008176640000.0);
    // Overflow comes back as NaN, not as infinity, so that a quotient cannot turn it into a
    // plausible 0.
    EXPECT_TRUE(std::isnan(factorial(171.0)));
    EXPECT_TRUE(std::isnan(factorial(1e300)));  // stops once the product overflows
    EXPECT_TRUE(std::isnan(factorial(UNDEF)));
}

}  // namespace
