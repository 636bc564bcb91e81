// parse_rpn: one cell per token, the simulated depth, the stack words'
// checks, and its errors.

#include "expr_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the postfix compiler from three sides: the cells it lists, the error code it gives for a
// faulty text, and the value its code yields. Most tests walk a table, hand each text to
// compile_rpn and print that text on failure, so the bad case can be found. Tests that go on to
// evaluate first assert that the compile succeeded, because only then is there code worth running.
struct ListingCase {
    const char* text;
    const char* listing;
};

// Names are numbered by first appearance, so x is 0 and y is 1 in the first case. Spellings of one
// function share a cell: "!" and "fact" both list as UNARY !. A sign touching its digits belongs
// to the number, as in "-3".
TEST(RpnParser, GivenTextsWhenCompiledThenEveryTokenIsOneCell) {
    const std::vector<ListingCase> cases = {
        {"x 2 ^ y 2 ^ + 4 <",
         "VAR 0; CONST 2; BINARY ^; VAR 1; CONST 2; BINARY ^; BINARY +; CONST 4; BINARY <; END"},
        {"-3", "CONST -3; END"},
        {"+3 .5e1 -", "CONST 3; CONST 5; BINARY -; END"},
        {"x ! fact r->d d->r", "VAR 0; UNARY !; UNARY !; UNARY raddeg; UNARY degrad; END"},
        {"c t f ifte", "VAR 0; VAR 1; VAR 2; TERNARY if; END"},
        {"1 2 drop", "CONST 1; CONST 2; STACK drop; END"},
        {"x y 2 rcl + +", "VAR 0; VAR 1; CONST 2; STACK rcl; BINARY +; BINARY +; END"},
        {"1 2 3 3 roll + +", "CONST 1; CONST 2; CONST 3; CONST 3; STACK roll; BINARY +; BINARY +; END"},
        {"X Y +", "VAR 0; VAR 1; BINARY +; END"},
        {"E PI *", "CONST 2.7182818284590451; CONST 3.1415926535897931; BINARY *; END"},
        {"a\tb\n<>", "VAR 0; VAR 1; BINARY <>; END"},
        // A run of 25 characters is two tokens: its first 20 and the other 5.
        {"1111111111111111111122222 +", "CONST 1.1111111111111111e+19; CONST 22222; BINARY +; END"},
    };
    for (const ListingCase& c : cases) {
        const Relation r = compile_rpn(c.text);
        EXPECT_TRUE(r.ok) << c.text << " error " << r.error;
        EXPECT_EQ(r.listing(), c.listing) << c.text;
    }
}

struct ErrorCase {
    const char* text;
    int16_t error;
};

