// A code split for rows: which parts are worked out once per column or per
// row, and rows of points through the split against the cell interpreter at
// every point, bit for bit, for random relations over every operator.

#include "expr/row_split.h"
#include "expr_test_support.h"
#include "relation_generator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double SPECIALS[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 1e308, -1e308, 1e-310, HUGE_VAL};

// The row at y over the columns [first, first + count) of the split's xs
// against the interpreter at each point; false after the first failure.
bool expect_row_same(Relation& r, const std::string& text, const RowSplit& split, const std::vector<double>& xs,
                     uint8_t horizontal, uint8_t vertical, double y, int first, int count) {
    std::vector<double> values(size_t(count), 0.0);
    std::vector<uint8_t> undefined(size_t(count), 2);
    evaluate_relation_row(*r.code, split, r.variables, horizontal, vertical, first, y, count, values.data(),
                          undefined.data());
    Variable at[MAX_VARIABLES];
    std::copy(r.variables, r.variables + MAX_VARIABLES, at);
    for (int p = 0; p < count; ++p) {
        at[horizontal].value = xs[size_t(first + p)];
        at[vertical].value = y;
        const double slow = interpret_relation(*r.code, at);
        const uint8_t slow_undefined = evaluation_error != 0 ? 1 : 0;
        EXPECT_EQ(undefined[size_t(p)], slow_undefined) << text << " at column " << first + p << ", y " << y;
        if (undefined[size_t(p)] != slow_undefined) return false;
        if (!slow_undefined && std::memcmp(&slow, &values[size_t(p)], sizeof slow) != 0) {
            ADD_FAILURE() << text << " at column " << first + p << ", y " << y << ": " << slow << " vs "
                          << values[size_t(p)];
            return false;
        }
    }
    return true;
}

struct SplitCase {
    const char* text;
    Notation notation;
    bool split;
    size_t column_parts;
    size_t row_parts;
};

}  // namespace

TEST(RowSplit, PartsThatReadOneAxisOrNoneAreWorkedOutApart) {
    const SplitCase cases[] = {
        // x^2 per column, y^2 per row
        {"x^2 + y^2 < 16", Notation::ALGEBRAIC, true, 1, 1},
        {"sin(x*y) > cos(x)", Notation::ALGEBRAIC, true, 1, 0},
        {"j_0(sqrt(x^2 + y^2)) > sin(x)*cos(y)/4", Notation::ALGEBRAIC, true, 2, 2},
        // the whole relation reads one axis, or none
        {"x > 0", Notation::ALGEBRAIC, true, 1, 0},
        {"ln(y) < 3", Notation::ALGEBRAIC, true, 0, 1},
        // a variable of its own goes with what it meets
        {"a*x > y", Notation::ALGEBRAIC, true, 1, 0},
        {"x*y > sin(a)", Notation::ALGEBRAIC, true, 0, 1},
        {"if(x > 0, y, exp(y))", Notation::ALGEBRAIC, true, 1, 1},
        // nothing reads one axis alone
        {"x*y > 1", Notation::ALGEBRAIC, true, 0, 0},
        // at most MAX_COLUMN_PARTS parts per column; the rest stay per point
        {"x^2*y+x^3*y+x^4*y+x^5*y+x^6*y+x^7*y+x^8*y+x^9*y+x^10*y+x^11*y+x^12*y+x^13*y+x^14*y+x^15*y+"
         "x^16*y+x^17*y+x^18*y+x^19*y>0",
         Notation::ALGEBRAIC, true, size_t(MAX_COLUMN_PARTS), 0},
        // stack words: each point runs the whole code
        {"x y 1 rcl * + 0 >", Notation::RPN, false, 0, 0},
    };
    std::vector<double> xs;
    for (int c = 0; c < 100; ++c) xs.push_back(-5.0 + 0.1 * c);
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        Relation r = compile(c.text, c.notation);
        ASSERT_TRUE(r.ok);
        // An axis the text does not name takes a slot no name holds.
        int x = find_variable(r.variables, r.count, "x");
        int y = find_variable(r.variables, r.count, "y");
        if (x < 0) x = r.count;
        if (y < 0) y = r.count;
        const int a = find_variable(r.variables, r.count, "a");
        if (a >= 0) r.variables[a].value = 0.75;
        const RowSplit split = split_for_rows(*r.code, r.variables, uint8_t(x), uint8_t(y), xs.data(), int(xs.size()));
        EXPECT_EQ(split.split, c.split);
        EXPECT_EQ(split.column_values.size(), c.column_parts);
        EXPECT_EQ(split.row_parts.size(), c.row_parts);
        for (const double row_y : {-2.5, 0.0, 1.5, 7.0})
            EXPECT_TRUE(expect_row_same(r, c.text, split, xs, uint8_t(x), uint8_t(y), row_y, 0, int(xs.size())));
        // One variable on both axes holds the vertical value: no split.
        const RowSplit same = split_for_rows(*r.code, r.variables, uint8_t(y), uint8_t(y), xs.data(), int(xs.size()));
        EXPECT_FALSE(same.split);
        EXPECT_TRUE(expect_row_same(r, c.text, same, xs, uint8_t(y), uint8_t(y), 1.5, 3, 90));
    }
}

TEST(RowSplit, GivenRandomRelationsWhenRowsAreEvaluatedThenEveryPointMatchesTheInterpreter) {
    RelationGenerator gen;
    std::uniform_real_distribution<double> coordinate(-4.0, 4.0);
    std::vector<double> xs;
    for (const double s : SPECIALS) xs.push_back(s);
    while (xs.size() < 150) xs.push_back(coordinate(gen.random));
    int with_column_parts = 0;
    int with_row_parts = 0;
    int compiled = 0;
    for (int relation = 0; relation < 3000; ++relation) {
        const std::string text = relation % 4 == 3 ? gen.compared(3) : gen.expression(4);
        if (text.size() > size_t(MAX_RELATION_TEXT)) continue;
        Relation r = compile(text);
        if (!r.ok) continue;
        ++compiled;
        for (Variable& v : r.variables) v.value = coordinate(gen.random);
        // Axes among the text's names (two of x, y and a, now and then one
        // on both), or a slot no name holds.
        const auto axis = [&] { return uint8_t(gen.random() % (r.count + 1u)); };
        const uint8_t horizontal = axis();
        const uint8_t vertical = relation % 10 == 0 ? horizontal : axis();
        const RowSplit split = split_for_rows(*r.code, r.variables, horizontal, vertical, xs.data(), int(xs.size()));
        with_column_parts += split.column_values.size() > 0;
        with_row_parts += !split.row_parts.empty();
        // Whole passes and short ones, from the first column and inside;
        // rows at the edges of the operators' domains and anywhere.
        const int spans[][2] = {{0, 150}, {9, 64}, {77, 73}, {149, 1}};
        for (int row = 0; row < 4; ++row) {
            const double y = row < 2 ? SPECIALS[gen.random() % 10] : coordinate(gen.random);
            const int* span = spans[row];
            ASSERT_TRUE(expect_row_same(r, text, split, xs, horizontal, vertical, y, span[0], span[1]));
        }
        // A variable changed since the split: each point runs the whole code.
        for (Variable& v : r.variables) v.value = -v.value;
        ASSERT_TRUE(expect_row_same(r, text, split, xs, horizontal, vertical, 0.25, 5, 100));
    }
    // The relations must exercise both kinds of parts, or the comparison
    // proves little.
    EXPECT_GT(compiled, 1500);
    EXPECT_GT(with_column_parts, 200);
    EXPECT_GT(with_row_parts, 200);
}
