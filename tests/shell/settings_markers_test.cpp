// The current-item marker: one cell per item, and the clearing of them all.

#include "settings_fixture.h"

#include "shell/settings_painters.h"

#include <vector>

namespace {

struct ItemCell {
    int16_t section;
    int16_t item;
    int row;
    int col;
};

const std::vector<ItemCell> ITEM_CELLS = {
    {SECTION_FUNCTION, ITEM_NOTATION, 4, 1},        {SECTION_FUNCTION, ITEM_FUNCTION_LINE, 5, 1},
    {SECTION_STYLE, ITEM_HORIZONTAL_RESOLUTION, 10, 1}, {SECTION_STYLE, ITEM_OVERLAY, 14, 1}, {SECTION_STYLE, ITEM_EXACT, 15, 1},
    {SECTION_STYLE, ITEM_CURVES, 16, 1},
    {SECTION_AREA, ITEM_RESET_AREA, 21, 1},         {SECTION_AREA, ITEM_X_MIN, 22, 1},
    {SECTION_AREA, ITEM_X_MAX, 22, 21},             {SECTION_AREA, ITEM_Y_MIN, 23, 1},
    {SECTION_AREA, ITEM_Y_MAX, 23, 21},             {SECTION_VARIABLES, ITEM_PURGE, 4, 41},
    {SECTION_VARIABLES, 1, 5, 41},                  {SECTION_VARIABLES, 10, 14, 41},
    {SECTION_COMMANDS, ITEM_PLOT, 25, 8},           {SECTION_COMMANDS, ITEM_VIEW, 25, 15},
    {SECTION_COMMANDS, ITEM_SAVE, 25, 22},          {SECTION_COMMANDS, ITEM_RETRIEVE, 25, 29},
    {SECTION_COMMANDS, ITEM_SAVE_PCX, 25, 40},      {SECTION_COMMANDS, ITEM_RETRIEVE_PCX, 25, 52},
    {SECTION_COMMANDS, ITEM_QUIT, 25, 67},
};

int marker_count() {
    int count = 0;
    for (int row = 1; row <= 25; ++row)
        for (char c : SettingsScreenTest::row_text(row)) count += c == MARKER_CHAR;
    return count;
}

}  // namespace

TEST_F(SettingsScreenTest, EachItemIsMarkedInTheCellLeftOfIt) {
    for (const ItemCell& c : ITEM_CELLS) {
        // Given the painted screen with no marker
        paint_settings_screen();
        clear_marker_cells();

        // When the item is marked
        paint_marker(c.section, c.item);

        // Then exactly its cell holds the marker
        EXPECT_EQ(cell(c.row, c.col), MARKER_CHAR) << c.section << "/" << c.item;
        EXPECT_EQ(marker_count(), 1) << c.section << "/" << c.item;
    }
}

TEST_F(SettingsScreenTest, ClearingRemovesEveryMarkerAndKeepsTheLabels) {
    // Given the painted screen, then every item marked at once
    paint_settings_screen();
    std::vector<std::string> painted;
    for (int row = 1; row <= 25; ++row) painted.push_back(row_text(row));
    for (const ItemCell& c : ITEM_CELLS) paint_marker(c.section, c.item);
    ASSERT_EQ(marker_count(), int(ITEM_CELLS.size()));

    // When the marker cells are cleared
    clear_marker_cells();

    // Then the screen is as painted, and text goes to the whole screen again
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(row), painted[size_t(row - 1)]) << "row " << row;
    set_text_position(1, 1);
    out_text("Z");
    EXPECT_EQ(cell(1, 1), 'Z');
}

TEST_F(SettingsScreenTest, UnknownItemsHaveNoMarkerCell) {
    EXPECT_EQ(marker_cell(SECTION_FUNCTION, 2).row, 0);
    EXPECT_EQ(marker_cell(SECTION_COMMANDS, 7).row, 0);
    EXPECT_EQ(marker_cell(SECTION_VARIABLES, 11).row, 0);
    EXPECT_EQ(marker_cell(SECTION_COUNT, 0).row, 0);
}
