// Keyboard words and button masks to KeyCodes.

#include "console/key_translation.h"

#include "pc/keyboard.h"

#include <array>

namespace {

constexpr uint8_t SHIFT_STATE_BITS = 0x0F;  // right Shift, left Shift, Ctrl, Alt
constexpr uint8_t GREY_KEY_CHARACTER = 0xE0;
constexpr int BUTTON_SHIFT = 12;

// Indexed by the low four shift-state bits.
constexpr std::array<KeyCode, SHIFT_STATE_BITS + 1> MODIFIER_TABLE = [] {
    std::array<KeyCode, SHIFT_STATE_BITS + 1> table{};
    for (unsigned state = 0; state < table.size(); ++state) {
        KeyCode bits = 0;
        if (state & (pc::SHIFT_RIGHT | pc::SHIFT_LEFT)) bits |= KC_SHIFT;
        if (state & pc::SHIFT_CTRL) bits |= KC_CTRL;
        if (state & pc::SHIFT_ALT) bits |= KC_ALT;
        // With no modifier held the entry is KC_PLAIN, not 0; either Shift key alone gives the
        // same KC_SHIFT.
        table[state] = bits != 0 ? bits : KC_PLAIN;
    }
    return table;
}();
static_assert(MODIFIER_TABLE[0] == KC_PLAIN);
static_assert(MODIFIER_TABLE[pc::SHIFT_LEFT | pc::SHIFT_ALT] == (KC_SHIFT | KC_ALT));

}  // namespace

KeyCode modifier_bits(uint8_t shift_state) {
    // The mask keeps the index within 0 to 15, whatever the upper four bits hold.
    return MODIFIER_TABLE[shift_state & SHIFT_STATE_BITS];
}

// A character is returned alone, without modifier bits; otherwise the scan code is combined with
// them. 0xE0 counts as a character only when the scan code is 0: 0x00E0 returns 0xE0, while 0x48E0
// returns scan code 0x48 with the modifiers.
KeyCode key_code_from_word(uint16_t word, uint8_t shift_state) {
    const uint8_t character = static_cast<uint8_t>(word & 0xFF);
    const uint8_t scan_code = static_cast<uint8_t>(word >> 8);
    const bool grey_key = character == GREY_KEY_CHARACTER && scan_code != 0;
    if (character != 0 && !grey_key) return character;
    return static_cast<KeyCode>(scan_code | modifier_bits(shift_state));
}

// The shift puts the buttons above the scan code's eight bits: a mask of 3 becomes 0x3000.
KeyCode key_code_from_buttons(uint16_t button_mask, uint8_t shift_state) {
    return static_cast<KeyCode>((button_mask << BUTTON_SHIFT) | modifier_bits(shift_state));
}
