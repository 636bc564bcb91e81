// The full-screen message of a relation that did not compile. The texts are
// the expression library's, one table per notation.

#include "console/input.h"
#include "display/display.h"
#include "expr/expr.h"
#include "settings/relation_settings.h"
#include "shell/settings_painters.h"
#include "shell/settings_state.h"

namespace {

constexpr int16_t MESSAGE_ROW = 12;
constexpr int16_t MESSAGE_COL = 20;

}  // namespace

void show_parse_error(int16_t code) {
    settings_screen.current_section = SECTION_FUNCTION;
    const char* message = compile_error_message(relation_notation(settings), code);
    beep(ERROR_BEEP_MS, ERROR_BEEP_HZ);
    clear_screen(CLEAR_SCREEN);
    set_text_position(MESSAGE_ROW, MESSAGE_COL);
    out_text(message);
    int16_t x = 0, y = 0;
    wait_for_input(INPUT_FLUSH_WAIT, &x, &y);
    paint_settings_screen();
}
