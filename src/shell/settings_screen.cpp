// run_settings_screen: the loop of the settings screen. Each pass clears the
// markers, acts on last_key, handles the current section and, unless that
// handed back a new code, waits for the next key or click.

#include "shell/settings_screen.h"

#include "console/input.h"
#include "console/mouse.h"
#include "console/mouse_scaling.h"
#include "display/display.h"
#include "expr/expr.h"
#include "files/dos_path.h"
#include "settings/relation_settings.h"
#include "shell/settings_clicks.h"
#include "shell/settings_keys.h"
#include "shell/settings_painters.h"
#include "shell/settings_sections.h"
#include "shell/settings_state.h"

#include <algorithm>
#include <iterator>

SettingsScreenState settings_screen;

namespace {

constexpr int16_t LEFT_BUTTON = 0;

// Largest items of the sections, the variables' being the variable count.
constexpr int16_t LARGEST_ITEMS[] = {ITEM_FUNCTION_LINE, ITEM_CURVES, ITEM_Y_MAX, 0, ITEM_QUIT};
static_assert(std::size(LARGEST_ITEMS) == SECTION_COUNT);

// Where the last left press was, as a text cell.
CellPosition last_left_press_cell() {
    uint16_t status = 0, count = 0;
    int16_t x = 0, y = 0;
    mouse_get_press_info(LEFT_BUTTON, &status, &count, &x, &y);
    return mouse_to_text_cell(x, y);
}

KeyCode wait_for_next_key() {
    int16_t x = 0, y = 0;
    if (mouse_present) mouse_show_pointer();
    const KeyCode key = wait_for_input(INPUT_FLUSH_WAIT, &x, &y);
    if (mouse_present) mouse_hide_pointer();
    return key;
}

// Step 3 of a pass. False when the pass must start again at once (a failed
// compile left F2 to handle); plotting returns through plot_now.
bool act_on_key(SettingsScreenState& state, bool& plot_now) {
    switch (apply_screen_key(state, state.last_key)) {
    case KeyOutcome::HANDLED: break;
    case KeyOutcome::PLOT:
        if (!compile_or_report(state)) return false;
        plot_now = true;
        break;
    case KeyOutcome::CLICK:
        apply_click_target(state, find_click_target(last_left_press_cell(), settings.variable_count));
        break;
    case KeyOutcome::BEEP: beep(ERROR_BEEP_MS, ERROR_BEEP_HZ); break;
    }
    return true;
}

}  // namespace

int16_t largest_item(int16_t section, uint8_t variable_count) {
    if (section == SECTION_VARIABLES) return std::min<int16_t>(variable_count, MAX_VARIABLES);
    return LARGEST_ITEMS[section];
}

int16_t compile_function_text() {
    return compile_relation(relation_notation(settings), settings.function_text, relation_code, settings.variables,
                            settings.variable_count);
}

bool compile_or_report(SettingsScreenState& state) {
    if (const int16_t error = compile_function_text(); error != COMPILE_OK) {
        show_parse_error(error);
        state.last_key = KEY_F2;
        return false;
    }
    repair_axis_variables(settings);
    return true;
}

void run_settings_screen() {
    SettingsScreenState& state = settings_screen;
    char file_name[FILE_NAME_SIZE] = "";
    set_video_mode(SETTINGS_TEXT_MODE);
    if (mouse_present) mouse_set_position(0, 0);
    paint_settings_screen();
    state.last_key = 0;
    for (;;) {
        clear_marker_cells();
        bool plot_now = false;
        if (!act_on_key(state, plot_now)) continue;
        if (plot_now) return;
        switch (handle_current_section(state, file_name)) {
        case SectionStep::WAIT: state.last_key = wait_for_next_key(); break;
        case SectionStep::AGAIN: break;
        case SectionStep::PLOT: return;
        }
    }
}
