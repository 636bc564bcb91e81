// What the settings screen shows where: one painter per line or field, the
// whole-screen paint, the current-item marker and the full-screen message of
// a relation that did not compile. The loop runs only the painter of what it
// changed, so each painter redraws exactly its own cells.
//
//   paint_settings_screen();                      // on entry, after commands
//   settings.flags ^= FLAG_GRID; paint_grid_box(); // after a toggle
//   clear_marker_cells(); paint_marker(SECTION_AREA, ITEM_X_MAX);
#pragma once

#include "display/display.h"

#include <cstdint>

// The 80 x 25 text mode the settings screen and its commands' prompts use.
inline constexpr int16_t SETTINGS_TEXT_MODE = MODE_TEXT_80X25;

// The mark of the current item, written in the cell just left of it.
inline constexpr char MARKER_CHAR = 0x10;

// The beep of a refused key or click and of a parse error.
inline constexpr uint16_t ERROR_BEEP_MS = 100;
inline constexpr uint16_t ERROR_BEEP_HZ = 1600;

// A buffer for numbers and lines: holds the 80-column title and its terminator.
inline constexpr int SCRATCH_SIZE = 81;

// Clears the screen, writes the title, runs every painter below in order and
// writes the seven command labels of row 25.
void paint_settings_screen();

// The painters: each reads settings (or overlay_graph) and writes its own row
// or field; those starting with blanks clear their cells first.
void paint_function_heading();
void paint_notation_box();
void paint_function_line();
void paint_style_heading();
void paint_horizontal_resolution();
void paint_vertical_resolution();
void paint_axis_box();
void paint_grid_box();
void paint_overlay_box();
void paint_exact_box();
void paint_curves_box();
void paint_area_heading();
void paint_reset_area();
void paint_x_min();
void paint_x_max();
void paint_y_min();
void paint_y_max();
void paint_variables_heading();
void paint_purge_item();
void paint_variable_list();

struct TextCellPosition {
    int16_t row = 0;
    int16_t col = 0;
};

// The marker cell of a section's item; the variables section's items may be
// 0 to MAX_VARIABLES. An item out of range gives {0, 0}.
TextCellPosition marker_cell(int16_t section, int16_t item);
// Blanks every marker cell of the screen and leaves the text window whole.
void clear_marker_cells();
// Writes MARKER_CHAR at the item's marker cell (nothing for an unknown item).
void paint_marker(int16_t section, int16_t item);

// Makes the function section current, beeps, shows the message of the
// parser error code (of the settings' notation) alone on the screen until a
// key or click, then repaints.
void show_parse_error(int16_t code);
