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

const char* parse_error_message(bool rpn, int16_t code) {
    return rpn ? rpn_error_message(code) : algebraic_error_message(code);
}

void show_parse_error() {
    settings_screen.current_section = SECTION_FUNCTION;
    const bool rpn = (settings.flags & FLAG_RPN) != 0;
    const char* message = parse_error_message(rpn, rpn ? rpn_error : algebraic_error);
    beep(ERROR_BEEP_MS, ERROR_BEEP_HZ);
    clear_screen(CLEAR_SCREEN);
    set_text_position(MESSAGE_ROW, MESSAGE_COL);
    out_text(message);
    int16_t x = 0, y = 0;
    wait_for_input(INPUT_FLUSH_WAIT, &x, &y);
    paint_settings_screen();
}
