// parse_algebraic: the code it writes (through its listing), the values that
// show its precedence rules, its errors, and the limits of long texts.

#include "expr_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compiles algebraic texts with the compile helper and examines the Relation it returns. Three
// tables look at different sides of it: the listing shows the exact cells and their order,
// evaluation shows how operators group, and the error code tells why a text was refused. The
// remaining tests cover the limits and side effects: nesting depth, lowercasing in place, words
// and names at the end of a text, name length, and the longest texts.
struct ListingCase {
    const char* text;
    const char* listing;
};

// Variables are numbered by first appearance, so "a*-b" gives a entry 0 and b entry 1. Names of
// constants and functions take no entry: in "j_0(x1)*y_2" the call j_0 is an operator, while y_2
// without parentheses is an ordinary variable.
TEST(AlgebraicParser, GivenTextsWhenCompiledThenCellsComeOutInPostfixOrder) {
    // The less obvious groupings: "-x^2" negates the power, but in "2^-x^2" the minus takes only
    // x, giving (2^-x)^2. "1/2x" is (1/2)*x, "sin(x)!" is the sine of x!, and "=" binds tighter
    // than "<". A closing parenthesis missing at the end is accepted, as in "sin(x".
    const std::vector<ListingCase> cases = {
        {"2", "CONST 2; END"},
        {"x^2 + y^2 < 4",
         "VAR 0; CONST 2; BINARY ^; VAR 1; CONST 2; BINARY ^; BINARY +; CONST 4; BINARY <; END"},
        {"x > 0 and y > 0", "VAR 0; CONST 0; BINARY >; VAR 1; CONST 0; BINARY >; BINARY and; END"},
        {"-x^2", "VAR 0; CONST 2; BINARY ^; UNARY neg; END"},
        {"2^-x^2", "CONST 2; VAR 0; UNARY neg; BINARY ^; CONST 2; BINARY ^; END"},
        {"a*-b", "VAR 0; VAR 1; UNARY neg; BINARY *; END"},
        {"--x", "VAR 0; END"},
        {"+x", "VAR 0; END"},
        {"2x", "CONST 2; VAR 0; BINARY *; END"},
        {"2 x", "CONST 2; VAR 0; BINARY *; END"},
        {"(x+1)(x-1)", "VAR 0; CONST 1; BINARY +; VAR 0; CONST 1; BINARY -; BINARY *; END"},
        {"x y", "VAR 0; VAR 1; BINARY *; END"},
        {"xy", "VAR 0; END"},
        {"2sin(x)", "CONST 2; VAR 0; UNARY sin; BINARY *; END"},
        {"sin(x)!", "VAR 0; UNARY !; UNARY sin; END"},
        {"x!!", "VAR 0; UNARY !; UNARY !; END"},
        {"1/2x", "CONST 1; CONST 2; BINARY /; VAR 0; BINARY *; END"},
        {"2x^2", "CONST 2; VAR 0; CONST 2; BINARY ^; BINARY *; END"},
        {"a = b < c", "VAR 0; VAR 1; BINARY =; VAR 2; BINARY <; END"},
        {"a < b = c", "VAR 0; VAR 1; VAR 2; BINARY =; BINARY <; END"},
        {"7 mod 3", "CONST 7; CONST 3; BINARY mod; END"},
        {"mod(7, 3)", "CONST 7; CONST 3; BINARY mod; END"},
        {"and(x > 0, y > 0)", "VAR 0; CONST 0; BINARY >; VAR 1; CONST 0; BINARY >; BINARY and; END"},
        {"a or b xor c and d",
         "VAR 0; VAR 1; VAR 2; VAR 3; BINARY and; BINARY xor; BINARY or; END"},
        {"if(x, 1, 2)", "VAR 0; CONST 1; CONST 2; TERNARY if; END"},
        {"ifte(x, 1, 2)", "VAR 0; CONST 1; CONST 2; TERNARY if; END"},
        {"a <> b <= c >= d", "VAR 0; VAR 1; BINARY <>; VAR 2; BINARY <=; VAR 3; BINARY >=; END"},
        {"arcsin(x)+antilog(x)", "VAR 0; UNARY asin; VAR 0; UNARY alog; BINARY +; END"},
        {"j_0(x1)*y_2", "VAR 0; UNARY j_0; VAR 1; BINARY *; END"},
        {"e pi", "CONST 2.7182818284590451; CONST 3.1415926535897931; BINARY *; END"},
        {"sin(x", "VAR 0; UNARY sin; END"},
        {"max(1, 2", "CONST 1; CONST 2; BINARY max; END"},
        {"2e", "CONST 2; CONST 2.7182818284590451; BINARY *; END"},
        {"1.5e3 .5", "CONST 1500; CONST 0.5; BINARY *; END"},
        {"x xor1", "VAR 0; VAR 1; BINARY *; END"},
        {"x mod2", "VAR 0; VAR 1; BINARY *; END"},
    };
    for (const ListingCase& c : cases) {
        // Given the text; when it compiles; then the cells are these.
        const Relation r = compile(c.text);
        EXPECT_TRUE(r.ok) << c.text << " error " << r.error;
        // Comparing the whole listing also catches surplus cells, such as a pair of neg cells left
        // behind by "--x".
        EXPECT_EQ(r.listing(), c.listing) << c.text;
    }
}

