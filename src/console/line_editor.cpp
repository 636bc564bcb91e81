// edit_line: entry, the redraw-and-wait loop, and the two endings.

#include "console/line_editor.h"

#include "console/input.h"
#include "console/line_edit_state.h"
#include "console/mouse.h"
#include "display/display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Runs one edit on a private copy of the text: fill a LineEdit, then clamp, draw, wait and apply a
// key until the outcome is an ending. Clamping must come before drawing, because key handlers can
// leave cursor and first out of range and draw_field indexes the text with them. Both endings
// restore the caller's cursor shape, visibility and text position. insert_mode is shared with the
// key handlers and keeps its value between calls.
int16_t insert_mode = 1;

namespace {

// Keeps the low four bits of each byte: 0x2607 becomes 0x0607.
constexpr uint16_t CURSOR_SHAPE_BITS = 0x0F0F;

struct SavedCursor {
    uint16_t shape = 0;
    bool visible = false;
};

LineEdit start_edit(const char* text, int16_t width, int16_t max_length) {
    LineEdit e;
    e.field = get_text_position();
    VideoConfig config;
    get_video_config(&config);
    e.video_mode = config.mode;
    e.width = std::clamp<int>(width, 0, LINE_EDIT_MAX_WIDTH);
    e.max_length = std::clamp<int>(max_length, 0, LINE_EDIT_MAX_LENGTH);
    if (text) std::strncpy(e.working, text, static_cast<size_t>(e.max_length));
    // strncpy writes no terminator when text has max_length characters or more, so it is set here.
    e.working[e.max_length] = '\0';
    e.length = static_cast<int>(std::strlen(e.working));
    return e;
}

// Keeps the cursor inside the text and the window around the cursor, in the
// order the field has always scrolled by.
void bring_into_range(LineEdit& e) {
    e.cursor = std::max(std::min(e.cursor, e.length), 0);
    // Scrolls just enough to put the cursor in the last column: width 10 and cursor 12 give first
    // 3.
    if (e.first < e.cursor - e.width + 1) e.first = e.cursor - e.width + 1;
    if (e.first > e.cursor) e.first = e.cursor;
    // A window starting at the end of the text would be blank, so it backs up: length 30 and width
    // 10 give first 24. This can go negative, hence the last test.
    if (e.first == e.length) e.first = e.length - (2 * e.width) / 3;
    if (e.first < 0) e.first = 0;
}

void draw_field(const LineEdit& e) {
    char shown[LINE_EDIT_MAX_WIDTH + 1] = {};
    // Width and precision are both the field width, so short text is padded over old characters
    // and long text is cut: at width 5, "ab" gains three blanks and "abcdefg" becomes "abcde".
    std::snprintf(shown, sizeof shown, "%-*.*s", e.width, e.width, e.working + e.first);
    set_text_position(e.field.row, e.field.col);
    out_text(shown);
    set_text_position(e.field.row, static_cast<int16_t>(e.field.col + e.cursor - e.first));
    display_cursor(true);
}

struct WaitedKey {
    KeyCode key = 0;
    int16_t x = 0;
    int16_t y = 0;
};

// The mouse pointer is shown only during the wait, so the field is redrawn without it.
WaitedKey wait_for_key() {
    WaitedKey waited;
    if (mouse_present) mouse_show_pointer();
    waited.key = wait_for_input(INPUT_WAIT, &waited.x, &waited.y);
    if (mouse_present) mouse_hide_pointer();
    display_cursor(false);
    return waited;
}

// Returns what edit_line hands back for acceptance.
// With no result buffer: a malloc'ed copy when changed (null if none could be had), else text.
char* accepted_text(const LineEdit& e, char* text, char* result) {
    // result may be the same buffer as text, since the edit is held in working. It needs room for
    // the edited text and its terminator.
    if (result) return std::strcpy(result, e.working);
    if (!e.changed) return text;
    char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(e.length) + 1));
    if (copy) std::memcpy(copy, e.working, static_cast<size_t>(e.length) + 1);
    return copy;
}

}  // namespace

char* edit_line(char* text, char* result, int16_t width, int16_t max_length, KeyCode* key) {
    flush_input();
    LineEdit edit = start_edit(text, width, max_length);
    SavedCursor saved;
    // Read before the editing shape is set below, or the caller's shape would be lost.
    saved.shape = static_cast<uint16_t>(get_text_cursor() & CURSOR_SHAPE_BITS);
    saved.visible = display_cursor(false);
    set_text_cursor(edit_cursor_shape(edit.video_mode, insert_mode));

    EditOutcome outcome = EditOutcome::KEEP_EDITING;
    while (outcome == EditOutcome::KEEP_EDITING) {
        bring_into_range(edit);
        draw_field(edit);
        const WaitedKey waited = wait_for_key();
        if (key) *key = waited.key;
        outcome = handle_edit_key(edit, waited.key, waited.x, waited.y);
        // Cleared after the handler, so that type_character can still see the first key; a cursor
        // move clears it too.
        edit.first_key = false;
    }

    char* handed_back = outcome == EditOutcome::ACCEPT ? accepted_text(edit, text, result) : text;
    set_text_position(edit.field.row, edit.field.col);
    set_text_cursor(saved.shape);
    display_cursor(saved.visible);
    flush_input();
    return handed_back;
}
