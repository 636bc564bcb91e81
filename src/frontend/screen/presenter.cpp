/*
 * Works out what a frame would show now, compares it with what the last frame showed and paces the
 * next one. check_present and ms_until_present only read the Presenter; note_presented alone moves
 * it on, so it must follow each frame drawn. Nothing here clears video.changed: while it stays
 * set, the picture counts as changed.
 */
#include "frontend/screen/presenter.h"

#include <algorithm>

PresentedState presented_state(const pc::Machine& m, uint32_t now_ms) {
    const pc::VideoAdapter& v = m.video;
    PresentedState state;
    state.cursor_on = !v.info.graphics && v.cursor_visible && (now_ms / CURSOR_BLINK_HALF_MS) % 2 == 0;
    state.pointer_shown = pc::mouse_pointer_visible(m.mouse);
    // A hidden pointer reads as -1, so a mouse that moves unseen makes no change.
    state.pointer_x = state.pointer_shown ? m.mouse.x : -1;
    state.pointer_y = state.pointer_shown ? m.mouse.y : -1;
    return state;
}

PresentCheck check_present(const Presenter& p, const pc::Machine& m, uint32_t now_ms, bool force,
                           bool also_changed) {
    PresentCheck check;
    check.state = presented_state(m, now_ms);
    if (p.cursor_apart) check.state.cursor_on = false;
    const PresentedState& shown = p.shown;
    check.picture_changed = !p.presented_once || m.video.changed || check.state.cursor_on != shown.cursor_on;
    check.pointer_changed = !p.presented_once || check.state.pointer_shown != shown.pointer_shown ||
                            check.state.pointer_x != shown.pointer_x || check.state.pointer_y != shown.pointer_y;
    const bool changed = check.picture_changed || check.pointer_changed || also_changed;
    // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFF8 to 8 is 16 ms, just due.
    check.due = changed && (force || !p.presented_once || now_ms - p.last_present_ms >= FRAME_MS);
    return check;
}

void note_presented(Presenter& p, const PresentedState& state, uint32_t now_ms) {
    p.shown = state;
    p.presented_once = true;
    p.last_present_ms = now_ms;
}

uint32_t ms_until_present(const Presenter& p, const pc::Machine& m, uint32_t now_ms, uint32_t longest_ms) {
    const PresentCheck check = check_present(p, m, now_ms, false);
    if (check.picture_changed || check.pointer_changed) {
        const uint32_t since_ms = now_ms - p.last_present_ms;
        // Not due after a first frame means since_ms is below FRAME_MS, so the subtraction cannot
        // wrap: 5 ms gives 11.
        return check.due || !p.presented_once ? 0 : std::min(longest_ms, FRAME_MS - since_ms);
    }
    if (m.video.info.graphics || !m.video.cursor_visible || p.cursor_apart) return longest_ms;
    return std::min(longest_ms, CURSOR_BLINK_HALF_MS - now_ms % CURSOR_BLINK_HALF_MS);
}
