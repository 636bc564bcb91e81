// Which PC key an SDL scancode stands for, and the BIOS shift-state byte for
// SDL's modifier state. Physical positions: the scancode of a key names where
// it sits, as a PC scan code does, so the table holds no layout.
//
//   PcKey k = pc_key_for_scancode(SDL_SCANCODE_UP);       // {SCAN_UP, grey}
//   uint8_t shift = bios_shift_state_from_sdl(KMOD_LSHIFT); // SHIFT_LEFT
//   uint16_t word = key_word(k, KMOD_LSHIFT);               // 0x48E0
#pragma once

#include <cstdint>

struct PcKey {
    uint8_t scan = 0;           // PC scan code; 0: the key puts nothing in the buffer
    bool grey = false;          // cursor block, grey Enter and grey /
    uint8_t numlock_char = 0;   // keypad keys: the character they give with Num Lock
};

// The PC key at an SDL scancode's position; scan 0 for keys a PC keyboard
// does not report (modifiers, locks, Print Screen, keys it has not).
PcKey pc_key_for_scancode(int sdl_scancode);

// The BIOS shift-state byte (bits 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt,
// 5 Num Lock, 6 Caps Lock) for an SDL modifier mask.
uint8_t bios_shift_state_from_sdl(uint16_t sdl_mod);

// The BIOS word a key puts into the buffer with the given SDL modifiers: the
// keyboard table's word, keypad keys giving digits when Num Lock is on
// (inverted by Shift, as on a PC). 0 when the combination gives nothing.
uint16_t key_word(const PcKey& key, uint16_t sdl_mod);
