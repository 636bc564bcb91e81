// KeyCode: the 16-bit code of one key or mouse event, the vocabulary of all
// key handling in both programs.
//  - an ordinary character is its code alone, 1..255, whatever modifier is held;
//  - an extended key is its scan code plus modifier bits;
//  - a mouse press is its button bits plus modifier bits;
//  - 0 is "nothing happened" (poll mode only).
#pragma once

#include <cstdint>

using KeyCode = uint16_t;

inline constexpr KeyCode KC_PLAIN = 0x0100;
inline constexpr KeyCode KC_SHIFT = 0x0200;
inline constexpr KeyCode KC_CTRL = 0x0400;
inline constexpr KeyCode KC_ALT = 0x0800;
inline constexpr KeyCode KC_LEFT_BUTTON = 0x1000;
inline constexpr KeyCode KC_RIGHT_BUTTON = 0x2000;
inline constexpr KeyCode KC_MIDDLE_BUTTON = 0x4000;

inline constexpr KeyCode KEY_BACKSPACE = 8;
inline constexpr KeyCode KEY_TAB = 9;
inline constexpr KeyCode KEY_CTRL_ENTER = 10;
inline constexpr KeyCode KEY_ENTER = 13;
inline constexpr KeyCode KEY_ESC = 27;
inline constexpr KeyCode KEY_SPACE = 32;
inline constexpr KeyCode KEY_F1 = 0x13B;
inline constexpr KeyCode KEY_F2 = 0x13C;
inline constexpr KeyCode KEY_F3 = 0x13D;
inline constexpr KeyCode KEY_F4 = 0x13E;
inline constexpr KeyCode KEY_F5 = 0x13F;
inline constexpr KeyCode KEY_F6 = 0x140;
inline constexpr KeyCode KEY_F7 = 0x141;
inline constexpr KeyCode KEY_F8 = 0x142;
inline constexpr KeyCode KEY_F9 = 0x143;
inline constexpr KeyCode KEY_F10 = 0x144;
inline constexpr KeyCode KEY_HOME = 0x147;
inline constexpr KeyCode KEY_UP = 0x148;
inline constexpr KeyCode KEY_PGUP = 0x149;
inline constexpr KeyCode KEY_LEFT = 0x14B;
inline constexpr KeyCode KEY_RIGHT = 0x14D;
inline constexpr KeyCode KEY_END = 0x14F;
inline constexpr KeyCode KEY_DOWN = 0x150;
inline constexpr KeyCode KEY_PGDN = 0x151;
inline constexpr KeyCode KEY_INS = 0x152;
inline constexpr KeyCode KEY_DEL = 0x153;
inline constexpr KeyCode KEY_SHIFT_TAB = 0x20F;
inline constexpr KeyCode KEY_SHIFT_UP = 0x248;
inline constexpr KeyCode KEY_SHIFT_LEFT = 0x24B;
inline constexpr KeyCode KEY_SHIFT_RIGHT = 0x24D;
inline constexpr KeyCode KEY_SHIFT_DOWN = 0x250;
inline constexpr KeyCode KEY_CTRL_LEFT = 0x473;
inline constexpr KeyCode KEY_CTRL_RIGHT = 0x474;
inline constexpr KeyCode CLICK_LEFT = 0x1100;
inline constexpr KeyCode CLICK_RIGHT = 0x2100;
inline constexpr KeyCode CLICK_BOTH = 0x3100;
inline constexpr KeyCode CLICK_BOTH_CTRL = 0x3400;

// Ctrl+letter characters used as commands.
inline constexpr KeyCode KEY_CTRL_P = 0x10;
inline constexpr KeyCode KEY_CTRL_Q = 0x11;
inline constexpr KeyCode KEY_CTRL_R = 0x12;
inline constexpr KeyCode KEY_CTRL_S = 0x13;
inline constexpr KeyCode KEY_CTRL_V = 0x16;
