// Every key and click the interactive view knows. The digits are what the
// keypad's arrows give with Num Lock on, so they move as Shift with an arrow.
#include "plot/zoom_view_keys.h"

#include <array>

namespace {

// Turns a key or click code into a record of what the view should do, looked up in one constant
// table. Small builders make the rows; each sets only the fields its command uses and leaves the
// rest at the defaults in ViewKey. find_view_key scans the rows and hands back a reference, and
// the caller carries out the command, so no cursor or box state is held here.
constexpr int16_t SMALL_STEP_PX = 1;
constexpr int16_t LARGE_STEP_PX = 10;

constexpr ViewKey command_key(KeyCode code, ViewCommand command) {
    return ViewKey{.code = code, .command = command};
}
constexpr ViewKey edit_key(KeyCode code, uint8_t edges) {
    return ViewKey{.code = code, .command = ViewCommand::EDIT_BOX, .box_edges = edges};
}
constexpr ViewKey move_key(KeyCode code, int16_t dx_px, int16_t dy_px) {
    return ViewKey{.code = code, .command = ViewCommand::MOVE_CURSOR, .dx_px = dx_px, .dy_px = dy_px};
}
constexpr ViewKey jump_key(KeyCode code, bool to_right, bool to_bottom) {
    return ViewKey{.code = code,
                   .command = ViewCommand::JUMP_CURSOR,
                   .to_right = to_right,
                   .to_bottom = to_bottom};
}

constexpr KeyCode key(char c) { return static_cast<KeyCode>(c); }

// Codes are compared exactly, so a letter needs a row for each case. The array's length follows
// from its rows, so a new key is one added line; if a code stood twice, the upper row would win.
constexpr std::array VIEW_KEYS{
    command_key(KEY_ENTER, ViewCommand::ACCEPT),
    command_key(KEY_ESC, ViewCommand::ACCEPT),
    command_key(CLICK_BOTH, ViewCommand::ACCEPT),
    command_key(KEY_CTRL_ENTER, ViewCommand::ZOOM_OUT),
    command_key(CLICK_BOTH_CTRL, ViewCommand::ZOOM_OUT),
    edit_key(KEY_F1, EDGE_LEFT | EDGE_BOTTOM),
    edit_key(CLICK_LEFT, EDGE_LEFT | EDGE_BOTTOM),
    edit_key(KEY_F2, EDGE_RIGHT | EDGE_TOP),
    edit_key(CLICK_RIGHT, EDGE_RIGHT | EDGE_TOP),
    edit_key(key('L'), EDGE_LEFT),
    edit_key(key('l'), EDGE_LEFT),
    edit_key(key('R'), EDGE_RIGHT),
    edit_key(key('r'), EDGE_RIGHT),
    edit_key(key('B'), EDGE_BOTTOM),
    edit_key(key('b'), EDGE_BOTTOM),
    edit_key(key('T'), EDGE_TOP),
    edit_key(key('t'), EDGE_TOP),
    move_key(KEY_LEFT, -SMALL_STEP_PX, 0),
    move_key(KEY_RIGHT, SMALL_STEP_PX, 0),
    move_key(KEY_UP, 0, -SMALL_STEP_PX),
    move_key(KEY_DOWN, 0, SMALL_STEP_PX),
    move_key(key('4'), -LARGE_STEP_PX, 0),
    move_key(KEY_SHIFT_LEFT, -LARGE_STEP_PX, 0),
    move_key(key('6'), LARGE_STEP_PX, 0),
    move_key(KEY_SHIFT_RIGHT, LARGE_STEP_PX, 0),
    move_key(key('8'), 0, -LARGE_STEP_PX),
    move_key(KEY_SHIFT_UP, 0, -LARGE_STEP_PX),
    move_key(key('2'), 0, LARGE_STEP_PX),
    move_key(KEY_SHIFT_DOWN, 0, LARGE_STEP_PX),
    jump_key(KEY_HOME, false, false),
    jump_key(KEY_PGUP, true, false),
    jump_key(KEY_END, false, true),
    jump_key(KEY_PGDN, true, true),
    command_key(KEY_SPACE, ViewCommand::READOUT),
};

// Lives at namespace scope because find_view_key returns a reference to it, which must outlast the
// call.
constexpr ViewKey NO_KEY{};

}  // namespace

const ViewKey& find_view_key(KeyCode code) {
    for (const ViewKey& entry : VIEW_KEYS) {
        if (entry.code == code) return entry;
    }
    return NO_KEY;
}
