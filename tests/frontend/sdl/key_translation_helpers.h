// Feeds key events through the window's key translation the way SDL sends
// them (a key-down, then the text it types, if any) and reads the BIOS words
// back as the console would turn them into KeyCodes.
#pragma once

#include "frontend/sdl/key_input.h"
#include "frontend/sdl/key_map.h"

#include <cstdint>
#include <string>
#include <vector>

// The console's rule: the character byte alone when non-zero and not the grey
// pair (0xE0 with a scan code), else the scan code plus the modifier bits of
// the low four shift-state bits.
inline uint16_t console_key_code(uint16_t word, uint8_t shift_state) {
    const uint8_t character = word & 0xFF;
    const uint8_t scan = word >> 8;
    if (character != 0 && !(character == 0xE0 && scan != 0)) return character;
    uint16_t code = scan;
    if ((shift_state & 0x0F) == 0) return code | 0x0100;
    if (shift_state & 0x03) code |= 0x0200;
    if (shift_state & 0x04) code |= 0x0400;
    if (shift_state & 0x08) code |= 0x0800;
    return code;
}

// One key press as SDL delivers it, ending the event batch.
inline std::vector<uint16_t> press(int scancode, uint16_t mod, const std::string& text = "") {
    KeyInput in;
    std::vector<uint16_t> words;
    key_input_down(in, scancode, mod, words);
    if (!text.empty()) key_input_text(in, text, words);
    key_input_flush(in, words);
    return words;
}
