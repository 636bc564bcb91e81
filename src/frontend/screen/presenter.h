// When a front end shows a new frame. A frame shows video memory and, besides
// it, the text cursor's blink phase and the mouse pointer; the presenter keeps
// what the last frame showed, says what a frame now would change, and holds
// frames to one every FRAME_MS unless forced.
//
//   const PresentCheck check = check_present(presenter, m, now_ms, false);
//   if (check.due) { draw(check.state); m.video.changed = false;
//                    note_presented(presenter, check.state, now_ms); }
#pragma once

#include "pc/machine.h"

#include <cstdint>

inline constexpr uint32_t FRAME_MS = 16;
// The cursor is on for 16 frames of the VGA's 70 Hz text refresh, then off for 16.
inline constexpr uint32_t CURSOR_BLINK_HALF_MS = 229;

// What a frame shows besides video memory.
struct PresentedState {
    bool cursor_on = false;
    bool pointer_shown = false;
    int pointer_x = -1;  // on the driver's virtual screen; -1 when hidden
    int pointer_y = -1;
};

struct Presenter {
    // The front end shows the cursor's blink itself (the page, as an
    // animation): frames never hold the cursor, and it sets no frame's time.
    bool cursor_apart = false;
    PresentedState shown;
    bool presented_once = false;
    uint32_t last_present_ms = 0;
};

// The state of a frame at now_ms: the cursor on in the first half of each
// blink (text modes, cursor visible), the pointer where the driver shows it.
PresentedState presented_state(const pc::Machine& m, uint32_t now_ms);

struct PresentCheck {
    PresentedState state;          // of a frame now
    bool picture_changed = false;  // video memory or the blink differ from the last frame, or there was none
    bool pointer_changed = false;
    bool due = false;              // something changed, and a frame may be shown now
};

// What a frame at now_ms would change and whether it is due: when anything
// changed (or also_changed, say a window exposed), at once when forced or no
// frame was shown yet, else FRAME_MS after the last frame.
PresentCheck check_present(const Presenter& p, const pc::Machine& m, uint32_t now_ms, bool force,
                           bool also_changed = false);

// The frame of state was shown at now_ms.
void note_presented(Presenter& p, const PresentedState& state, uint32_t now_ms);

// How long from now_ms until a frame is due without new input: the rest of
// the frame time when something changed, else the cursor's next blink;
// longest_ms when nothing will change, and never more.
uint32_t ms_until_present(const Presenter& p, const pc::Machine& m, uint32_t now_ms, uint32_t longest_ms);