// The code follows from the simulated depth: an operator short of operands is too few, more than
// one value at the end too many, none at all no function. The count of rcl or roll must be a
// constant within reach. "x 2 rcl" fails since one value is left under the count, and "x y rcl"
// because y is not a constant.
TEST(RpnParser, GivenFaultyTextsWhenCompiledThenTheErrorCodeTellsWhy) {
    const std::vector<ErrorCase> cases = {
        {"", RPN_NO_FUNCTION},
        {"  ", RPN_NO_FUNCTION},
        {"0 roll", RPN_NO_FUNCTION},
        {"1 2", RPN_TOO_MANY_ARGUMENTS},
        {"+", RPN_TOO_FEW_ARGUMENTS},
        {"1 +", RPN_TOO_FEW_ARGUMENTS},
        {"sin", RPN_TOO_FEW_ARGUMENTS},
        {"- 3", RPN_TOO_FEW_ARGUMENTS},
        {"1 2 if", RPN_TOO_FEW_ARGUMENTS},
        {"2x", RPN_ILLEGAL_ARGUMENT},
        {"1,5", RPN_ILLEGAL_ARGUMENT},
        {"0x", RPN_ILLEGAL_ARGUMENT},
        {"1e", RPN_ILLEGAL_ARGUMENT},
        {"x+1", RPN_ILLEGAL_ARGUMENT},
        {"a\\b", RPN_ILLEGAL_ARGUMENT},
        {"drop", RPN_STACK_ERROR},
        {"1 drop", RPN_STACK_ERROR},
        {"1 swap", RPN_STACK_ERROR},
        {"dup", RPN_STACK_ERROR},
        {"rcl", RPN_STACK_ERROR},
        {"x 2 rcl", RPN_STACK_ERROR},
        {"x y rcl", RPN_STACK_ERROR},
        {"x 0 rcl", RPN_STACK_ERROR},
        {"5 6 4 sto", RPN_STACK_ERROR},
        {"1 2 4 roll", RPN_STACK_ERROR},
        {"1 2 -3 roll", RPN_STACK_ERROR},
        {"1 2 x roll", RPN_STACK_ERROR},
    };
    for (const ErrorCase& c : cases) {
        const Relation r = compile_rpn(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

struct ValueCase {
    const char* text;
    double value;
};

// The first operand written is the left one: "7 3 -" is 4, and logb takes its base first. atan2
// takes x before y, the reverse of the C function, so "0 1 atan2" is half of pi.
TEST(RpnParser, GivenOperatorTokensWhenEvaluatedThenOperandsAreTakenInWrittenOrder) {
    const std::vector<ValueCase> cases = {
        {"2 8 logb", 3},          {"1 0 atan2", 0},        {"0 1 atan2", CONST_PI / 2},
        {"1 5 7 if", 5},          {"0 5 7 if", 7},         {"7 3 -", 4},
        {"8 2 /", 4},             {"2 3 ^", 8},            {"7 3 mod", 1},
        {"3 dup *", 9},           {"1 2 swap -", 1},       {"3 1 rcl +", 6},
        {"1 0 roll", 1},          {"1 2 drop", 1},         {"2 3 max 1 min", 1},
    };
    for (const ValueCase& c : cases) {
        Relation r = compile_rpn(c.text);
        ASSERT_TRUE(r.ok) << c.text << " error " << r.error;
        EXPECT_EQ(r.at(), std::optional<double>(c.value)) << c.text;
    }
}

TEST(RpnParser, GivenBesselTokensWhenEvaluatedThenOrderComesFirst) {
    Relation r = compile_rpn("n x j_n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.at({{"n", 2.0}, {"x", 1.5}}), std::optional<double>(::jn(2, 1.5)));
}

// A token may hold 20 characters, so the longer name arrives whole and is refused for its length,
// not split.
TEST(RpnParser, GivenNamesOf19And20CharactersWhenCompiledThenOnlyThe19Fit) {
    EXPECT_TRUE(compile_rpn("abcdefghijklmnopqrs").ok);
    EXPECT_EQ(compile_rpn("abcdefghijklmnopqrst").error, RPN_ILLEGAL_ARGUMENT);
}

TEST(RpnParser, GivenTheLongestTextsWhenCompiledThenTheyFitTheCodeAndTheStack) {
    // 101 one-character values: the deepest stack a 201-character text reaches.
    std::string values;
    for (int i = 0; i < 101; ++i) values += i == 0 ? "1" : " 1";
    ASSERT_EQ(values.size(), size_t(MAX_RELATION_TEXT));
    EXPECT_EQ(compile_rpn(values).error, RPN_TOO_MANY_ARGUMENTS);  // too many left, not too deep
    std::string sum = "1";
    // Each round adds four characters and one to the value: 1 + 50 * 4 = 201 characters, and a sum
    // of 51.
    for (int i = 0; i < 50; ++i) sum += " 1 +";
    sum.resize(std::min(sum.size(), size_t(MAX_RELATION_TEXT)));
    Relation r = compile_rpn(sum);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.at(), std::optional<double>(51));
}

}  // namespace
