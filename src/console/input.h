// Key and mouse wait, input flush, beep and delay: every read of the user in
// both programs goes through wait_for_input.
//
//   KeyCode k = wait_for_input(INPUT_FLUSH_WAIT, &x, &y);   // after a message
//   if (wait_for_input(INPUT_POLL, &x, &y) != 0) return;     // plot interruption
#pragma once

#include "console/keycodes.h"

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
