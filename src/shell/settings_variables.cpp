// The variables section: the compile that brings the variable list up to
// date, Purge Unused Variables, and the fields of the variables with their
// axis role letters.

#include "console/line_editor.h"
#include "display/display.h"
#include "settings/relation_settings.h"
#include "shell/settings_fields.h"
#include "shell/settings_painters.h"
#include "shell/settings_section_parts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int16_t VARIABLE_FIRST_ROW = 4;  // row of item 0; item k is on row 4 + k
constexpr int16_t VARIABLE_VALUE_COL = 45;  // the name starts at 42; its value after " = "
constexpr int16_t VALUE_BLANKS = 22;
constexpr int16_t VALUE_WIDTH = 11;
constexpr int16_t VALUE_MAX_LENGTH = 20;
constexpr int16_t SCREEN_COLUMNS = 80;
// The purged list's rows, cleared before the list is rebuilt.
constexpr int16_t LIST_TOP_ROW = 5;
constexpr int16_t LIST_BOTTOM_ROW = 15;
constexpr int16_t LIST_LEFT_COL = 42;

// The compile and its repaint after a successful one; false after a failure
// (already reported).
bool rebuild_variable_list(SettingsScreenState& state) {
    if (!compile_or_report(state)) return false;
    paint_variable_list();
    paint_function_line();
    state.needs_compile = 0;
    return true;
}

SectionStep purge_variables(SettingsScreenState& state) {
    if (state.last_key != KEY_ACT) return SectionStep::WAIT;
    set_text_window(LIST_TOP_ROW, LIST_LEFT_COL, LIST_BOTTOM_ROW, SCREEN_COLUMNS);
    clear_screen(CLEAR_TEXT_WINDOW);
    set_text_window(1, 1, 25, SCREEN_COLUMNS);
    settings.variable_count = 0;
    return rebuild_variable_list(state) ? SectionStep::WAIT : SectionStep::AGAIN;
}

// The field shows the role letter of an axis variable, else the value.
SectionStep edit_variable(SettingsScreenState& state, int16_t item) {
    const uint8_t entry = uint8_t(item - 1);
    char text[SCRATCH_SIZE] = {};
    if (entry == settings.horizontal_variable)
        std::snprintf(text, sizeof text, "h");
    else if (entry == settings.vertical_variable)
        std::snprintf(text, sizeof text, "v");
    else
        std::snprintf(text, sizeof text, "%.8g", settings.variables[entry].value);

    const int16_t row = int16_t(VARIABLE_FIRST_ROW + item);
    const size_t name_length = strnlen(settings.variables[entry].name, VARIABLE_NAME_SIZE - 1);
    const int16_t col = int16_t(VARIABLE_VALUE_COL + int16_t(name_length));
    // The blanks stop at the screen's edge instead of running into the next row.
    char blanks[SCRATCH_SIZE] = {};
    std::memset(blanks, ' ', size_t(std::min<int>(VALUE_BLANKS, SCREEN_COLUMNS + 1 - col)));
    set_text_position(row, col);
    out_text(blanks);
    set_text_position(row, col);
    edit_line(text, text, VALUE_WIDTH, VALUE_MAX_LENGTH, &state.last_key);

    store_variable_field(settings, entry, text);
    paint_variable_list();
    paint_function_line();
    return after_field_edit(state);
}

}  // namespace

// The list is brought up to date on every pass that handles this section, so
// entering it after the function changed shows the new variables at once.
SectionStep handle_variables(SettingsScreenState& state, char*) {
    if (state.needs_compile && !rebuild_variable_list(state)) return SectionStep::AGAIN;
    const int16_t item = mark_current_item(state, settings.variable_count);
    if (item == ITEM_PURGE) return purge_variables(state);
    return edit_variable(state, item);
}
