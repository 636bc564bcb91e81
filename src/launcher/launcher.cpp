// The launcher's menu loop.

#include "launcher/launcher.h"

#include "console/input.h"
#include "console/mouse.h"
#include "display/display.h"
#include "launcher/launcher_screens.h"
#include "pc/machine.h"

namespace {

void echo_key(const LauncherEntry& entry) {
    const char digit[2] = {static_cast<char>(entry.key), '\0'};
    out_text(digit);
}

}  // namespace

const LauncherEntry& wait_for_choice() {
    for (;;) {
        int16_t x = 0, y = 0;
        if (mouse_present) mouse_show_pointer();
        const KeyCode code = wait_for_input(INPUT_FLUSH_WAIT, &x, &y);
        if (mouse_present) mouse_hide_pointer();
        const LauncherEntry* entry = entry_chosen_by(code, x, y);
        if (entry != nullptr) return *entry;
    }
}

int run_launcher(const LaunchSettings& launch) {
    show_start_screen();
    // The reset can take a moment on a real driver; the start screen covers it.
    mouse_present = mouse_reset();
    for (;;) {
        show_menu_screen();
        const LauncherEntry& entry = wait_for_choice();
        echo_key(entry);
        if (entry.program_file == nullptr) break;
        // Started or not, the menu is painted again at once.
        start_program(launch, entry);
    }
    clear_screen(CLEAR_SCREEN);
    return 0;
}

int launcher_main(int argc, char** argv) {
    return run_launcher(launch_settings_from(pc::machine().dos.program_path, argc, argv));
}
