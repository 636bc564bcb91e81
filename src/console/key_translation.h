// How a BIOS keyboard word or a mouse button mask, with the shift state read
// beside it, becomes one KeyCode. Kept apart from the wait loop so that
// wait_for_input and peek_key translate alike.
//
//   KeyCode k = key_code_from_word(pc::bios_read_key(m), pc::bios_shift_state(m));
//   KeyCode c = key_code_from_buttons(pc::BUTTON_LEFT, pc::SHIFT_CTRL);   // 0x1400
#pragma once

#include "console/keycodes.h"

#include <cstdint>

// The modifier bits for the low four bits of a shift-state byte: KC_PLAIN when
// none is held, else the OR of KC_SHIFT, KC_CTRL, KC_ALT.
KeyCode modifier_bits(uint8_t shift_state);
// A keyboard word: its character alone (no modifier bits) when that is
// non-zero and not the grey-key pair (0xE0, scan code); else scan code plus modifiers.
KeyCode key_code_from_word(uint16_t word, uint8_t shift_state);
// A mouse press: the driver's button mask shifted left by 12, plus modifiers.
KeyCode key_code_from_buttons(uint16_t button_mask, uint8_t shift_state);
