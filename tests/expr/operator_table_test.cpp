// The operator table and the error messages: the contract other modules and
// the settings screen rely on.

#include "expr/operator_table.h"
#include "expr_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the OPERATORS table from two sides, by walking its rows and by looking up codes and
// names. The first test ties rows to their codes, the second follows sample names of both
// notations to their codes, and the third gathers all forms by operand count and compares them
// with complete lists, so a missing name and a surplus one both fail. The last test is independent
// of the table and pins the texts of the parsers' error codes. A new operator or alias therefore
// needs the lists here extended too.
TEST(OperatorTable, GivenEveryCodeWhenGroupedThenFamiliesSitInTheirRanges) {
    for (const OperatorInfo& op : OPERATORS) {
        // Given a row; then its code lies in its family's range and it has an RPN form.
        EXPECT_FALSE(op.rpn_forms[0].empty()) << op.name;
        // Compares addresses, not contents: the lookup must return this very row, so two rows
        // sharing one code would fail.
        EXPECT_EQ(find_operator(op.code), &op) << op.name;
        if (op.opcode == OP_STACK) {
            // Stack words have codes from 0x90 upwards and no algebraic form, since that notation
            // has no visible stack to rearrange.
            EXPECT_GE(op.code, 0x90) << op.name;
            EXPECT_TRUE(op.algebraic_forms[0].empty()) << op.name;
        } else if (op.opcode == OP_TERNARY) {
            EXPECT_EQ(op.code, OPC_IF);
        }
    }
    // Codes without a row must give nullptr, which callers can test for, rather than some other
    // row.
    EXPECT_EQ(find_operator(OP_VAR), nullptr);
    EXPECT_EQ(find_operator(0x2D), nullptr);
}

TEST(OperatorTable, GivenTheParsersNameListsWhenLookedUpThenEachNameFindsItsCode) {
    struct Form {
        const char* name;
        uint8_t code;
    };
    // Several names may lead to one code, as if and ifte do, so aliases are listed beside the
    // plain names.
    const Form algebraic[] = {
        {"arccos", OPC_ACOS}, {"arccosh", OPC_ACOSH}, {"arccot", OPC_ACOT}, {"arccsc", OPC_ACSC},
        {"antilog", OPC_ALOG}, {"arcsinh", OPC_ASINH}, {"arcsec", OPC_ASEC}, {"arctan", OPC_ATAN},
        {"arctanh", OPC_ATANH}, {"degrad", OPC_DEGRAD}, {"isreal", OPC_ISREAL}, {"j_1", OPC_J1},
        {"y_0", OPC_Y0}, {"arctan2", OPC_ATAN2}, {"comb", OPC_COMB}, {"j_n", OPC_JN},
        {"logb", OPC_LOGB}, {"mod", OPC_MOD}, {"xor", OPC_XOR}, {"y_n", OPC_YN},
        {"if", OPC_IF}, {"ifte", OPC_IF}, {"not", OPC_NOT}, {"fact", OPC_FACT},
    };
    for (const Form& f : algebraic) {
        const OperatorInfo* op = find_algebraic_function(f.name);
        // Has to be an ASSERT: going on with a null op would dereference it in the next line.
        ASSERT_NE(op, nullptr) << f.name;
        EXPECT_EQ(op->code, f.code) << f.name;
    }
    // Symbols are ordinary words in RPN. r->d is an alias of raddeg and d->r of degrad, so
    // swapping the two would silently reverse a conversion.
    const Form rpn[] = {
        {"!", OPC_FACT}, {"r->d", OPC_RADDEG}, {"d->r", OPC_DEGRAD}, {"<=", OPC_LE},
        {"<>", OPC_NE}, {"^", OPC_POW}, {"roll", OPC_ROLL}, {"ifte", OPC_IF}, {"arctan2", OPC_ATAN2},
    };
    for (const Form& f : rpn) {
        const OperatorInfo* op = find_rpn_word(f.name);
        ASSERT_NE(op, nullptr) << f.name;
        EXPECT_EQ(op->code, f.code) << f.name;
    }
    // Not names of the algebraic notation: stack words, symbols, RPN-only aliases.
    for (const char* name : {"drop", "+", "r->d", "!", "e", "pi", "x"})
        EXPECT_EQ(find_algebraic_function(name), nullptr) << name;
}

