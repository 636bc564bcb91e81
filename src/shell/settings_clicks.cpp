// The click regions of the settings screen, in the order they are tried.

#include "shell/settings_clicks.h"

namespace {

// The bottom row of the variable rows follows the variable count.
constexpr int16_t LAST_VARIABLE_ROW = -1;
constexpr int16_t FIRST_VARIABLE_ROW = 4;  // Purge, then one row per variable
constexpr int16_t LAST_COLUMN = 80;

struct ClickRegion {
    int16_t top_row = 0;
    int16_t bottom_row = 0;  // or LAST_VARIABLE_ROW
    int16_t left_col = 0;
    int16_t right_col = 0;
    int16_t section = SECTION_FUNCTION;
    int16_t item = ITEM_UNCHANGED;  // the item of the region's top row
    bool item_by_row = false;       // each further row is the next item
    bool acts = false;
};

constexpr ClickRegion region(int16_t row, int16_t left_col, int16_t right_col, int16_t section,
                             int16_t item, bool acts) {
    return ClickRegion{row, row, left_col, right_col, section, item, false, acts};
}
constexpr ClickRegion item_rows(int16_t top_row, int16_t bottom_row, int16_t left_col,
                                int16_t right_col, int16_t section) {
    return ClickRegion{top_row, bottom_row, left_col, right_col, section, 0, true, true};
}

constexpr ClickRegion CLICK_REGIONS[] = {
    // The command bar: a label (and the cell before it) runs its command.
    region(25, 8, 11, SECTION_COMMANDS, ITEM_PLOT, true),
    region(25, 16, 19, SECTION_COMMANDS, ITEM_VIEW, true),
    region(25, 23, 26, SECTION_COMMANDS, ITEM_SAVE, true),
    region(25, 30, 37, SECTION_COMMANDS, ITEM_RETRIEVE, true),
    region(25, 41, 48, SECTION_COMMANDS, ITEM_SAVE_PCX, true),
    region(25, 53, 64, SECTION_COMMANDS, ITEM_RETRIEVE_PCX, true),
    region(25, 68, 71, SECTION_COMMANDS, ITEM_QUIT, true),
    region(25, 1, LAST_COLUMN, SECTION_COMMANDS, ITEM_UNCHANGED, false),
    // The right half: the heading, Purge and the variables.
    region(3, 41, LAST_COLUMN, SECTION_VARIABLES, ITEM_UNCHANGED, false),
    item_rows(FIRST_VARIABLE_ROW, LAST_VARIABLE_ROW, 41, LAST_COLUMN, SECTION_VARIABLES),
    // The left half: function, style and area.
    region(3, 1, 40, SECTION_FUNCTION, ITEM_UNCHANGED, false),
    region(4, 1, 40, SECTION_FUNCTION, ITEM_NOTATION, true),
    region(5, 1, 40, SECTION_FUNCTION, ITEM_FUNCTION_LINE, true),
    region(9, 1, 40, SECTION_STYLE, ITEM_UNCHANGED, false),
    item_rows(10, 16, 1, 40, SECTION_STYLE),
    // The bounds open their editors whatever the key, so they need no acting
    // code; the heading row opens y min or y max like the row of y.
    region(20, 1, 20, SECTION_AREA, ITEM_Y_MIN, false),
    region(20, 21, 40, SECTION_AREA, ITEM_Y_MAX, false),
    region(21, 1, 40, SECTION_AREA, ITEM_RESET_AREA, true),
    region(22, 1, 20, SECTION_AREA, ITEM_X_MIN, false),
    region(22, 21, 40, SECTION_AREA, ITEM_X_MAX, false),
    region(23, 1, 20, SECTION_AREA, ITEM_Y_MIN, false),
    region(23, 21, 40, SECTION_AREA, ITEM_Y_MAX, false),
};

bool contains(const ClickRegion& r, CellPosition cell, uint8_t variable_count) {
    const int bottom_row = r.bottom_row == LAST_VARIABLE_ROW ? FIRST_VARIABLE_ROW + variable_count
                                                             : r.bottom_row;
    return cell.row >= r.top_row && cell.row <= bottom_row && cell.col >= r.left_col &&
           cell.col <= r.right_col;
}

}  // namespace

ClickTarget find_click_target(CellPosition cell, uint8_t variable_count) {
    for (const ClickRegion& r : CLICK_REGIONS) {
        if (!contains(r, cell, variable_count)) continue;
        const int16_t item = r.item_by_row ? int16_t(r.item + cell.row - r.top_row) : r.item;
        return ClickTarget{true, r.section, item, r.acts};
    }
    return ClickTarget{};
}

void apply_click_target(SettingsScreenState& state, const ClickTarget& target) {
    if (!target.hit) return;
    state.current_section = target.section;
    if (target.item != ITEM_UNCHANGED) state.section_item[target.section] = target.item;
    if (target.acts) state.last_key = KEY_ACT;
}
