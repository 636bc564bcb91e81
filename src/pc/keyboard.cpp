// The BIOS keyboard buffer and the INT 16h services over it.
#include "pc/keyboard.h"

#include "pc/machine.h"

namespace pc {

namespace {

constexpr int RING_SIZE = KEYBOARD_BUFFER_WORDS + 1;  // one slot always free

int next_slot(int slot) { return (slot + 1) % RING_SIZE; }

}  // namespace

bool keyboard_push(Keyboard& k, uint16_t word) {
    if (next_slot(k.tail) == k.head) return false;
    k.ring[static_cast<size_t>(k.tail)] = word;
    k.tail = next_slot(k.tail);
    return true;
}

int keyboard_count(const Keyboard& k) { return (k.tail - k.head + RING_SIZE) % RING_SIZE; }

void keyboard_clear(Keyboard& k) { k.head = k.tail; }

uint16_t bios_read_key(Machine& m) {
    while (!bios_key_waiting(m, nullptr)) note_waiting(m);
    Keyboard& k = m.keyboard;
    const uint16_t word = k.ring[static_cast<size_t>(k.head)];
    k.head = next_slot(k.head);
    return word;
}

uint8_t bios_shift_state(Machine& m) { return m.keyboard.shift_state; }

}  // namespace pc
