// Key and click lookups in LAUNCHER_ENTRIES.

#include "launcher/launcher_entries.h"

#include "console/mouse_scaling.h"

const LauncherEntry* entry_for_key(KeyCode code) {
    for (const LauncherEntry& entry : LAUNCHER_ENTRIES) {
        if (entry.key == code) return &entry;
    }
    return nullptr;
}

const LauncherEntry* entry_for_row(int16_t row) {
    for (const LauncherEntry& entry : LAUNCHER_ENTRIES) {
        if (entry.screen_row == row) return &entry;
    }
    return nullptr;
}

const LauncherEntry* entry_chosen_by(KeyCode code, int16_t x, int16_t y) {
    if (code == CLICK_LEFT) {
        const LauncherEntry* clicked = entry_for_row(mouse_to_text_cell(x, y).row);
        if (clicked != nullptr) return clicked;
    }
    // A click off the item rows stays a click, which no key matches.
    return entry_for_key(code);
}
