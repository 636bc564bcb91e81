// The working state of one edit_line call, and the handling of one key on it.
// Split from the loop so that the key table reads as one list.
//
//   LineEdit edit;                 // filled at entry by edit_line
//   EditOutcome o = handle_edit_key(edit, key, click_x, click_y);
#pragma once

#include "console/keycodes.h"
#include "display/display.h"

#include <cstdint>

inline constexpr int16_t LINE_EDIT_MAX_LENGTH = 256;
inline constexpr int16_t LINE_EDIT_MAX_WIDTH = 255;

struct LineEdit {
    char working[LINE_EDIT_MAX_LENGTH + 1] = {};
    int length = 0;
    int max_length = 0;
    int width = 0;
    int cursor = 0;          // 0 before the first character, length after the last
    int first = 0;           // index shown in the field's first column
    TextPosition field;      // where the field starts on the screen
    int16_t video_mode = 0;  // picks the cursor shapes
    bool changed = false;    // the text was edited (cursor moves do not count)
    bool first_key = true;   // no key handled yet in this call
};

enum class EditOutcome : uint8_t { KEEP_EDITING, ACCEPT, CANCEL };

// The cursor shape for the editing mode in a video mode: an underline while
// inserting, a block while overwriting.
uint16_t edit_cursor_shape(int16_t video_mode, int16_t insert);
// Applies one key or click (position on the driver's virtual screen) to the
// edit, and says whether the editing goes on or how it ends.
EditOutcome handle_edit_key(LineEdit& edit, KeyCode key, int16_t click_x, int16_t click_y);
