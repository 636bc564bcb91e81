// The painters of the settings screen, one per line or field, and the
// whole-screen paint that runs them all.

#include "shell/settings_painters.h"

#include "display/display.h"
#include "settings/relation_settings.h"

#include <cstdio>
#include <cstring>

namespace {

// The title line is formatted as two 40-column halves, the name flush left and the notice flush
// right, which makes 80 characters and with the terminator fills SCRATCH_SIZE. The widths in the
// format are minimums, so a text over 40 characters would lengthen the line and snprintf would cut
// its end.
constexpr const char* PROGRAM_TITLE = "Velmora  1.12";
constexpr const char* COPYRIGHT_NOTICE = "(c) 2026 The Velmora developers";

// How many cells each blanking painter clears before it writes.
constexpr int FUNCTION_LINE_BLANKS = 37;
// The label and the whole 11-cell edit field after it (columns 2 to 36), so
// that no digit the editor left there outlives a shorter value.
constexpr int RESOLUTION_BLANKS = 35;
// An 8-character label such as "x min = " and an 11-cell number: columns 2 to 20 or 22 to 40,
// which stops just short of the marker columns 21 and 41.
constexpr int AREA_BOUND_BLANKS = 19;
constexpr int VARIABLE_LINE_BLANKS = 35;
// How much of the function text fits after "0 = ".
constexpr int FUNCTION_SHOWN_CHARS = 30;
// Entry i goes on row 5 + i, the row its marker has in column 41, so these two values and the
// marker table must change together.
constexpr int VARIABLE_LIST_ROW = 5;
constexpr int VARIABLE_LIST_COL = 42;

void write_at(int row, int col, const char* text) {
    set_text_position(int16_t(row), int16_t(col));
    out_text(text);
}

// Count must stay below SCRATCH_SIZE: memset is not bounded here, and the terminator is the zero
// left after the blanks.
void write_blanks(int row, int col, int count) {
    char blanks[SCRATCH_SIZE] = {};
    std::memset(blanks, ' ', size_t(count));
    write_at(row, col, blanks);
}

// A check box: "(X) label" when on, "( ) label" when off.
void write_box(int row, bool on, const char* label) {
    char line[SCRATCH_SIZE] = {};
    // Both states give a line of the same length, so the new text covers the old one and no blanks
    // are needed.
    std::snprintf(line, sizeof line, "(%c) %s", on ? 'X' : ' ', label);
    write_at(row, 2, line);
}

// Both resolution labels have 24 characters, so from column 2 the digits start at column 26, where
// the field editor also starts.
void write_resolution(int row, const char* label, unsigned value) {
    char line[SCRATCH_SIZE] = {};
    std::snprintf(line, sizeof line, "%s%u", label, value);
    write_blanks(row, 2, RESOLUTION_BLANKS);
    write_at(row, 2, line);
}

void write_bound(int row, int col, const char* label, double value) {
    char line[SCRATCH_SIZE] = {};
    std::snprintf(line, sizeof line, "%s%.6g", label, value);
    // Without the blanks a shorter number would keep the tail of the old one: "3" written over
    // "10.25" would read "30.25".
    write_blanks(row, col, AREA_BOUND_BLANKS);
    write_at(row, col, line);
}

// The painters in the order the whole-screen paint runs them.
constexpr void (*SCREEN_PAINTERS[])() = {
    paint_function_heading, paint_notation_box,      paint_function_line,
    paint_style_heading,    paint_horizontal_resolution, paint_vertical_resolution,
    paint_axis_box,         paint_grid_box,          paint_overlay_box,
    paint_exact_box,        paint_curves_box,
    paint_area_heading,     paint_reset_area,        paint_x_min,
    paint_x_max,            paint_y_min,             paint_y_max,
    paint_variables_heading, paint_purge_item,       paint_variable_list,
};

struct CommandLabel {
    int16_t col = 0;
    const char* text = "";
};

constexpr int16_t COMMAND_ROW = 25;
// A label's marker goes in the cell just left of its name. For Plot that is column 8, the last of
// the three spaces after "<F8>"; for View at 16 it is column 15.
constexpr CommandLabel COMMAND_LABELS[] = {
    {2, "<F8>   Plot"}, {16, "View"},         {23, "Save"}, {30, "Retrieve"},
    {41, "Save-PCX"},   {53, "Retrieve-PCX"}, {68, "Quit"},
};

}  // namespace

