// What a left click on the settings screen selects: the click regions of the
// screen by row and column, each naming a section, perhaps an item, and
// whether the click acts on that item at once.
//
//   ClickTarget target = find_click_target(cell, settings.variable_count);
//   apply_click_target(settings_screen, target);
#pragma once

#include "console/mouse_scaling.h"
#include "shell/settings_state.h"

#include <cstdint>

inline constexpr int16_t ITEM_UNCHANGED = -1;

struct ClickTarget {
    bool hit = false;                  // false: the click does nothing
    int16_t section = SECTION_FUNCTION;
    int16_t item = ITEM_UNCHANGED;     // or the item the click selects
    bool acts = false;                 // the item is handled with the acting code
};

// The region of the text cell (rows and columns from 1) with the screen
// showing variable_count variables; a cell of no region gives hit false.
ClickTarget find_click_target(CellPosition cell, uint8_t variable_count);
// Makes the target's section and item current and, when it acts, sets the
// acting code as last_key. A target that was not hit changes nothing.
void apply_click_target(SettingsScreenState& state, const ClickTarget& target);
