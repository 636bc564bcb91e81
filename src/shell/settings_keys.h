// The settings screen's key table: what each KeyCode does before the current
// section is handled. Kept apart from the loop so that the whole vocabulary
// reads in one place and can be tried without a screen.
//
//   switch (apply_screen_key(settings_screen, settings_screen.last_key)) {
//   case KeyOutcome::PLOT: ...        // compile and plot
//   case KeyOutcome::CLICK: ...       // a left click: find what it hit
//   case KeyOutcome::BEEP: ...        // no meaning here
//   }
#pragma once

#include "console/keycodes.h"
#include "shell/settings_state.h"

#include <cstdint>

enum class KeyOutcome : uint8_t {
    HANDLED,  // the state was changed (or nothing was to be done)
    PLOT,     // compile and plot
    CLICK,    // a left click: its position decides
    BEEP,     // a code without a meaning here
};

// Applies key to the state as the table says (sections, items, the acting
// code) and says what the loop must still do. Whole codes are compared, so a
// key or click with a modifier is a different code.
KeyOutcome apply_screen_key(SettingsScreenState& state, KeyCode key);
