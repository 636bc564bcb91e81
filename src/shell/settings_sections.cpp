// The section handlers of the function, plotting style and plotting area
// sections, and the dispatch of the current section. Each handler first
// brings its item into range and marks it, then acts on it.

#include "shell/settings_sections.h"

#include "console/line_editor.h"
#include "display/display.h"
#include "settings/relation_settings.h"
#include "shell/settings_fields.h"
#include "shell/settings_painters.h"
#include "shell/settings_section_parts.h"

#include <cstdio>
#include <iterator>

namespace {

// Matches paint_function_line: row 5, and column 6 because "0 = " takes columns 2 to 5. The width
// equals the number of characters painted there, so the editor covers the same cells.
constexpr int16_t FUNCTION_ROW = 5;
constexpr int16_t FUNCTION_COL = 6;
constexpr int16_t FUNCTION_WIDTH = 30;
// Eleven cells end at column 36 for a resolution and at 20 or 40 for a bound, clear of the marker
// columns. The text may be longer than its field, up to 20 characters, which the SCRATCH_SIZE
// buffers hold with room to spare.
constexpr int16_t NUMBER_WIDTH = 11;
constexpr int16_t NUMBER_MAX_LENGTH = 20;

using ItemHandler = SectionStep (*)(SettingsScreenState&);

// --- function ------------------------------------------------------------------

// A new notation makes the old text meaningless, so it is dropped.
SectionStep handle_notation_box(SettingsScreenState& state) {
    // Merely arriving on the box leaves the settings alone and just repaints; the acting code is
    // what flips the notation.
    if (state.last_key == KEY_ACT) {
        settings.flags ^= FLAG_RPN;
        settings.function_text[0] = '\0';
        state.needs_compile = 1;
        // Has to follow the clearing of the text, so that the line shows a bare "0 = ".
        paint_function_line();
    }
    paint_notation_box();
    paint_variables_heading();
    paint_purge_item();
    paint_variable_list();
    // The handlers leave last_key as it is, so WAIT matters: with AGAIN the next pass would start
    // from the same acting code.
    return SectionStep::WAIT;
}

SectionStep handle_function_line(SettingsScreenState& state) {
    // Set before the editor runs, whether or not the text ends up different.
    state.needs_compile = 1;
    set_text_position(FUNCTION_ROW, FUNCTION_COL);
    // Source and destination are the same buffer, so the settings hold the edited text directly
    // and there is no conversion step as for the number fields.
    edit_line(settings.function_text, settings.function_text, FUNCTION_WIDTH, MAX_FUNCTION_LENGTH,
              &state.last_key);
    return after_field_edit(state);
}

// Indexed by item, in the same order as the marker cells of the section: item 0 is row 4, item 1
// is row 5.
constexpr ItemHandler FUNCTION_ITEMS[] = {handle_notation_box, handle_function_line};

// --- plotting style -------------------------------------------------------------

struct ResolutionField {
    int16_t row = 0;
    // A pointer to member, applied to settings at the time of the edit, lets one editor function
    // serve both resolutions.
    uint8_t RelationSettings::*value = nullptr;
    void (*paint)() = nullptr;
};

constexpr int16_t RESOLUTION_COL = 26;
constexpr ResolutionField HORIZONTAL_FIELD{10, &RelationSettings::horizontal_resolution,
                                           paint_horizontal_resolution};
constexpr ResolutionField VERTICAL_FIELD{11, &RelationSettings::vertical_resolution,
                                         paint_vertical_resolution};

SectionStep edit_resolution(SettingsScreenState& state, const ResolutionField& field) {
    char text[SCRATCH_SIZE] = {};
    std::snprintf(text, sizeof text, "%u", unsigned(settings.*field.value));
    set_text_position(field.row, RESOLUTION_COL);
    edit_line(text, text, NUMBER_WIDTH, NUMBER_MAX_LENGTH, &state.last_key);
    // The old value is passed in as the fallback: typing 300 stores 300 - 256 = 44, while 0 or an
    // empty field keeps what was there.
    settings.*field.value = resolution_from_text(text, settings.*field.value);
    // Repaints from the stored value, which can differ from the typed text, as 44 does from 300.
    field.paint();
    return after_field_edit(state);
}

SectionStep handle_horizontal_resolution(SettingsScreenState& state) {
    return edit_resolution(state, HORIZONTAL_FIELD);
}
SectionStep handle_vertical_resolution(SettingsScreenState& state) {
    return edit_resolution(state, VERTICAL_FIELD);
}

// The grid box shows the grid only with the axes, so it follows the axis box.
SectionStep handle_axis_box(SettingsScreenState& state) {
    if (state.last_key == KEY_ACT) settings.flags ^= FLAG_SHOW_AXIS;
    paint_axis_box();
    paint_grid_box();
    return SectionStep::WAIT;
}

SectionStep handle_grid_box(SettingsScreenState& state) {
    // Flips the bit even while the axes are off; the box then stays empty until they are switched
    // on.
    if (state.last_key == KEY_ACT) settings.flags ^= FLAG_GRID;
    paint_grid_box();
    return SectionStep::WAIT;
}

SectionStep handle_overlay_box(SettingsScreenState& state) {
    // The overlay setting is a variable of its own, not a bit of settings.flags, and any nonzero
    // value counts as on.
    if (state.last_key == KEY_ACT) overlay_graph = overlay_graph == 0 ? 1 : 0;
    paint_overlay_box();
    return SectionStep::WAIT;
}

SectionStep handle_exact_box(SettingsScreenState& state) {
    if (state.last_key == KEY_ACT) settings.flags ^= FLAG_EXACT;
    paint_exact_box();
    return SectionStep::WAIT;
}

SectionStep handle_curves_box(SettingsScreenState& state) {
    if (state.last_key == KEY_ACT) settings.flags ^= FLAG_CURVES;
    paint_curves_box();
    return SectionStep::WAIT;
}

// Items 0 to 6 stand for rows 10 to 16; a new entry also needs its item number, marker cell and
// largest item adjusted.
constexpr ItemHandler STYLE_ITEMS[] = {handle_horizontal_resolution, handle_vertical_resolution,
                                       handle_axis_box, handle_grid_box, handle_overlay_box,
                                       handle_exact_box, handle_curves_box};

// --- plotting area ----------------------------------------------------------------

struct BoundField {
    int16_t row = 0;
    // The column of the number, not of the label: 8 to the right of where the painter starts, so
    // 10 for a label at 2 and 30 for one at 22.
    int16_t col = 0;
    double PlotArea::*bound = nullptr;
    void (*paint)() = nullptr;
};

SectionStep edit_bound(SettingsScreenState& state, const BoundField& field) {
    char text[SCRATCH_SIZE] = {};
    std::snprintf(text, sizeof text, "%.6g", settings.area.*field.bound);
    set_text_position(field.row, field.col);
    edit_line(text, text, NUMBER_WIDTH, NUMBER_MAX_LENGTH, &state.last_key);
    // A field without a leading number, even an emptied one, stores 0.0; unlike a resolution, a
    // bound does not fall back to its old value.
    settings.area.*field.bound = number_from_text(text);
    field.paint();
    return after_field_edit(state);
}

constexpr BoundField X_MIN_FIELD{22, 10, &PlotArea::x_min, paint_x_min};
constexpr BoundField X_MAX_FIELD{22, 30, &PlotArea::x_max, paint_x_max};
constexpr BoundField Y_MIN_FIELD{23, 10, &PlotArea::y_min, paint_y_min};
constexpr BoundField Y_MAX_FIELD{23, 30, &PlotArea::y_max, paint_y_max};

SectionStep handle_reset_area(SettingsScreenState& state) {
    if (state.last_key == KEY_ACT) {
        // The reset changes the record alone, so the four bounds must be painted after it to show
        // the new values.
        reset_plot_area(settings);
        paint_area_heading();
        paint_reset_area();
        paint_x_min();
        paint_x_max();
        paint_y_min();
        paint_y_max();
    }
    return SectionStep::WAIT;
}

SectionStep handle_x_min(SettingsScreenState& state) { return edit_bound(state, X_MIN_FIELD); }
SectionStep handle_x_max(SettingsScreenState& state) { return edit_bound(state, X_MAX_FIELD); }
SectionStep handle_y_min(SettingsScreenState& state) { return edit_bound(state, Y_MIN_FIELD); }
SectionStep handle_y_max(SettingsScreenState& state) { return edit_bound(state, Y_MAX_FIELD); }

// Items run along the rows, left before right: the reset line, then x min and x max on row 22, y
// min and y max on row 23.
constexpr ItemHandler AREA_ITEMS[] = {handle_reset_area, handle_x_min, handle_x_max, handle_y_min,
                                      handle_y_max};

// --- dispatch -----------------------------------------------------------------------

template <size_t N>
SectionStep handle_items(SettingsScreenState& state, const ItemHandler (&items)[N]) {
    // The item must be brought into range before it indexes the table. That range comes from
    // largest_item for the current section, not from N, so the table passed must belong to that
    // section.
    const int16_t item = mark_current_item(state, settings.variable_count);
    return items[item](state);
}

SectionStep handle_function(SettingsScreenState& state, char*) { return handle_items(state, FUNCTION_ITEMS); }
SectionStep handle_style(SettingsScreenState& state, char*) { return handle_items(state, STYLE_ITEMS); }
SectionStep handle_area(SettingsScreenState& state, char*) { return handle_items(state, AREA_ITEMS); }

// Indexed by section.
constexpr SectionStep (*SECTION_HANDLERS[])(SettingsScreenState&, char*) = {
    handle_function, handle_style, handle_area, handle_variables, handle_commands,
};
static_assert(std::size(SECTION_HANDLERS) == SECTION_COUNT);
// Ties the table sizes to the largest items the range check allows; the order of the entries is
// not checked.
static_assert(std::size(FUNCTION_ITEMS) == 2 && std::size(STYLE_ITEMS) == 7 && std::size(AREA_ITEMS) == 5);

}  // namespace

// With WAIT the loop would overwrite last_key with the next input, and the key that ended the edit
// would be lost.
SectionStep after_field_edit(SettingsScreenState& state) {
    if (state.last_key == KEY_ENTER) state.last_key = KEY_DOWN;
    return SectionStep::AGAIN;
}

int16_t mark_current_item(SettingsScreenState& state, uint8_t variable_count) {
    const int16_t section = state.current_section;
    // A reference, so the corrected item stays in the state. If the variables section is on item 6
    // and the count drops to 3, item becomes 3 and the marker goes to row 7, the third variable.
    // Only the upper end is corrected; a negative item is not.
    int16_t& item = state.section_item[section];
    const int16_t largest = largest_item(section, variable_count);
    if (item > largest) item = largest;
    paint_marker(section, item);
    return item;
}

// The section indexes the table unchecked and must be from 0 to SECTION_COUNT - 1. The file name
// buffer belongs to the screen loop and outlives the call; the function, style and area handlers
// ignore it.
SectionStep handle_current_section(SettingsScreenState& state, char* file_name) {
    return SECTION_HANDLERS[state.current_section](state, file_name);
}