// Erases the current-item marker and does not draw it again, so a caller that repaints in the
// middle of a pass has to mark the item afterwards.
void paint_settings_screen() {
    clear_screen(CLEAR_SCREEN);
    char title[SCRATCH_SIZE] = {};
    std::snprintf(title, sizeof title, "%-40s%40s", PROGRAM_TITLE, COPYRIGHT_NOTICE);
    write_at(1, 1, title);
    for (void (*paint)() : SCREEN_PAINTERS) paint();
    for (const CommandLabel& label : COMMAND_LABELS) write_at(COMMAND_ROW, label.col, label.text);
}

void paint_function_heading() { write_at(3, 5, "<F2> Function:"); }

void paint_notation_box() { write_box(4, (settings.flags & FLAG_RPN) != 0, "RPN notation"); }

// The text starts at column 6, after "0 = ", and is cut at 30 characters; the line editor uses the
// same column and width.
void paint_function_line() {
    char line[SCRATCH_SIZE] = {};
    std::snprintf(line, sizeof line, "0 = %.*s", FUNCTION_SHOWN_CHARS, settings.function_text);
    write_blanks(5, 2, FUNCTION_LINE_BLANKS);
    write_at(5, 2, line);
    write_blanks(6, 2, FUNCTION_LINE_BLANKS);
}

void paint_style_heading() { write_at(9, 5, "<F4> Plotting Style:"); }

void paint_horizontal_resolution() {
    write_resolution(10, "Horizontal Resolution = ", settings.horizontal_resolution);
}

void paint_vertical_resolution() {
    write_resolution(11, "Vertical Resolution   = ", settings.vertical_resolution);
}

void paint_axis_box() { write_box(12, (settings.flags & FLAG_SHOW_AXIS) != 0, "Show Axis"); }

// The grid is drawn only with the axes, so it is shown set only with them.
void paint_grid_box() {
    // Both bits must be set, hence the comparison with the mask instead of with 0. FLAG_GRID
    // itself is not touched, so a grid hidden with the axes shows as set again when they return.
    const uint16_t both = FLAG_GRID | FLAG_SHOW_AXIS;
    write_box(13, (settings.flags & both) == both, "Grid");
}

void paint_overlay_box() { write_box(14, overlay_graph != 0, "Overlay graph"); }

void paint_exact_box() { write_box(15, (settings.flags & FLAG_EXACT) != 0, "Exact plot"); }

void paint_curves_box() { write_box(16, (settings.flags & FLAG_CURVES) != 0, "Curves of equations"); }

void paint_area_heading() { write_at(20, 5, "<F5> Plotting Area:"); }

void paint_reset_area() { write_at(21, 2, "Reset Plotting Area"); }

void paint_x_min() { write_bound(22, 2, "x min = ", settings.area.x_min); }
void paint_x_max() { write_bound(22, 22, "x max = ", settings.area.x_max); }
void paint_y_min() { write_bound(23, 2, "y min = ", settings.area.y_min); }
void paint_y_max() { write_bound(23, 22, "y max = ", settings.area.y_max); }

void paint_variables_heading() { write_at(3, 45, "<F6> Variables:"); }

void paint_purge_item() { write_at(4, 42, "Purge Unused Variables"); }

void paint_variable_list() {
    // The limit keeps the index within the table and the rows within 5 to 14. Rows from count on
    // are not written and keep what they show.
    const int count = settings.variable_count < MAX_VARIABLES ? settings.variable_count : MAX_VARIABLES;
    for (int i = 0; i < count; ++i) {
        const Variable& variable = settings.variables[i];
        char line[SCRATCH_SIZE] = {};
        // As a precision this also limits how far snprintf reads, so a name that fills these
        // characters needs no terminator among them.
        const int name_chars = VARIABLE_NAME_SIZE - 1;
        // An axis variable shows its role in place of its value. The horizontal role is tested
        // first and would win if both axes named the same entry.
        if (i == settings.horizontal_variable)
            std::snprintf(line, sizeof line, "%.*s = <horizontal axis>", name_chars, variable.name);
        else if (i == settings.vertical_variable)
            std::snprintf(line, sizeof line, "%.*s = <vertical axis>", name_chars, variable.name);
        else
            std::snprintf(line, sizeof line, "%.*s = %.8g", name_chars, variable.name, variable.value);
        write_blanks(VARIABLE_LIST_ROW + i, VARIABLE_LIST_COL, VARIABLE_LINE_BLANKS);
        write_at(VARIABLE_LIST_ROW + i, VARIABLE_LIST_COL, line);
    }
}
