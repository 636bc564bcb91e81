// The Bessel operators against reference values computed independently at
// high precision (tests/data/expr/bessel_reference.csv, from mpmath).

#include "expr_test_support.h"
#include "reference_table.h"

#include <gtest/gtest.h>

namespace {

TEST(BesselFunctions, GivenReferenceValuesWhenTheOperatorsAreEvaluatedThenTheyAgreeClosely) {
    const std::vector<ReferenceRow> rows = read_reference_table("bessel_reference.csv");
    ASSERT_GE(rows.size(), 90u);
    for (const ReferenceRow& row : rows) {
        Relation r = compile(row.relation);
        ASSERT_TRUE(r.ok) << row.relation;
        const std::optional<double> v = r.at({{"x", row.x}});
        ASSERT_TRUE(v.has_value()) << row.relation << " at " << row.x;
        // The platform's routines are accurate to a few units in the last
        // place; near a zero of the function only an absolute bound is fair.
        const double tolerance = 1e-12 * std::max(std::fabs(row.value), 1e-3);
        EXPECT_NEAR(*v, row.value, tolerance) << row.relation << " at " << row.x;
    }
}

}  // namespace
