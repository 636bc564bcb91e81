// wait_for_input and the loops around it: the keyboard and the mouse buttons
// are polled through the machine's BIOS and driver services; every loop that
// waits on the user tells the machine so each time round.

#include "console/input.h"

#include "console/key_translation.h"
#include "pc/machine.h"

int16_t mouse_present = 0;
int16_t enhanced_keyboard = 0;

namespace {

// Debounce windows: a button already down at the call, and one pressed
// during the wait. A second button within the window joins the first.
constexpr uint16_t FIRST_LOOK_WINDOW_MS = 40;
constexpr uint16_t WAIT_LOOP_WINDOW_MS = 100;
constexpr uint16_t MS_PER_CENTISECOND = 10;

// The BIOS stores a word of 0 for Ctrl+Break. It is neither a key nor a
// click, so it is read and dropped here.
// Returns true with the next non-zero waiting word in *word (left buffered).
bool next_key_word(pc::Machine& m, uint16_t* word) {
    while (pc::bios_key_waiting(m, word)) {
        if (*word != 0) return true;
        pc::bios_read_key(m);
    }
    return false;
}

void discard_keys(pc::Machine& m) {
    uint16_t word = 0;
    while (pc::bios_key_waiting(m, &word)) pc::bios_read_key(m);
}

void wait_until_buttons_up(pc::Machine& m) {
    int16_t x = 0, y = 0;
    while (pc::mouse_state(m, &x, &y) != 0) pc::note_waiting(m);
}

struct ButtonRead {
    uint16_t mask = 0;
    int16_t x = 0;
    int16_t y = 0;
};

// Polls until no button is down or ms milliseconds have passed.
// Returns every button seen down meanwhile.
uint16_t buttons_held_within(uint16_t ms) {
    if (ms == 0 || !mouse_present) return 0;
    pc::Machine& m = pc::machine();
    // Across midnight the time of day restarts at 0 and never passes the
    // deadline: the wait then lasts until the buttons are up.
    const uint32_t deadline_cs = pc::clock_time_of_day_cs(m) + ms / MS_PER_CENTISECOND;
    uint16_t seen = 0;
    int16_t x = 0, y = 0;
    for (;;) {
        if (pc::clock_time_of_day_cs(m) > deadline_cs) return seen;
        const uint16_t mask = pc::mouse_state(m, &x, &y);
        if (mask == 0) return seen;
        seen |= mask;
        pc::note_waiting(m);
    }
}

// A button was seen down: let a second one join within window_ms, then take
// the buttons seen then together with the first ones, at the newer position.
// A second button pressed and let go with the first inside the window joins
// too, so a quick click of both buttons is not taken for the first alone.
ButtonRead debounce_buttons(pc::Machine& m, ButtonRead first, uint16_t window_ms) {
    const uint16_t held = buttons_held_within(window_ms);
    ButtonRead later;
    later.mask = pc::mouse_state(m, &later.x, &later.y);
    later.mask |= static_cast<uint16_t>(first.mask | held);
    return later;
}

KeyCode report(KeyCode code, const ButtonRead& buttons, int16_t* x, int16_t* y) {
    *x = buttons.x;
    *y = buttons.y;
    return code;
}

// The rest of wait_for_input once its first look found input or the mode
// waits: the wait, then the key or buttons taken.
KeyCode wait_and_take(pc::Machine& m, ButtonRead buttons, uint16_t key_word, int16_t* x, int16_t* y) {
    while (buttons.mask == 0) {
        if (next_key_word(m, &key_word)) break;
        if (mouse_present) {
            ButtonRead now;
            now.mask = pc::mouse_state(m, &now.x, &now.y);
            if (now.mask != 0) {
                buttons = debounce_buttons(m, now, WAIT_LOOP_WINDOW_MS);
                key_word = 0;
                break;
            }
        }
        pc::note_waiting(m);
    }

    const uint8_t shift_state = pc::bios_shift_state(m);
    if (key_word != 0) {
        return report(key_code_from_word(pc::bios_read_key(m), shift_state), buttons, x, y);
    }
    return report(key_code_from_buttons(buttons.mask, shift_state), buttons, x, y);
}

}  // namespace

KeyCode input_internal::take_polled_input(pc::Machine& m, uint16_t buttons, int16_t at_x, int16_t at_y,
                                          uint16_t word, int16_t* x, int16_t* y) {
    const ButtonRead read{buttons, at_x, at_y};
    if (read.mask != 0) return wait_and_take(m, debounce_buttons(m, read, FIRST_LOOK_WINDOW_MS), 0, x, y);
    // A key word waits; a 0 is dropped and the next one looked at.
    if (word == 0) {
        pc::bios_read_key(m);
        if (!next_key_word(m, &word)) return report(0, read, x, y);
    }
    return wait_and_take(m, read, word, x, y);
}

KeyCode wait_for_input(int16_t mode, int16_t* x, int16_t* y) {
    if (mode == INPUT_POLL) return poll_input(x, y);
    pc::Machine& m = pc::machine();
    if (mode == INPUT_FLUSH_WAIT) flush_input();

    ButtonRead buttons;
    if (mouse_present) {
        buttons.mask = pc::mouse_state(m, &buttons.x, &buttons.y);
        if (buttons.mask != 0) buttons = debounce_buttons(m, buttons, FIRST_LOOK_WINDOW_MS);
    }
    return wait_and_take(m, buttons, 0, x, y);
}

void flush_input() {
    pc::Machine& m = pc::machine();
    discard_keys(m);
    if (mouse_present) wait_until_buttons_up(m);
}

void wait_buttons_released(uint16_t ms) {
    buttons_held_within(ms);
}

KeyCode peek_key() {
    pc::Machine& m = pc::machine();
    uint16_t word = 0;
    if (!next_key_word(m, &word)) return 0;
    return key_code_from_word(word, pc::bios_shift_state(m));
}
