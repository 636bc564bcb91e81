// The launcher's menu: one line per program, with the key that picks it, the
// program file it starts from the launcher's own directory and the screen
// row that a click picks it on. The painter, the key and click lookups and
// the start all read this one table.
//
//   const LauncherEntry* entry = entry_for_key('4');     // "4) Velmora"
//   if (entry && entry->program_file) start_program(launch, *entry);
#pragma once

#include "console/keycodes.h"

#include <array>
#include <cstdint>

struct LauncherEntry {
    KeyCode key = 0;
    const char* menu_text = "";
    const char* program_file = nullptr;  // null: the entry that ends the launcher
    int16_t screen_row = 0;
};

inline constexpr std::array<LauncherEntry, 7> LAUNCHER_ENTRIES{{
    {'1', "1) Dravik", "dravik.exe", 7},
    {'2', "2) Ostrel", "ostrel.exe", 9},
    {'3', "3) Fennick", "fennick.exe", 11},
    {'4', "4) Velmora", "velmora.exe", 13},
    {'5', "5) Quillby", "quillby.exe", 15},
    {'6', "6) Marrant", "marrant.exe", 17},
    {'0', "0) Exit", nullptr, 19},
}};

// The entry picked by a key, or null for any other code.
// Only whole codes count: a digit is its character code alone.
const LauncherEntry* entry_for_key(KeyCode code);

// The entry shown on a screen row (from 1), or null for any other row.
// The column of a click does not matter.
const LauncherEntry* entry_for_row(int16_t row);

// The entry a wait's result picks: a left click with no modifier by the row
// of its position (x, y on the mouse driver's virtual screen), otherwise the
// code as a key. Null when the code is ignored.
const LauncherEntry* entry_chosen_by(KeyCode code, int16_t x, int16_t y);
