// A front end for the console tests: a virtual clock that every poll advances
// by 1 ms and every delay by its length, and a queue of input events, each
// delivered when the program waits and its time (after the previous
// delivery) has come. It also notes what the user saw at each wait.
//
//   FakeFrontEnd fe; install_fake_front_end(fe);
//   fe.events = {key_press(KEY_RIGHT), key_press('7'), key_press(KEY_ENTER)};
//   edit_line(...);
#pragma once

#include "console/keycodes.h"
#include "pc/machine.h"

#include <cstdint>
#include <deque>
#include <vector>

enum class EventKind : uint8_t { KEY, PRESS, RELEASE, MOVE };

struct InputEvent {
    EventKind kind = EventKind::KEY;
    uint16_t key_word = 0;     // KEY: the BIOS word
    uint8_t shift_state = 0;   // KEY: held while it is read
    uint16_t button = 0;       // PRESS, RELEASE: pc::BUTTON_*
    int16_t x = 0;             // MOVE: virtual-screen position
    int16_t y = 0;
    uint32_t after_ms = 50;    // after the previous delivery
};

// A key as a PC would buffer it for the KeyCode: characters as themselves,
// extended keys as their scan code with the shift state of their modifiers.
InputEvent key_press(KeyCode code, uint32_t after_ms = 50);
// A raw BIOS word with a shift state.
InputEvent key_word(uint16_t word, uint8_t shift_state, uint32_t after_ms = 50);
InputEvent button_down(uint16_t button, uint32_t after_ms);
InputEvent button_up(uint16_t button, uint32_t after_ms);
InputEvent move_pointer(int16_t x, int16_t y, uint32_t after_ms = 0);
// Move onto a text cell of the 80 x 25 screen, press and release the left button.
std::vector<InputEvent> click_cell(int16_t row, int16_t col);
// Characters typed one after another.
std::vector<InputEvent> typed(const char* text);

struct WaitView {
    uint8_t cursor_row = 0;  // 0-based, as the adapter holds it
    uint8_t cursor_col = 0;
    uint8_t cursor_start = 0;
    uint8_t cursor_end = 0;
    bool cursor_visible = false;
    bool pointer_visible = false;
};

struct FakeFrontEnd {
    uint32_t now_ms = 0;
    uint32_t time_of_day_start_cs = 0;
    std::deque<InputEvent> events;
    uint32_t last_delivery_ms = 0;
    int polls = 0;
    int waits = 0;
    int idle_waits = 0;                     // waits in a row with nothing left to deliver
    std::vector<uint32_t> speaker_divisors; // every speaker change, 0 = off
    std::vector<WaitView> views;            // one per wait that delivered an event
};

inline constexpr uint32_t CENTISECONDS_PER_DAY = 8640000;

// Fills pc::machine().host with hooks over fe.
void install_fake_front_end(FakeFrontEnd& fe);
void append(FakeFrontEnd& fe, const std::vector<InputEvent>& events);