// The forms of both notations by number of operands: exactly the parsers' name lists.
TEST(OperatorTable, GivenTheNameListsOfBothNotationsWhenCollectedByArityThenTheyAreExactlyTheTables) {
    // Sets make the order of the rows irrelevant and merge a name that occurs twice under the same
    // operand count.
    std::set<std::string> forms[2][4];  // [notation][operands, 0 for stack words]
    for (const OperatorInfo& op : OPERATORS) {
        // Any opcode other than unary, binary or ternary falls to index 0, so a new kind of
        // operator would turn up among the stack words.
        const int operands = op.opcode == OP_UNARY ? 1 : op.opcode == OP_BINARY ? 2 : op.opcode == OP_TERNARY ? 3 : 0;
        for (std::string_view form : op.algebraic_forms)
            if (!form.empty()) forms[0][operands].insert(std::string(form));
        for (std::string_view form : op.rpn_forms)
            if (!form.empty()) forms[1][operands].insert(std::string(form));
    }
    using Names = std::set<std::string>;
    EXPECT_EQ(forms[0][1], (Names{"abs", "acos", "arccos", "acosh", "arccosh", "acot", "arccot", "acsc", "arccsc", "alog", "antilog", "asin", "arcsin", "asinh", "arcsinh", "asec", "arcsec", "atan", "arctan", "atanh", "arctanh", "ceil", "cos", "cosh", "cot", "csc", "degrad", "exp", "fact", "floor", "frac", "int", "inv", "isreal", "j_0", "j_1", "ln", "log", "neg", "not", "raddeg", "round", "sec", "sign", "sin", "sinh", "sq", "sqrt", "tan", "tanh", "y_0", "y_1"}));
    // The arithmetic and comparison symbols are absent because their rows have no algebraic form;
    // they appear in the RPN list of two operands below.
    EXPECT_EQ(forms[0][2], (Names{"and", "atan2", "arctan2", "comb", "j_n", "logb", "max", "min", "mod", "or", "perm", "xor", "y_n"}));
    EXPECT_EQ(forms[0][3], (Names{"if", "ifte"}));
    EXPECT_TRUE(forms[0][0].empty());
    EXPECT_EQ(forms[1][1], (Names{"abs", "acos", "arccos", "acosh", "arccosh", "acot", "arccot", "acsc", "arccsc", "alog", "antilog", "asin", "arcsin", "asinh", "arcsinh", "asec", "arcsec", "atan", "arctan", "atanh", "arctanh", "ceil", "cos", "cosh", "cot", "csc", "degrad", "d->r", "exp", "fact", "!", "floor", "frac", "int", "inv", "isreal", "j_0", "j_1", "ln", "log", "neg", "not", "raddeg", "r->d", "round", "sec", "sign", "sin", "sinh", "sq", "sqrt", "tan", "tanh", "y_0", "y_1"}));
    EXPECT_EQ(forms[1][2], (Names{"+", "-", "*", "/", "^", "<", ">", "<=", ">=", "=", "<>", "and", "atan2", "arctan2", "comb", "j_n", "logb", "max", "min", "mod", "or", "perm", "xor", "y_n"}));
    EXPECT_EQ(forms[1][3], (Names{"if", "ifte"}));
    EXPECT_EQ(forms[1][0], (Names{"drop", "dup", "swap", "rcl", "sto", "roll"}));
}

TEST(ErrorMessages, GivenEachCodeWhenLookedUpThenTheSettingsScreenTextComesBack) {
    // EXPECT_STREQ compares the characters, spelling included, so a changed message must be
    // changed here as well. Codes 4 and 5 deliberately share one text.
    EXPECT_STREQ(algebraic_error_message(1), "Algebraic Error: no function entered");
    EXPECT_STREQ(algebraic_error_message(4), "Algebraic Error: unmatched parenthesis");
    EXPECT_STREQ(algebraic_error_message(5), "Algebraic Error: unmatched parenthesis");
    EXPECT_STREQ(algebraic_error_message(6), "Algebraic Error: unexepected argument");
    EXPECT_STREQ(algebraic_error_message(8), "Algebraic Error: comma exepected");
    // Codes on either side of the known range, 9 and 0, fall back to a general text instead of
    // reading outside the messages.
    EXPECT_STREQ(algebraic_error_message(9), "Algebraic Error: unknown error");
    EXPECT_STREQ(algebraic_error_message(0), "Algebraic Error: unknown error");
    EXPECT_STREQ(rpn_error_message(3), "RPN Error: too few arguments on stack");
    EXPECT_STREQ(rpn_error_message(6), "RPN Error: stack error");
    // The same fallback for RPN, where 6 has a text of its own and 7 does not; a negative code is
    // covered too.
    EXPECT_STREQ(rpn_error_message(-1), "RPN Error: unknown error");
    EXPECT_STREQ(rpn_error_message(7), "RPN Error: unknown error");
}

}  // namespace
