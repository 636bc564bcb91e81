// The pieces the section handlers share across their files: the marking of
// the current item, the end of a field edit, and the handlers of the
// variables and command sections. Only the settings_* files use it.
//
//   const int16_t item = mark_current_item(state, settings.variable_count);
//   ... edit_line(..., &state.last_key); return after_field_edit(state);
#pragma once

#include "shell/settings_sections.h"
#include "shell/settings_state.h"

#include <cstdint>

// Brings the current section's item down to its largest, writes its marker
// and returns it.
int16_t mark_current_item(SettingsScreenState& state, uint8_t variable_count);
// An editor ended on last_key: Enter moves on like Down, and the code is
// handled at once. Always returns AGAIN.
SectionStep after_field_edit(SettingsScreenState& state);

SectionStep handle_variables(SettingsScreenState& state, char* file_name);
SectionStep handle_commands(SettingsScreenState& state, char* file_name);
