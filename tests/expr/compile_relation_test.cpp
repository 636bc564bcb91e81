// compile_relation: the notation picks the parser, the error comes back and
// is also left in that parser's global, and the other parser's stays as it was.

#include "expr/code_listing.h"
#include "expr/expr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct CompileCase {
    Notation notation;
    const char* text;
    int16_t error;
    // The expected code listing when error is COMPILE_OK, otherwise the expected message, compared
    // character for character.
    const char* listing_or_message;
};

// The first two rows write one relation in both notations and expect the same listing. "x 2 +" is
// given as algebraic and "x+1" as RPN, so each must be refused by the parser its notation names.
const CompileCase CASES[] = {
    {Notation::ALGEBRAIC, "x^2 < 4", COMPILE_OK, "VAR 0; CONST 2; BINARY ^; CONST 4; BINARY <; END"},
    {Notation::RPN, "x 2 ^ 4 <", COMPILE_OK, "VAR 0; CONST 2; BINARY ^; CONST 4; BINARY <; END"},
    {Notation::ALGEBRAIC, "sin x", ALGEBRAIC_PARENTHESIS_EXPECTED, "Algebraic Error: parenthesis expected"},
    {Notation::ALGEBRAIC, "x 2 +", ALGEBRAIC_UNEXPECTED_ARGUMENT, "Algebraic Error: unexepected argument"},
    {Notation::RPN, "1 2", RPN_TOO_MANY_ARGUMENTS, "RPN Error: too many arguments on stack"},
    {Notation::RPN, "x+1", RPN_ILLEGAL_ARGUMENT, "RPN Error: illegal argument on stack"},
};

// Must differ from every error code in CASES, or a global that was never written could pass for
// one that was.
constexpr int16_t UNTOUCHED = 99;

TEST(CompileRelation, GivenEachNotationWhenATextIsCompiledThenItsParserAnswersAndOnlyItsGlobalTakesTheError) {
    for (const CompileCase& c : CASES) {
        algebraic_error = UNTOUCHED;
        rpn_error = UNTOUCHED;
        char text[MAX_RELATION_TEXT + 1] = {};
        // The zeroed extra byte keeps the text terminated even if strncpy fills all
        // MAX_RELATION_TEXT characters.
        std::strncpy(text, c.text, MAX_RELATION_TEXT);
        RelationCode code{};
        Variable variables[MAX_VARIABLES] = {};
        // Each case starts with an empty table, so x takes index 0 and is listed as VAR 0.
        uint8_t count = 0;

        const int16_t error = compile_relation(c.notation, text, code, variables, count);

        EXPECT_EQ(error, c.error) << c.text;
        const bool rpn = c.notation == Notation::RPN;
        const int16_t own = rpn ? rpn_error : algebraic_error;
        const int16_t other = rpn ? algebraic_error : rpn_error;
        // After a success the parser's own global is left unchecked.
        if (error != COMPILE_OK) {
            EXPECT_EQ(own, error) << c.text;
        }
        EXPECT_EQ(other, UNTOUCHED) << c.text;
        const std::string shown = error == COMPILE_OK ? code_listing(code) : compile_error_message(c.notation, error);
        EXPECT_EQ(shown, c.listing_or_message) << c.text;
    }
}

}  // namespace