// The expected values are all exact in a double, so they can be compared without a tolerance.
struct ValueCase {
    const char* text;
    double value;
};

// Most texts give another value when grouped differently. "2^3^2" is (2^3)^2 = 64, where grouping
// from the right would give 512; "2^3!" is 2^6 = 64, not 8!; "3!!" is (3!)! = 720; "10 mod 4 * 3"
// is 2 * 3 = 6, not 10 mod 12 = 10; "1 xor 1 or 1" is 0 or 1 = 1, not 1 xor 1 = 0.
TEST(AlgebraicParser, GivenPrecedenceExamplesWhenEvaluatedThenValuesFollowTheRules) {
    const std::vector<ValueCase> cases = {
        {"-2^2", -4},      {"2^-1", 0.5},     {"2^3^2", 64},    {"2^3!", 64},
        {"(1+2)!", 6},     {"3!!", 720},      {"1/2*4", 2},     {"2^-2^2", 0.0625},
        {"1 < 2 = 3", 0},  {"1 = 2 < 3", 1},  {"2 - 3 - 4", -5}, {"12/3/2", 2},
        {"1 or 0 and 0", 1}, {"1 xor 1 or 1", 1}, {"10 mod 4 * 3", 6},
    };
    for (const ValueCase& c : cases) {
        Relation r = compile(c.text);
        ASSERT_TRUE(r.ok) << c.text;
        // Wrapping the expected value in an optional makes a result without a value count as a
        // mismatch.
        EXPECT_EQ(r.at(), std::optional<double>(c.value)) << c.text;
    }
}

struct ErrorCase {
    const char* text;
    int16_t error;
};

