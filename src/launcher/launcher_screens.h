// The launcher's two text screens: the start screen that covers the mouse
// reset, and the main menu painted from LAUNCHER_ENTRIES. Both start from a
// cleared screen; the menu leaves the text cursor after its prompt, where the
// chosen digit is echoed.
//
//   show_start_screen();
//   mouse_present = mouse_reset();
//   show_menu_screen();
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr std::string_view TITLE_TEXT = "Tarrigan's Plotting Programs 1.12";
inline constexpr std::string_view COPYRIGHT_NOTICE = "(c) 2026 The Velmora developers";
inline constexpr int16_t COPYRIGHT_LAST_COLUMN = 79;
inline constexpr std::string_view START_MESSAGE = "One Moment Please, Initializing Mouse...";
inline constexpr std::string_view MENU_HEADING = "MAIN  PLOT  MENU";
inline constexpr std::string_view SELECTION_PROMPT = "Enter Selection: ";

// Clears the screen and writes the title line and the start message (row 4).
void show_start_screen();

// Clears the screen and writes the title line, the heading, the seven menu
// lines (rows 7 to 19) and the prompt (row 22), with the cursor after it.
void show_menu_screen();
