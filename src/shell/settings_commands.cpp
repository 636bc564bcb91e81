// The command section: Plot, View, the four file commands and Quit, run only
// by the acting code. Plot is marked before it runs; the others repaint the
// screen, so they are marked after.

#include "console/input.h"
#include "display/display.h"
#include "shell/file_commands.h"
#include "shell/settings_painters.h"
#include "shell/settings_section_parts.h"
#include "shell/startup.h"

#include <cstdlib>
#include <iterator>

namespace {

using CommandHandler = void (*)(int16_t item, char* file_name);

void show_last_picture(int16_t, char*) {
    select_video_mode();
    put_image(0, 0, screen_image, IMAGE_COPY);
    int16_t x = 0, y = 0;
    wait_for_input(INPUT_FLUSH_WAIT, &x, &y);
    set_video_mode(SETTINGS_TEXT_MODE);
    paint_settings_screen();
}

void run_file(int16_t item, char* file_name) { run_file_command(item, file_name); }

// The exit handler of start-up restores the display.
void quit(int16_t, char*) { std::exit(0); }

// Items 1 to 6, indexed by item.
constexpr CommandHandler COMMANDS[] = {
    nullptr,  // Plot returns to the main loop instead
    show_last_picture, run_file, run_file, run_file, run_file, quit,
};
static_assert(std::size(COMMANDS) == ITEM_QUIT + 1);

}  // namespace

SectionStep handle_commands(SettingsScreenState& state, char* file_name) {
    int16_t& item = state.section_item[SECTION_COMMANDS];
    if (item > ITEM_QUIT) item = ITEM_QUIT;
    if (item == ITEM_PLOT) {
        paint_marker(SECTION_COMMANDS, ITEM_PLOT);
        if (state.last_key != KEY_ACT) return SectionStep::WAIT;
        return compile_or_report(state) ? SectionStep::PLOT : SectionStep::AGAIN;
    }
    if (state.last_key == KEY_ACT) COMMANDS[item](item, file_name);
    paint_marker(SECTION_COMMANDS, item);
    return SectionStep::WAIT;
}
