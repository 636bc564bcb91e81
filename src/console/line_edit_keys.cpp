// What each key does to the text field being edited.

#include "console/line_edit_state.h"

#include "console/line_editor.h"
#include "console/mouse_scaling.h"

#include <array>
#include <cstring>
#include <string>

namespace {

// Turns one key or click into a change of a LineEdit and an outcome. handle_edit_key tries a table
// of handlers first, then a plain left click, then a typed character; whatever is left accepts the
// text. Handlers may leave cursor or first outside the text, since the calling loop clamps both
// before it draws again. The insert or overwrite choice is not in LineEdit but in the global
// insert_mode, so it outlives the edit.
constexpr int16_t CURSOR_SHAPE_MODE = 1;  // the one mode with its own shapes
constexpr uint16_t SHAPES_MODE_1[2] = {0x000F, 0x0D0F};     // overwrite, insert
constexpr uint16_t SHAPES_OTHER[2] = {0x0007, 0x0607};
constexpr KeyCode FIRST_TYPED_CHARACTER = 32;
constexpr KeyCode LAST_TYPED_CHARACTER = 255;

int two_thirds(int width) {
    return (2 * width) / 3;
}

// Closes the gap by moving the tail down one, terminator included: in "abcd" with cursor 2, three
// bytes ("cd" and the null) move to index 1, giving "acd".
EditOutcome backspace(LineEdit& e) {
    if (e.cursor <= 0) return EditOutcome::KEEP_EDITING;
    std::memmove(e.working + e.cursor - 1, e.working + e.cursor,
                 static_cast<size_t>(e.length - e.cursor + 1));
    --e.length;
    --e.cursor;
    // Once the cursor reaches the first column, scrolls back so that the text before it shows:
    // width 30 and cursor 40 give first 20. A negative result is raised to 0 before drawing.
    if (e.cursor == e.first) e.first = e.cursor - two_thirds(e.width);
    e.changed = true;
    return EditOutcome::KEEP_EDITING;
}

EditOutcome delete_at_cursor(LineEdit& e) {
    if (e.length <= 0 || e.cursor == e.length) return EditOutcome::KEEP_EDITING;
    // The count already includes the terminator, because the move starts one past the cursor.
    std::memmove(e.working + e.cursor, e.working + e.cursor + 1,
                 static_cast<size_t>(e.length - e.cursor));
    --e.length;
    e.changed = true;
    return EditOutcome::KEEP_EDITING;
}

EditOutcome home(LineEdit& e) {
    e.cursor = 0;
    return EditOutcome::KEEP_EDITING;
}

EditOutcome end(LineEdit& e) {
    e.cursor = e.length;
    return EditOutcome::KEEP_EDITING;
}

EditOutcome left(LineEdit& e) {
    // May give -1 at the start of the text; bring_into_range makes it 0 again.
    --e.cursor;
    return EditOutcome::KEEP_EDITING;
}

EditOutcome right(LineEdit& e) {
    ++e.cursor;
    return EditOutcome::KEEP_EDITING;
}

// Pages back, with the cursor in the last column of the new window: width 10 and first 20 give
// cursor 19 and first 10.
EditOutcome window_left(LineEdit& e) {
    e.cursor = e.first - 1;
    e.first -= e.width;
    return EditOutcome::KEEP_EDITING;
}

EditOutcome window_right(LineEdit& e) {
    // In a short text this overshoots: length 4 and width 10 give cursor 10, which is then clamped
    // to 4, and first returns to 0.
    e.cursor = e.first + e.width;
    e.first = e.cursor;
    return EditOutcome::KEEP_EDITING;
}

EditOutcome toggle_insert(LineEdit& e) {
    insert_mode = insert_mode ? 0 : 1;
    // The shape must be set here, as the redraw only makes the cursor visible.
    set_text_cursor(edit_cursor_shape(e.video_mode, insert_mode));
    return EditOutcome::KEEP_EDITING;
}

EditOutcome accept(LineEdit&) {
    return EditOutcome::ACCEPT;
}

EditOutcome cancel(LineEdit&) {
    return EditOutcome::CANCEL;
}

struct KeyAction {
    KeyCode key = 0;
    EditOutcome (*apply)(LineEdit&) = nullptr;
};

// Keys not listed here and not typed characters end the editing with
// acceptance; a left click is handled on its own (it needs the position).
constexpr std::array<KeyAction, 13> KEY_ACTIONS = {{
    {KEY_BACKSPACE, backspace},
    {KEY_DEL, delete_at_cursor},
    {KEY_HOME, home},
    {KEY_END, end},
    {KEY_LEFT, left},
    {KEY_RIGHT, right},
    {KEY_CTRL_LEFT, window_left},
    {KEY_CTRL_RIGHT, window_right},
    {KEY_INS, toggle_insert},
    {KEY_ESC, cancel},
    {CLICK_BOTH, cancel},
    {KEY_ENTER, accept},
    {KEY_TAB, accept},
}};

// A click in the field moves the cursor under it; anywhere else ends the
// editing with acceptance.
EditOutcome click(LineEdit& e, int16_t click_x, int16_t click_y) {
    const CellPosition cell = mouse_to_text_cell(click_x, click_y);
    const bool in_field = cell.row == e.field.row && cell.col >= e.field.col &&
                          cell.col < e.field.col + e.width;
    if (!in_field) return EditOutcome::ACCEPT;
    // Screen column to text index: field column 6, first 20 and a click in column 9 give 23. Past
    // the end of the text, the cursor is later clamped to length.
    e.cursor = cell.col - e.field.col + e.first;
    return EditOutcome::KEEP_EDITING;
}

void type_character(LineEdit& e, char c) {
    if (e.first_key) {
        // Typing first replaces the initial text; an editing key first keeps it.
        const std::string blanks(static_cast<size_t>(e.width), ' ');
        set_text_position(e.field.row, e.field.col);
        out_text(blanks.c_str());
        e.working[0] = c;
        e.working[1] = '\0';
        e.length = 1;
        e.cursor = 1;
        e.changed = true;
    } else if (insert_mode == 1 || e.cursor == e.length) {
        // A full text drops the character and does not count as changed.
        if (e.length >= e.max_length) return;
        std::memmove(e.working + e.cursor + 1, e.working + e.cursor,
                     static_cast<size_t>(e.length - e.cursor + 1));
        e.working[e.cursor] = c;
        ++e.length;
        ++e.cursor;
        e.changed = true;
    } else {
        // Overwriting leaves length alone, so it still works when the text is full.
        e.working[e.cursor] = c;
        ++e.cursor;
        e.changed = true;
    }
}

}  // namespace

uint16_t edit_cursor_shape(int16_t video_mode, int16_t insert) {
    const uint16_t* shapes = video_mode == CURSOR_SHAPE_MODE ? SHAPES_MODE_1 : SHAPES_OTHER;
    return shapes[insert ? 1 : 0];
}

EditOutcome handle_edit_key(LineEdit& edit, KeyCode key, int16_t click_x, int16_t click_y) {
    for (const KeyAction& action : KEY_ACTIONS) {
        if (action.key == key) return action.apply(edit);
    }
    // Only the unmodified click matches; with Shift held the code is 0x1200, which falls through
    // to acceptance.
    if (key == CLICK_LEFT) return click(edit, click_x, click_y);
    if (key >= FIRST_TYPED_CHARACTER && key <= LAST_TYPED_CHARACTER) {
        type_character(edit, static_cast<char>(key));
        return EditOutcome::KEEP_EDITING;
    }
    return EditOutcome::ACCEPT;
}
