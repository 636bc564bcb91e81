// Stand-in for the settings screen until the real one lands: shows the
// resolutions, plots the stored function (a circle when there is none) on any
// key, and quits on Ctrl+Q.

#include "console/input.h"
#include "display/display.h"
#include "expr/expr.h"
#include "shell/relation_settings.h"
#include "shell/settings_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void run_settings_screen() {
    set_video_mode(3);
    char line[81];
    std::snprintf(line, sizeof line, "Horizontal Resolution = %u", settings.horizontal_resolution);
    set_text_position(10, 2);
    out_text(line);
    std::snprintf(line, sizeof line, "Vertical Resolution   = %u", settings.vertical_resolution);
    set_text_position(11, 2);
    out_text(line);
    for (;;) {
        int16_t x = 0, y = 0;
        if (wait_for_input(INPUT_FLUSH_WAIT, &x, &y) == KEY_CTRL_Q) std::exit(0);
        if (settings.function_text[0] == '\0')
            std::strcpy(settings.function_text, "x^2+y^2<16");
        if (parse_algebraic(settings.function_text, relation_code, settings.variables,
                            settings.variable_count)) {
            repair_axis_variables(settings);
            return;
        }
    }
}
