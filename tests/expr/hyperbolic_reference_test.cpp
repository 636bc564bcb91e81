// The inverse hyperbolic operators against reference values computed
// independently at high precision (tests/data/expr/hyperbolic_reference.csv,
// from mpmath), over their whole domain; and their domain limits.

#include "expr_test_support.h"
#include "reference_table.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(InverseHyperbolicFunctions, GivenReferenceValuesWhenTheOperatorsAreEvaluatedThenTheyAreAccurateToTheLastPlaces) {
    const std::vector<ReferenceRow> rows = read_reference_table("hyperbolic_reference.csv");
    ASSERT_GE(rows.size(), 50u);
    for (const ReferenceRow& row : rows) {
        Relation r = compile(row.relation);
        ASSERT_TRUE(r.ok) << row.relation;
        const std::optional<double> v = r.at({{"x", row.x}});
        if (!v.has_value()) {
            ADD_FAILURE() << row.relation << " undefined at " << row.x;
            continue;
        }
        // The platform's routines are good to a unit or two in the last
        // place; four units leave room without hiding a cancellation.
        const double tolerance = 4.0 * std::numeric_limits<double>::epsilon() * std::fabs(row.value);
        EXPECT_NEAR(*v, row.value, tolerance) << row.relation << " at " << row.x;
    }
}

TEST(InverseHyperbolicFunctions, GivenArgumentsOutsideTheDomainWhenEvaluatedThenTheResultIsUndefined) {
    const double undefined_at[][2] = {{0, 0.999999}, {0, -1}, {0, -1e300}, {1, 1}, {1, -1}, {1, 1.5}, {1, -1e300}};
    const char* const relations[] = {"acosh(x)", "atanh(x)"};
    for (const auto& c : undefined_at) {
        Relation r = compile(relations[int(c[0])]);
        EXPECT_EQ(r.at({{"x", c[1]}}), std::nullopt) << relations[int(c[0])] << " at " << c[1];
    }
    // and an undefined operand stays undefined
    for (const char* text : {"asinh(sqrt(-1))", "acosh(1/0)", "atanh(ln(0))"}) EXPECT_EQ(compile(text).at(), std::nullopt) << text;
}

}  // namespace
