// The interactive view's key table: what each KeyCode asks of the view. Kept
// apart from the event loop so that the whole vocabulary reads in one place.
//
//   const ViewKey& key = find_view_key(KEY_F1);   // EDIT_BOX, EDGE_LEFT | EDGE_BOTTOM
//   if (key.command == ViewCommand::MOVE_CURSOR) target_x = cursor_x + key.dx_px;
#pragma once

#include "console/keycodes.h"

#include <cstdint>

enum class ViewCommand : uint8_t {
    NOTHING,      // any code not in the table
    ACCEPT,       // end: the box becomes the area
    ZOOM_OUT,     // end: the area grows around the box
    EDIT_BOX,     // move the edges named by box_edges to the cursor
    MOVE_CURSOR,  // move the cursor target by (dx_px, dy_px)
    JUMP_CURSOR,  // put the cursor target on a corner of the view
    READOUT,      // show the cursor's coordinates
};

// Box edges: corner 1 is (left, bottom), corner 2 is (right, top).
inline constexpr uint8_t EDGE_LEFT = 0x01;    // corner 1's x
inline constexpr uint8_t EDGE_BOTTOM = 0x02;  // corner 1's y
inline constexpr uint8_t EDGE_RIGHT = 0x04;   // corner 2's x
inline constexpr uint8_t EDGE_TOP = 0x08;     // corner 2's y

struct ViewKey {
    KeyCode code = 0;
    ViewCommand command = ViewCommand::NOTHING;
    uint8_t box_edges = 0;   // EDIT_BOX
    int16_t dx_px = 0;       // MOVE_CURSOR
    int16_t dy_px = 0;
    bool to_right = false;   // JUMP_CURSOR: right column, else left
    bool to_bottom = false;  // JUMP_CURSOR: bottom row, else top
};

// The table's entry for code, or an entry whose command is NOTHING.
// Never null; the result lives for the whole run.
const ViewKey& find_view_key(KeyCode code);
