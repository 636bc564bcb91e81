// The Bessel operators against reference values computed independently at
// high precision (tests/data/expr/bessel_reference.csv, from mpmath).

#include "expr_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct ReferenceRow {
    std::string relation;
    double x = 0.0;
    double value = 0.0;
};

std::vector<ReferenceRow> read_reference() {
    std::ifstream in(std::string(VELMORA_TEST_DATA_DIR) + "/expr/bessel_reference.csv");
    std::vector<ReferenceRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        ReferenceRow row;
        std::string x;
        std::string value;
        std::getline(fields, row.relation, ';');
        std::getline(fields, x, ';');
        std::getline(fields, value, ';');
        row.x = std::strtod(x.c_str(), nullptr);
        row.value = std::strtod(value.c_str(), nullptr);
        rows.push_back(row);
    }
    return rows;
}

TEST(BesselFunctions, GivenReferenceValuesWhenTheOperatorsAreEvaluatedThenTheyAgreeClosely) {
    const std::vector<ReferenceRow> rows = read_reference();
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
