// The current-item marker: its cell for every item, and the clearing of all
// marker cells before each pass of the loop draws the new one.

#include "display/display.h"
#include "expr/variables.h"
#include "shell/settings_painters.h"
#include "shell/settings_state.h"

#include <span>

namespace {

constexpr TextCellPosition FUNCTION_MARKERS[] = {{4, 1}, {5, 1}};
constexpr TextCellPosition STYLE_MARKERS[] = {{10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}};
constexpr TextCellPosition AREA_MARKERS[] = {{21, 1}, {22, 1}, {22, 21}, {23, 1}, {23, 21}};
// Purge on row 4, then the variable of entry i on row 5 + i.
constexpr TextCellPosition VARIABLE_MARKERS[] = {
    {4, 41}, {5, 41}, {6, 41}, {7, 41}, {8, 41}, {9, 41}, {10, 41}, {11, 41}, {12, 41}, {13, 41}, {14, 41},
};
static_assert(std::size(VARIABLE_MARKERS) == MAX_VARIABLES + 1);
constexpr TextCellPosition COMMAND_MARKERS[] = {{25, 8},  {25, 15}, {25, 22}, {25, 29},
                                                {25, 40}, {25, 52}, {25, 67}};

// Indexed by section.
constexpr std::span<const TextCellPosition> MARKERS[] = {
    FUNCTION_MARKERS, STYLE_MARKERS, AREA_MARKERS, VARIABLE_MARKERS, COMMAND_MARKERS,
};
static_assert(std::size(MARKERS) == SECTION_COUNT);

// The one-column strips that hold the markers of the upper rows.
struct MarkerColumn {
    int16_t top_row = 0;
    int16_t bottom_row = 0;
    int16_t col = 0;
};
constexpr MarkerColumn MARKER_COLUMNS[] = {{3, 23, 1}, {21, 23, 21}, {3, 18, 41}};

constexpr int16_t SCREEN_ROWS = 25;
constexpr int16_t SCREEN_COLUMNS = 80;

}  // namespace

TextCellPosition marker_cell(int16_t section, int16_t item) {
    if (section < 0 || section >= SECTION_COUNT) return {};
    const std::span<const TextCellPosition> cells = MARKERS[section];
    if (item < 0 || size_t(item) >= cells.size()) return {};
    return cells[size_t(item)];
}

void clear_marker_cells() {
    for (const MarkerColumn& strip : MARKER_COLUMNS) {
        set_text_window(strip.top_row, strip.col, strip.bottom_row, strip.col);
        clear_screen(CLEAR_TEXT_WINDOW);
    }
    set_text_window(1, 1, SCREEN_ROWS, SCREEN_COLUMNS);
    for (const TextCellPosition& cell : COMMAND_MARKERS) {
        set_text_position(cell.row, cell.col);
        out_text(" ");
    }
}

void paint_marker(int16_t section, int16_t item) {
    const TextCellPosition cell = marker_cell(section, item);
    if (cell.row == 0) return;
    const char marker[] = {MARKER_CHAR, '\0'};
    set_text_position(cell.row, cell.col);
    out_text(marker);
}
