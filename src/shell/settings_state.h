// The settings screen's loop state: which section has the marker, the
// current item of each section, the code being handled and whether the
// variable list is out of date. It outlives one visit of the screen, so the
// screen reopens on the item that was current when the last plot started.
//
//   settings_screen.current_section = SECTION_COMMANDS;
//   settings_screen.section_item[SECTION_COMMANDS] = ITEM_QUIT;
//   settings_screen.last_key = KEY_SPACE;               // acts on the next pass
#pragma once

#include "console/keycodes.h"

#include <cstdint>

inline constexpr int16_t SECTION_FUNCTION = 0;
inline constexpr int16_t SECTION_STYLE = 1;
inline constexpr int16_t SECTION_AREA = 2;
inline constexpr int16_t SECTION_VARIABLES = 3;
inline constexpr int16_t SECTION_COMMANDS = 4;
inline constexpr int16_t SECTION_COUNT = 5;

// Items of the function section.
inline constexpr int16_t ITEM_NOTATION = 0;
inline constexpr int16_t ITEM_FUNCTION_LINE = 1;
// Items of the style section.
inline constexpr int16_t ITEM_HORIZONTAL_RESOLUTION = 0;
inline constexpr int16_t ITEM_VERTICAL_RESOLUTION = 1;
inline constexpr int16_t ITEM_SHOW_AXIS = 2;
inline constexpr int16_t ITEM_GRID = 3;
inline constexpr int16_t ITEM_OVERLAY = 4;
inline constexpr int16_t ITEM_EXACT = 5;
inline constexpr int16_t ITEM_CURVES = 6;
// Items of the area section.
inline constexpr int16_t ITEM_RESET_AREA = 0;
inline constexpr int16_t ITEM_X_MIN = 1;
inline constexpr int16_t ITEM_X_MAX = 2;
inline constexpr int16_t ITEM_Y_MIN = 3;
inline constexpr int16_t ITEM_Y_MAX = 4;
// Item 0 of the variables section; item k is the variable in entry k - 1.
inline constexpr int16_t ITEM_PURGE = 0;
// Items of the command section (the file commands are items 2 to 5).
inline constexpr int16_t ITEM_PLOT = 0;
inline constexpr int16_t ITEM_VIEW = 1;
inline constexpr int16_t ITEM_SAVE = 2;
inline constexpr int16_t ITEM_RETRIEVE = 3;
inline constexpr int16_t ITEM_SAVE_PCX = 4;
inline constexpr int16_t ITEM_RETRIEVE_PCX = 5;
inline constexpr int16_t ITEM_QUIT = 6;

// The code that acts on an item: toggles, Reset, Purge and the commands.
inline constexpr KeyCode KEY_ACT = KEY_SPACE;

struct SettingsScreenState {
    int16_t current_section = SECTION_FUNCTION;
    int16_t section_item[SECTION_COUNT] = {ITEM_FUNCTION_LINE, 0, 0, 0, 0};
    KeyCode last_key = 0;
    int16_t needs_compile = 1;
};

// The one state of the run.
extern SettingsScreenState settings_screen;

// The largest item of a section; the variables section's depends on the
// variable count.
int16_t largest_item(int16_t section, uint8_t variable_count);
