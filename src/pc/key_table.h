// The words a PC keyboard puts into the BIOS buffer: one row per scan code
// with the plain, Shift, Ctrl and Alt variants. The grey cursor-block keys
// share their scan codes with the keypad but carry 0xE0 as character byte.
//
//   uint16_t w = bios_key_word(SCAN_A, SHIFT_LEFT, false);   // 0x1E41
//   uint16_t up = bios_key_word(SCAN_UP, 0, true);           // 0x48E0
#pragma once

#include <cstdint>

namespace pc {

enum ScanCode : uint8_t {
    SCAN_ESC = 0x01, SCAN_1 = 0x02, SCAN_2, SCAN_3, SCAN_4, SCAN_5, SCAN_6, SCAN_7, SCAN_8,
    SCAN_9, SCAN_0, SCAN_MINUS, SCAN_EQUALS, SCAN_BACKSPACE, SCAN_TAB,
    SCAN_Q = 0x10, SCAN_W, SCAN_E, SCAN_R, SCAN_T, SCAN_Y, SCAN_U, SCAN_I, SCAN_O, SCAN_P,
    SCAN_LEFT_BRACKET, SCAN_RIGHT_BRACKET, SCAN_ENTER, SCAN_CTRL,
    SCAN_A = 0x1E, SCAN_S, SCAN_D, SCAN_F, SCAN_G, SCAN_H, SCAN_J, SCAN_K, SCAN_L,
    SCAN_SEMICOLON, SCAN_APOSTROPHE, SCAN_BACKQUOTE, SCAN_LEFT_SHIFT, SCAN_BACKSLASH,
    SCAN_Z = 0x2C, SCAN_X, SCAN_C, SCAN_V, SCAN_B, SCAN_N, SCAN_M, SCAN_COMMA, SCAN_PERIOD,
    SCAN_SLASH, SCAN_RIGHT_SHIFT, SCAN_KP_MULTIPLY, SCAN_ALT, SCAN_SPACE, SCAN_CAPS_LOCK,
    SCAN_F1 = 0x3B, SCAN_F2, SCAN_F3, SCAN_F4, SCAN_F5, SCAN_F6, SCAN_F7, SCAN_F8, SCAN_F9,
    SCAN_F10, SCAN_NUM_LOCK, SCAN_SCROLL_LOCK,
    SCAN_HOME = 0x47, SCAN_UP, SCAN_PGUP, SCAN_KP_MINUS, SCAN_LEFT, SCAN_KP_5, SCAN_RIGHT,
    SCAN_KP_PLUS, SCAN_END, SCAN_DOWN, SCAN_PGDN, SCAN_INS, SCAN_DEL,
    SCAN_EXTRA_BACKSLASH = 0x56,  // the 102-key PC's extra key beside left Shift
    SCAN_F11 = 0x57, SCAN_F12 = 0x58,
};

// The BIOS word for a key with the given shift state (SHIFT_* bits of
// keyboard.h); grey selects the cursor-block variant of the keypad keys (and
// the grey Enter and /). 0 when the combination puts nothing in the buffer.
uint16_t bios_key_word(uint8_t scan_code, uint8_t shift_state, bool grey);

// Ctrl+Break (Ctrl with SCAN_SCROLL_LOCK) puts this word into the buffer; a
// front end pushes it itself, as bios_key_word's 0 means "nothing".
inline constexpr uint16_t CTRL_BREAK_WORD = 0x0000;

}  // namespace pc
