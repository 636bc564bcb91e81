// The headless script reader on any text, with what it promises checked:
// a refused script names a line of it, and every event is one a command can
// make, at a line of the script, within the limits of its command.

#include "script_fuzz_entry.h"

#include "frontend/headless/script.h"
#include "pc/mouse_driver.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

void require(bool promise) {
    if (!promise) std::abort();
}

constexpr uint16_t ANY_BUTTON = pc::BUTTON_LEFT | pc::BUTTON_RIGHT | pc::BUTTON_MIDDLE;

void check_event(const ScriptEvent& e, int lines) {
    require(e.line_number >= 1 && e.line_number <= lines);
    switch (e.kind) {
    case ScriptEventKind::MOVE_TO_CELL: require(e.x >= 1 && e.y >= 1); break;
    case ScriptEventKind::MOVE_TO_PIXEL: require(e.x >= 0 && e.y >= 0); break;
    case ScriptEventKind::PRESS:
    case ScriptEventKind::RELEASE: require(e.buttons != 0 && (e.buttons & ~ANY_BUTTON) == 0); break;
    case ScriptEventKind::SNAPSHOT: require(!e.snapshot_name.empty() && e.after_ms == 0); break;
    case ScriptEventKind::KEY:
    case ScriptEventKind::MOVE: break;
    default: require(false);
    }
}

}  // namespace

int fuzz_script_input(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
    Script script;
    ScriptError error;
    if (!parse_script(text, &script, &error)) {
        if (size > MAX_SCRIPT_BYTES)
            require(error.line_number == 0);
        else
            require(error.line_number >= 1 && error.line_number <= lines);
        return 0;
    }
    // No command makes more than three events of a line, and no line is shorter than its command.
    require(script.events.size() <= 3 * size);
    int previous_line = 0;
    for (const ScriptEvent& e : script.events) {
        check_event(e, lines);
        require(e.line_number >= previous_line);
        previous_line = e.line_number;
    }
    return 0;
}
