// Edited field text back into the settings record: resolutions, numbers and
// the axis role letters of the variables.

#include "shell/settings_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

TEST(SettingsFields, ResolutionsKeepTheLowEightBitsOfANonZeroNumber) {
    struct Case {
        const char* text;
        unsigned expected;
    };
    const Case cases[] = {
        {"300", 44},  {"256", 0},     {"255", 255},    {"8", 8},        {" \t12px", 12},
        {"+7", 7},    {"-1", 255},    {"0", 16},       {"", 16},        {"abc", 16},
        {"- 5", 16},  {"65536", 16},  {"65537", 1},    {"99999999999999999999", 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolution_from_text(c.text, 16), c.expected) << '"' << c.text << '"';
}

TEST(SettingsFields, NumbersTakeTheLongestLeadingDecimal) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"2.5", 2.5},       {"2.5 km", 2.5},   {"  -7.5", -7.5}, {"+.5", 0.5},    {"1e3", 1000.0},
        {"1E-2x", 0.01},    {"3e", 3.0},       {"5.", 5.0},      {"", 0.0},       {"abc", 0.0},
        {".", 0.0},         {"-", 0.0},        {"0x10", 0.0},    {"inf", 0.0},    {"nan", 0.0},
        {"-10", -10.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(number_from_text(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_TRUE(std::isinf(number_from_text("1e999")));
}

namespace {

RelationSettings three_variables(uint8_t horizontal, uint8_t vertical) {
    RelationSettings s;
    s.variable_count = 3;
    for (int i = 0; i < 3; ++i) {
        std::snprintf(s.variables[i].name, sizeof s.variables[i].name, "%c", 'a' + i);
        s.variables[i].value = 10.0 + i;
    }
    s.horizontal_variable = horizontal;
    s.vertical_variable = vertical;
    return s;
}

}  // namespace

TEST(SettingsFields, RoleLettersMoveTheAxesAndKeepTheValue) {
    struct Case {
        const char* text;
        uint8_t entry;
        uint8_t horizontal_before, vertical_before;
        uint8_t horizontal_after, vertical_after;
    };
    const Case cases[] = {
        // The vertical variable made horizontal: vertical moves to entry 0 ...
        {"h", 2, 0, 2, 2, 0},
        // ... or to entry 1 when it is entry 0 itself.
        {"H", 0, 1, 0, 0, 1},
        {"i", 1, 0, 2, 1, 2},
        {"x_I", 1, 0, 2, 1, 2},
        {"v", 0, 0, 1, 1, 0},
        {"D", 2, 0, 1, 0, 2},
        {"v", 1, 1, 2, 0, 1},
        // h wins over v when both are there.
        {"hv", 2, 0, 1, 2, 1},
    };
    for (const Case& c : cases) {
        RelationSettings s = three_variables(c.horizontal_before, c.vertical_before);
        store_variable_field(s, c.entry, c.text);
        EXPECT_EQ(s.horizontal_variable, c.horizontal_after) << c.text << " on " << int(c.entry);
        EXPECT_EQ(s.vertical_variable, c.vertical_after) << c.text << " on " << int(c.entry);
        EXPECT_EQ(s.variables[c.entry].value, 10.0 + c.entry) << c.text;
    }
}

TEST(SettingsFields, OtherTextIsTheValueAndSeparatesEqualAxes) {
    // Given an entry that is neither axis
    RelationSettings s = three_variables(0, 1);
    store_variable_field(s, 2, "2.5e1 metres");
    EXPECT_EQ(s.variables[2].value, 25.0);
    store_variable_field(s, 2, "none");  // 'n', 'o', 'e': no role letter
    EXPECT_EQ(s.variables[2].value, 0.0);
    EXPECT_EQ(s.horizontal_variable, 0);
    EXPECT_EQ(s.vertical_variable, 1);

    // Given both axes on one entry, a value puts vertical beside it
    RelationSettings same = three_variables(2, 2);
    store_variable_field(same, 1, "4");
    EXPECT_EQ(same.horizontal_variable, 2);
    EXPECT_EQ(same.vertical_variable, 0);
}
