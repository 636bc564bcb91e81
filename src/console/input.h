// Key and mouse wait, input flush, beep and delay: every read of the user in
// both programs goes through wait_for_input (or poll_input, its poll).
//
//   KeyCode k = wait_for_input(INPUT_FLUSH_WAIT, &x, &y);   // after a message
//   if (poll_input(&x, &y) != 0) return;                     // plot interruption
#pragma once

#include "console/keycodes.h"
#include "pc/machine.h"

#include <cstdint>

inline constexpr int16_t INPUT_POLL = 0;        // never waits; 0 when nothing is there
inline constexpr int16_t INPUT_WAIT = 1;        // waits for a key or a button
inline constexpr int16_t INPUT_FLUSH_WAIT = 2;  // discards keys, waits for buttons up, then waits

// Non-zero when a mouse driver answered at start-up; no mouse call is made
// while it is 0.
extern int16_t mouse_present;
// Selects the enhanced keyboard services; never set by either program.
extern int16_t enhanced_keyboard;

// Waits for (or in poll mode looks for) one key or mouse press. x and y
// receive the mouse position read with the button state.
KeyCode wait_for_input(int16_t mode, int16_t* x, int16_t* y);

namespace input_internal {
// The rest of a poll that found a button down (buttons non-zero) or a key
// word waiting (`word`, left buffered), at the mouse position read.
KeyCode take_polled_input(pc::Machine& m, uint16_t buttons, int16_t at_x, int16_t at_y, uint16_t word,
                          int16_t* x, int16_t* y);
}  // namespace input_internal

// wait_for_input(INPUT_POLL, x, y), the same reads in the same order. Inline
// up to the first sign of input, since a plot polls before every pixel.
inline KeyCode poll_input(int16_t* x, int16_t* y) {
    pc::Machine& m = pc::machine();
    int16_t at_x = 0;
    int16_t at_y = 0;
    uint16_t buttons = 0;
    if (mouse_present) buttons = pc::mouse_state(m, &at_x, &at_y);
    uint16_t word = 0;
    if (buttons == 0 && !pc::bios_key_waiting(m, &word)) {
        *x = at_x;
        *y = at_y;
        return 0;
    }
    return input_internal::take_polled_input(m, buttons, at_x, at_y, word, x, y);
}
// How many of the next poll_input calls are sure to find nothing: no key
// is buffered, no button down, and the host lets their polls pass in memory
// (Host::polls_to_skip), so nothing can arrive before they are done.
inline uint32_t quiet_input_polls() {
    const pc::Machine& m = pc::machine();
    const pc::Keyboard& k = m.keyboard;
    if (k.head != k.tail || (mouse_present && m.mouse.buttons != 0)) return 0;
    return mouse_present ? m.host.polls_to_skip / 2 : m.host.polls_to_skip;
}
// Passes n of them at once, as n calls of poll_input would (n at most
// quiet_input_polls()).
inline void pass_quiet_input_polls(uint32_t n) {
    pc::Machine& m = pc::machine();
    if (mouse_present) {
        m.host.polls_to_skip -= 2 * n;
        m.mouse.button_reads += n;
    } else {
        m.host.polls_to_skip -= n;
    }
}
// Discards buffered keys, then waits until no mouse button is down.
void flush_input();
// Polls until no button is down or ms milliseconds have passed.
void wait_buttons_released(uint16_t ms);
// Sounds the speaker at frequency_hz for duration_ms (0 Hz only waits).
void beep(uint16_t duration_ms, uint16_t frequency_hz);
// Lets ms milliseconds pass.
void delay_ms(uint16_t ms);
// The next buffered key without removing it, or 0.
KeyCode peek_key();
