// A browser key event as the BIOS word a PC keyboard would buffer. The
// event's `code` names the key's position (as a PC scan code does); its `key`,
// when it is one character, says what the user's layout types there.
//
//   web_key_word("KeyA", U'a', 0);                  // 0x1E61
//   web_key_word("KeyP", U'p', pc::SHIFT_CTRL);     // 0x1910, Ctrl+P
//   web_key_word("ArrowUp", 0, 0);                  // 0x48E0, the grey Up
#pragma once

#include <cstdint>
#include <string_view>

struct WebKey {
    uint8_t scan = 0;   // PC scan code; 0: a key the PC keyboard does not report
    bool grey = false;  // cursor block, grey Enter and grey /
};

// The PC key at a KeyboardEvent.code; scan 0 for modifiers, locks and keys a
// PC keyboard has not.
WebKey web_key_for_code(std::string_view code);

// The word for a key press: typed is the character of a one-character
// KeyboardEvent.key (0 otherwise), shift_state the pc::SHIFT_* bits held.
// A typed character keeps the key's scan code unless Ctrl or Alt is held;
// characters beyond ASCII become their code page 437 code with scan code 0.
// 0 when the press buffers nothing.
uint16_t web_key_word(std::string_view code, char32_t typed, uint8_t shift_state);