// Texts with nothing but blanks, signs and opening parentheses report that there is no function;
// once an operand or operator has been seen, a gap is an unexpected argument. "max(1" fails
// although "sin(x" compiles, because only the parenthesis may be left out, not the second
// argument. In "x > 0 and(y > 0)" the word directly before a parenthesis is read as the
// two-argument call, hence the missing comma.
TEST(AlgebraicParser, GivenFaultyTextsWhenCompiledThenTheErrorCodeTellsWhy) {
    const std::vector<ErrorCase> cases = {
        {"", ALGEBRAIC_NO_FUNCTION},
        {"   ", ALGEBRAIC_NO_FUNCTION},
        {"(", ALGEBRAIC_NO_FUNCTION},
        {"-", ALGEBRAIC_NO_FUNCTION},
        {"-+(-(", ALGEBRAIC_NO_FUNCTION},
        {"sin x", ALGEBRAIC_PARENTHESIS_EXPECTED},
        {"x)", ALGEBRAIC_UNMATCHED_PARENTHESIS},
        {"((((((((((x))))))))))", ALGEBRAIC_TOO_DEEP},
        {"sin()", ALGEBRAIC_UNEXPECTED_ARGUMENT},
        {"x+", ALGEBRAIC_UNEXPECTED_ARGUMENT},
        {"*x", ALGEBRAIC_UNEXPECTED_ARGUMENT},
        {"d->r(x)", ALGEBRAIC_UNEXPECTED_ARGUMENT},
        {"x, y", ALGEBRAIC_UNEXPECTED_COMMA},
        {"max(1, 2, 3)", ALGEBRAIC_UNEXPECTED_COMMA},
        {"sin(1, 2)", ALGEBRAIC_UNEXPECTED_COMMA},
        {"max(1)", ALGEBRAIC_COMMA_EXPECTED},
        {"if(1, 2)", ALGEBRAIC_COMMA_EXPECTED},
        {"max(1", ALGEBRAIC_COMMA_EXPECTED},
        {"x > 0 and(y > 0)", ALGEBRAIC_COMMA_EXPECTED},
    };
    for (const ErrorCase& c : cases) {
        const Relation r = compile(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

TEST(AlgebraicParser, GivenNineNestedParenthesesWhenCompiledThenItCompiles) {
    Relation r = compile("(((((((((x)))))))))");
    ASSERT_TRUE(r.ok);
    // Parentheses steer the grouping but leave no cells of their own.
    EXPECT_EQ(r.listing(), "VAR 0; END");
    // Function calls count as levels too: nine nested calls are the limit.
    EXPECT_TRUE(compile("sin(sin(sin(sin(sin(sin(sin(sin(sin(x)))))))))").ok);
    EXPECT_EQ(compile("sin(sin(sin(sin(sin(sin(sin(sin(sin(sin(x))))))))))").error, ALGEBRAIC_TOO_DEEP);
}

TEST(AlgebraicParser, GivenUppercaseTextWhenCompiledThenTheTextIsLowercasedInPlace) {
    Relation r = compile("SIN(X) + E*PI");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.text, "sin(x) + e*pi");
    // Only x takes an entry: E and PI are recognised as the constants once lowercased, so neither
    // becomes a variable.
    EXPECT_EQ(r.count, 1);
    EXPECT_STREQ(r.variables[0].name, "x");
}

// Between operands a word operator needs a blank after it; "x xor1" is x times a variable named
// xor1.
TEST(AlgebraicParser, GivenAWordOperatorAtTheVeryEndWhenCompiledThenTheEndCountsAsItsBlank) {
    // "x or" ends with the word: the virtual blank closes it, and the missing
    // right operand is the error.
    EXPECT_EQ(compile("x or").error, ALGEBRAIC_UNEXPECTED_ARGUMENT);
    // A name at the very end is terminated like any other.
    Relation r = compile("rate");
    ASSERT_TRUE(r.ok);
    EXPECT_STREQ(r.variables[0].name, "rate");
}

TEST(AlgebraicParser, GivenNamesOf19And20CharactersWhenCompiledThenOnlyThe19FitAndLongerRunsAreRefused) {
    Relation fits = compile("abcdefghijklmnopqrs + 1");
    ASSERT_TRUE(fits.ok);
    EXPECT_STREQ(fits.variables[0].name, "abcdefghijklmnopqrs");
    // Two different 20-character names must never become one: both are refused.
    EXPECT_EQ(compile("abcdefghijklmnopqrst").error, ALGEBRAIC_UNEXPECTED_ARGUMENT);
    // A run well past the limit must be refused like one that is a single character too long.
    EXPECT_EQ(compile("abcdefghijklmnopqrstuvwxy").error, ALGEBRAIC_UNEXPECTED_ARGUMENT);
}

// Texts of the longest accepted length built to need the most cells and the
// deepest stack compile within the buffers.
TEST(AlgebraicParser, GivenWorstCaseTextsOf201CharactersWhenCompiledThenTheyCompileAndEvaluate) {
    // Three characters yield up to five cells, the densest of the three texts: at 201 characters,
    // 67 groups make 334 cells and the END.
    std::string most_cells;  // "1e!" gives 1, e, !, and two multiplications
    while (most_cells.size() + 3 <= size_t(MAX_RELATION_TEXT)) most_cells += "1e!";
    std::string deepest;     // every precedence slot waiting, at every level
    // Each operator binds tighter than the one before, so none can be applied until its right side
    // is complete. One level therefore leaves eight operands waiting on the stack when its
    // parenthesis opens.
    const std::string level = "1or 1xor 1and 1<1=1+1*1^(";
    // Eight levels of 25 characters and the final 1 make 201 characters, within the nine levels
    // allowed. At the last operand 8 * 8 + 1 = 65 values are on the stack. The closing parentheses
    // are left out, which the parser accepts at the end of a text.
    for (int i = 0; i < 8; ++i) deepest += level;
    deepest += "1";
    std::string implied;     // ".5" after ".5" is an implied product
    while (implied.size() + 2 <= size_t(MAX_RELATION_TEXT)) implied += ".5";
    for (const std::string& text : {most_cells, deepest, implied}) {
        // The two loops above stop at the limit by themselves, but the nested text has a fixed
        // length and would outgrow a smaller MAX_RELATION_TEXT.
        ASSERT_LE(text.size(), size_t(MAX_RELATION_TEXT));
        Relation r = compile(text);
        ASSERT_TRUE(r.ok) << text << " error " << r.error;
        r.at();  // runs without leaving the stack
    }
    // The Relation of the loop is gone here, so the text is compiled again to list its cells.
    EXPECT_GT(compile(most_cells).listing().size(), 0u);
}

}  // namespace
