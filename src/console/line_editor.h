// The one-line text field editor: edits a string in a fixed-width window at
// the text position the caller left, and returns the code that ended it.
//
//   set_text_position(5, 6);
//   KeyCode last;
//   edit_line(text, text, 30, 201, &last);   // edited in place
#pragma once

#include "console/keycodes.h"

#include <cstdint>

// 1 insert, 0 overwrite; kept from one call to the next.
extern int16_t insert_mode;

// Returns result on acceptance (with a null result, a new heap copy of the
// edited text if it changed, else text), text on cancellation. *key holds the
// code that ended the editing. The heap copy is the caller's, to free().
char* edit_line(char* text, char* result, int16_t width, int16_t max_length, KeyCode* key);
