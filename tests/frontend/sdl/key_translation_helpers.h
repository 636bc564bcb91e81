// Feeds key events through the window's key translation the way SDL sends
// them (a key-down, then the text it types, if any) and reads the BIOS words
// back, for the console's key_code_from_word to turn into KeyCodes.
#pragma once

#include "console/key_translation.h"
#include "frontend/sdl/key_input.h"
#include "frontend/sdl/key_map.h"

#include <cstdint>
#include <string>
#include <vector>

// One key press as SDL delivers it, ending the event batch.
inline std::vector<uint16_t> press(int scancode, uint16_t mod, const std::string& text = "") {
    KeyInput in;
    std::vector<uint16_t> words;
    key_input_down(in, scancode, mod, words);
    if (!text.empty()) key_input_text(in, text, words);
    key_input_flush(in, words);
    return words;
}
