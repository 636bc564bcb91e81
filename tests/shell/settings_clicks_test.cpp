// The click regions of the settings screen, by row and column.

#include "shell/settings_clicks.h"

#include <gtest/gtest.h>

namespace {

struct ClickCase {
    int16_t row;
    int16_t col;
    uint8_t variable_count;
    bool hit;
    int16_t section;
    int16_t item;
    bool acts;
};

constexpr int16_t KEEP = ITEM_UNCHANGED;

const ClickCase CLICK_CASES[] = {
    // The command bar: the cell before "Plot" runs it, its last letter only selects.
    {25, 8, 0, true, SECTION_COMMANDS, ITEM_PLOT, true},
    {25, 11, 0, true, SECTION_COMMANDS, ITEM_PLOT, true},
    {25, 12, 0, true, SECTION_COMMANDS, KEEP, false},
    {25, 2, 0, true, SECTION_COMMANDS, KEEP, false},
    {25, 16, 0, true, SECTION_COMMANDS, ITEM_VIEW, true},
    {25, 26, 0, true, SECTION_COMMANDS, ITEM_SAVE, true},
    {25, 30, 0, true, SECTION_COMMANDS, ITEM_RETRIEVE, true},
    {25, 37, 0, true, SECTION_COMMANDS, ITEM_RETRIEVE, true},
    {25, 41, 0, true, SECTION_COMMANDS, ITEM_SAVE_PCX, true},
    {25, 64, 0, true, SECTION_COMMANDS, ITEM_RETRIEVE_PCX, true},
    {25, 65, 0, true, SECTION_COMMANDS, KEEP, false},
    {25, 68, 0, true, SECTION_COMMANDS, ITEM_QUIT, true},
    {25, 72, 0, true, SECTION_COMMANDS, KEEP, false},
    // The right half: heading, Purge, the variables as far as there are any.
    {3, 45, 2, true, SECTION_VARIABLES, KEEP, false},
    {4, 42, 2, true, SECTION_VARIABLES, ITEM_PURGE, true},
    {4, 41, 0, true, SECTION_VARIABLES, ITEM_PURGE, true},
    {6, 60, 2, true, SECTION_VARIABLES, 2, true},
    {7, 60, 2, false, 0, 0, false},
    {5, 42, 0, false, 0, 0, false},
    {14, 80, 10, true, SECTION_VARIABLES, 10, true},
    {20, 50, 10, false, 0, 0, false},
    // The left half.
    {3, 5, 0, true, SECTION_FUNCTION, KEEP, false},
    {4, 2, 0, true, SECTION_FUNCTION, ITEM_NOTATION, true},
    {5, 40, 0, true, SECTION_FUNCTION, ITEM_FUNCTION_LINE, true},
    {6, 10, 0, false, 0, 0, false},
    {9, 5, 0, true, SECTION_STYLE, KEEP, false},
    {10, 2, 0, true, SECTION_STYLE, ITEM_HORIZONTAL_RESOLUTION, true},
    {13, 3, 0, true, SECTION_STYLE, ITEM_GRID, true},
    {14, 40, 0, true, SECTION_STYLE, ITEM_OVERLAY, true},
    {15, 2, 0, true, SECTION_STYLE, ITEM_EXACT, true},
    {16, 39, 0, true, SECTION_STYLE, ITEM_CURVES, true},
    {17, 2, 0, false, 0, 0, false},
    // The area: the heading opens y min (or y max on its right), the bounds
    // open their editors without the acting code.
    {20, 5, 0, true, SECTION_AREA, ITEM_Y_MIN, false},
    {20, 21, 0, true, SECTION_AREA, ITEM_Y_MAX, false},
    {21, 2, 0, true, SECTION_AREA, ITEM_RESET_AREA, true},
    {22, 20, 0, true, SECTION_AREA, ITEM_X_MIN, false},
    {22, 21, 0, true, SECTION_AREA, ITEM_X_MAX, false},
    {23, 1, 0, true, SECTION_AREA, ITEM_Y_MIN, false},
    {23, 40, 0, true, SECTION_AREA, ITEM_Y_MAX, false},
    {24, 10, 0, false, 0, 0, false},
    {1, 1, 0, false, 0, 0, false},
};

}  // namespace

TEST(SettingsClicks, EveryRegionSelectsItsSectionAndItem) {
    for (const ClickCase& c : CLICK_CASES) {
        const ClickTarget target = find_click_target(CellPosition{c.row, c.col}, c.variable_count);
        EXPECT_EQ(target.hit, c.hit) << c.row << "," << c.col;
        if (!c.hit) continue;
        EXPECT_EQ(target.section, c.section) << c.row << "," << c.col;
        EXPECT_EQ(target.item, c.item) << c.row << "," << c.col;
        EXPECT_EQ(target.acts, c.acts) << c.row << "," << c.col;
    }
}

TEST(SettingsClicks, ApplyingATargetSetsSectionItemAndActingCode) {
    // Given a state in the style section
    SettingsScreenState state;
    state.current_section = SECTION_STYLE;
    state.section_item[SECTION_VARIABLES] = 3;
    state.last_key = CLICK_LEFT;

    // When the variables heading is clicked, only the section changes
    apply_click_target(state, find_click_target({3, 50}, 4));
    EXPECT_EQ(state.current_section, SECTION_VARIABLES);
    EXPECT_EQ(state.section_item[SECTION_VARIABLES], 3);
    EXPECT_EQ(state.last_key, CLICK_LEFT);

    // When Purge is clicked, it becomes the item and acts
    apply_click_target(state, find_click_target({4, 50}, 4));
    EXPECT_EQ(state.section_item[SECTION_VARIABLES], ITEM_PURGE);
    EXPECT_EQ(state.last_key, KEY_SPACE);

    // When an empty cell is clicked, nothing changes
    state.last_key = CLICK_LEFT;
    apply_click_target(state, find_click_target({17, 10}, 4));
    EXPECT_EQ(state.current_section, SECTION_VARIABLES);
    EXPECT_EQ(state.last_key, CLICK_LEFT);
}
