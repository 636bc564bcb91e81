// The rules by which both parsers enter names into the variable table.

#include "expr_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs every rule twice, once for each notation, with the test parameter choosing both the text
// and the parser. A Relation carries its variable table from one compile to the next, and count
// says how many slots are in use. The tests therefore compile several times into one Relation, or
// prepare a slot beforehand, and then look at the names, values and count that are left.
class VariableRules : public ::testing::TestWithParam<Notation> {};

std::string sum_of(const char* a, const char* b, Notation n) {
    return n == Notation::RPN ? std::string(a) + " " + b + " +" : std::string(a) + "+" + b;
}

TEST_P(VariableRules, GivenARelationWithoutNamesWhenCompiledThenTheTableIsUntouched) {
    Relation r;
    r.variables[0].value = 7.0;
    compile_into(r, GetParam() == Notation::RPN ? "1 0 >" : "1 > 0", GetParam());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.variables[0].name[0], '\0');
    EXPECT_EQ(r.variables[0].value, 7.0);
}

// The second compile finds b again and adds only c; a keeps its slot although the new text does
// not use it.
TEST_P(VariableRules, GivenTwoCompilesWhenAPurgeFollowsThenNamesAreRenumberedAndSlotsKeepTheirValues) {
    Relation r;
    compile_into(r, sum_of("a", "b", GetParam()), GetParam());
    compile_into(r, sum_of("b", "c", GetParam()), GetParam());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.count, 3);
    EXPECT_STREQ(r.variables[0].name, "a");
    EXPECT_STREQ(r.variables[1].name, "b");
    EXPECT_STREQ(r.variables[2].name, "c");
    r.variables[0].value = 10.0;
    r.variables[1].value = 20.0;
    // The settings screen purges by setting the count to 0 and compiling again.
    r.count = 0;
    // Names enter afresh from slot 0 while values stay with the slots: b now reads 10, which was
    // set for a, c reads 20, and the sum is 30.
    compile_into(r, sum_of("b", "c", GetParam()), GetParam());
    ASSERT_EQ(r.count, 2);
    EXPECT_STREQ(r.variables[0].name, "b");
    EXPECT_STREQ(r.variables[1].name, "c");
    EXPECT_EQ(r.variables[0].value, 10.0);
    EXPECT_EQ(r.variables[1].value, 20.0);
    EXPECT_EQ(r.at(), std::optional<double>(30.0));
}

TEST_P(VariableRules, GivenTenNamesInUseWhenAnEleventhAppearsThenErrorTwoAndTheTableStays) {
    Relation r;
    const bool rpn = GetParam() == Notation::RPN;
    // e1 takes the place of e, which would be read as the constant and leave only nine names.
    compile_into(r, rpn ? "a b c d e1 f g h i j + + + + + + + + +" : "a+b+c+d+e1+f+g+h+i+j", GetParam());
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.count, 10);
    compile_into(r, rpn ? "a k +" : "a+k", GetParam());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, 2);
    EXPECT_EQ(r.count, 10);
    EXPECT_STREQ(r.variables[9].name, "j");
}

TEST_P(VariableRules, GivenAnEleventhNameLateInTheTextWhenCompiledThenTheNamesBeforeItStay) {
    Relation r;
    const bool rpn = GetParam() == Notation::RPN;
    compile_into(r, rpn ? "a b c d e1 f g h i j k" : "a b c d e1 f g h i j k", GetParam());
    EXPECT_EQ(r.error, 2);
    EXPECT_EQ(r.count, 10);
    EXPECT_STREQ(r.variables[9].name, "j");
}

TEST_P(VariableRules, GivenTheConstantNamesInAnyCaseWhenCompiledThenTheyNeverEnterTheTable) {
    Relation r;
    compile_into(r, GetParam() == Notation::RPN ? "e PI * E pi * +" : "e*PI + E*pi", GetParam());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.at(), std::optional<double>(CONST_E * CONST_PI + CONST_E * CONST_PI));
}

TEST_P(VariableRules, GivenASlotWithAnOlderNameWhenAShorterNameEntersThenNoBytesOfTheOldOneRemain) {
    Relation r;
    // Eleven bytes are the ten letters and the terminator. count is still 0, so "ab" enters this
    // slot, and the loop inspects the bytes a string comparison would not reach.
    std::memcpy(r.variables[0].name, "longername", 11);
    compile_into(r, "ab", GetParam());
    ASSERT_TRUE(r.ok);
    for (int i = 2; i < VARIABLE_NAME_SIZE; ++i) EXPECT_EQ(r.variables[0].name[i], '\0');
}

// The last argument ends each test's name in Rpn or Algebraic, so a failure tells the notation.
INSTANTIATE_TEST_SUITE_P(BothNotations, VariableRules,
                         ::testing::Values(Notation::ALGEBRAIC, Notation::RPN),
                         [](const ::testing::TestParamInfo<Notation>& info) {
                             return info.param == Notation::RPN ? "Rpn" : "Algebraic";
                         });

}  // namespace
