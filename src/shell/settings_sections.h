// The settings screen's section handlers: what handling the current section
// with last_key does to its current item (toggle, edit, act, run a command),
// and the compile of the function text that several of them need.
//
//   switch (handle_current_section(settings_screen, file_name)) {
//   case SectionStep::WAIT:  ...   // wait for the next key
//   case SectionStep::AGAIN: ...   // last_key is the next code to handle
//   case SectionStep::PLOT:  ...   // the relation compiled: plot it
//   }
#pragma once

#include "shell/settings_state.h"

#include <cstdint>

enum class SectionStep : uint8_t {
    WAIT,   // wait for a key or click
    AGAIN,  // handle last_key at once (an editor ended, or a compile failed)
    PLOT,   // return to the main loop to plot
};

// Handles state.current_section as the user's last_key asks; file_name is
// the screen's name buffer (FILE_NAME_SIZE bytes) for the file commands.
SectionStep handle_current_section(SettingsScreenState& state, char* file_name);

// Compiles settings.function_text with the parser of its notation into
// relation_code. Returns COMPILE_OK or the parser's error code.
int16_t compile_function_text();
// compile_function_text with its two outcomes: on failure the parse error is
// shown and last_key becomes F2; on success the axis indexes are repaired.
bool compile_or_report(SettingsScreenState& state);
