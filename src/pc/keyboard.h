// The BIOS keyboard: a buffer of 16-bit words (scan code high, character low)
// and the shift-state byte. A front end puts words in with keyboard_push and
// sets the shift state; the program reads them through the BIOS services.
//
//   keyboard_push(m.keyboard, 0x1C0D);          // Enter
//   uint16_t word; if (bios_key_waiting(m, &word)) word = bios_read_key(m);
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct Machine;

// Shift-state bits, as the BIOS reports them.
inline constexpr uint8_t SHIFT_RIGHT = 0x01;
inline constexpr uint8_t SHIFT_LEFT = 0x02;
inline constexpr uint8_t SHIFT_CTRL = 0x04;
inline constexpr uint8_t SHIFT_ALT = 0x08;

// A PC's type-ahead buffer holds 15 words.
inline constexpr int KEYBOARD_BUFFER_WORDS = 15;

struct Keyboard {
    std::array<uint16_t, KEYBOARD_BUFFER_WORDS + 1> ring{};
    int head = 0;  // next word to read
    int tail = 0;  // next free slot
    uint8_t shift_state = 0;
};

// Adds a word; false when the buffer is full (the word is lost, as on a PC).
bool keyboard_push(Keyboard& k, uint16_t word);
int keyboard_count(const Keyboard& k);
void keyboard_clear(Keyboard& k);

// INT 16h function 01h, bios_key_waiting, polls the host: it is inline in
// machine.h.
// INT 16h function 00h: removes and returns the next word, waiting for one if
// the buffer is empty.
uint16_t bios_read_key(Machine& m);
// INT 16h function 02h: the shift-state byte.
uint8_t bios_shift_state(Machine& m);

}  // namespace pc
