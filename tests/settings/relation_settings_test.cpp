// The settings record's defaults, its three operations and the comparison of areas.

#include "settings/relation_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// The count may be at most 10, the length of the names table; a larger one would read past its
// end. The two axis indexes are stored as given, without a check, so a case can start from indexes
// outside the list.
RelationSettings with_variables(uint8_t count, uint8_t horizontal, uint8_t vertical) {
    RelationSettings s;
    const char* names[] = {"x", "y", "r", "a", "b", "c", "d", "e1", "f", "g"};
    for (uint8_t i = 0; i < count; ++i) std::strcpy(s.variables[i].name, names[i]);
    s.variable_count = count;
    s.horizontal_variable = horizontal;
    s.vertical_variable = vertical;
    return s;
}

}  // namespace

TEST(RelationSettings, AFreshRecordHasAxesOnAnEmptyFunctionAndNoVariables) {
    // Nothing is called on the record before the checks, so these values have to come from default
    // construction alone.
    const RelationSettings fresh;
    EXPECT_EQ(fresh.signature[0], 0x52);
    EXPECT_EQ(fresh.signature[1], 0);
    EXPECT_EQ(fresh.flags, FLAG_SHOW_AXIS);
    EXPECT_EQ(fresh.function_text[0], '\0');
    EXPECT_EQ(fresh.variable_count, 0);
    EXPECT_EQ(fresh.caption_line, 0);
}

TEST(RelationSettings, ResetGivesTheFourByThreeAreaWhateverWasTyped) {
    // Given an area typed backwards
    RelationSettings s;
    // The order is x_min, y_min, x_max, y_max, so both axes are reversed here. Merely swapping the
    // bounds would give -5 .. 5 by -3 .. 3, which the checks below would reject.
    s.area = {5.0, 3.0, -5.0, -3.0};
    // When it is reset
    reset_plot_area(s);
    // Then it is exactly -10 .. 10 by -7.5 .. 7.5
    EXPECT_EQ(s.area.x_min, -10.0);
    EXPECT_EQ(s.area.x_max, 10.0);
    EXPECT_EQ(s.area.y_min, -7.5);
    EXPECT_EQ(s.area.y_max, 7.5);
}

TEST(RelationSettings, NormaliseSwapsEachAxisOnItsOwnAndLeavesEqualBounds) {
    struct Case {
        PlotArea before;
        PlotArea after;
    };
    const Case cases[] = {
        {{5, -1, -5, 1}, {-5, -1, 5, 1}},    // x reversed only
        {{-5, 1, 5, -1}, {-5, -1, 5, 1}},    // y reversed only
        {{2, 3, 2, 3}, {2, 3, 2, 3}},        // equal bounds stay
        {{9, 9, -9, -9}, {-9, -9, 9, 9}},    // both
    };
    for (const Case& c : cases) {
        // The function changes its argument in place, so it gets a copy of the constant case.
        PlotArea area = c.before;
        normalise_plot_area(area);
        EXPECT_EQ(area.x_min, c.after.x_min);
        EXPECT_EQ(area.y_min, c.after.y_min);
        EXPECT_EQ(area.x_max, c.after.x_max);
        EXPECT_EQ(area.y_max, c.after.y_max);
    }
}

TEST(RelationSettings, AreasAreTheSameWhenEveryBoundIsOrBothAreNotANumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        PlotArea a;
        PlotArea b;
        bool same;
    };
    // A NaN never equals itself, so plain == would fail the second row, while a bytewise
    // comparison would fail on -0.0 against 0.0. The row with 10.000000000000002, the next double
    // above 10, shows that no tolerance is allowed.
    const Case cases[] = {
        {{-10, -7.5, 10, 7.5}, {-10, -7.5, 10, 7.5}, true},
        {{nan, -7.5, 10, 7.5}, {nan, -7.5, 10, 7.5}, true},
        {{nan, nan, nan, nan}, {-nan, nan, nan, nan}, true},
        {{-inf, 0, inf, 1}, {-inf, 0, inf, 1}, true},
        {{0.0, 0, 1, 1}, {-0.0, 0, 1, 1}, true},
        {{nan, -7.5, 10, 7.5}, {-10, -7.5, 10, 7.5}, false},
        {{-10, -7.5, 10, 7.5}, {-10, -7.5, 10, nan}, false},
        {{-10, -7.5, 10, 7.5}, {-10, -7.5, 10.000000000000002, 7.5}, false},
        {{-10, -7.5, 10, 7.5}, {-10, -7.4, 10, 7.5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(same_plot_area(c.a, c.b), c.same) << c.a.x_min << " " << c.b.y_max;
        // The answer must not depend on the order of the arguments.
        EXPECT_EQ(same_plot_area(c.b, c.a), c.same);
    }
}

TEST(RelationSettings, RepairBringsTheAxisIndexesIntoLineWithTheCount) {
    struct Case {
        uint8_t count, horizontal, vertical;
        uint8_t want_horizontal, want_vertical;
    };
    // In the first row 7 becomes 2, the last index of three, for both axes; vertical then gives
    // way and takes 0. When horizontal already holds 0, vertical takes 1 instead, even if the list
    // has fewer than two entries.
    const Case cases[] = {
        {3, 7, 7, 2, 0},   // both past the end: pulled back, the clash goes to the vertical one
        {3, 1, 1, 1, 0},
        {3, 0, 0, 0, 1},
        {1, 0, 5, 0, 1},   // one variable: vertical points past the count
        {0, 4, 4, 0, 1},   // none at all
        {10, 9, 2, 9, 2},  // in range: untouched
    };
    for (const Case& c : cases) {
        RelationSettings s = with_variables(c.count, c.horizontal, c.vertical);
        repair_axis_variables(s);
        // Without the cast to int, the uint8_t count would be printed as a character.
        EXPECT_EQ(s.horizontal_variable, c.want_horizontal) << int(c.count);
        EXPECT_EQ(s.vertical_variable, c.want_vertical) << int(c.count);
    }
}

TEST(RelationSettings, RepairOfAnEmptyListEmptiesTheFirstName) {
    RelationSettings s = with_variables(2, 0, 1);
    // Only the count is lowered, so "x" and "y" are still in their slots when the repair starts.
    s.variable_count = 0;
    repair_axis_variables(s);
    EXPECT_EQ(s.variables[0].name[0], '\0');
    EXPECT_STREQ(s.variables[1].name, "y");  // the other slots keep their names
}
