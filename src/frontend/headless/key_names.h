// The key names of headless scripts and the keys that type a character,
// as the BIOS words and shift states a PC keyboard would give.
//
//   KeyPress k;
//   if (key_press_from_name("Ctrl+Left", &k)) ...   // k.word 0x73E0, k.shift_state SHIFT_CTRL
//   if (key_press_from_char(U'A', &k)) ...          // k.word 0x1E41, with Shift
#pragma once

#include <cstdint>
#include <string_view>

struct KeyPress {
    uint16_t word = 0;         // 0: the combination buffers nothing
    uint8_t shift_state = 0;   // pc::SHIFT_* bits held while it is read
};

// A character as typed: the key that gives it, with Shift when the
// character needs it; other characters by their code page 437 code with
// scan code 0. False when the character has no code page 437 code.
bool key_press_from_char(char32_t ch, KeyPress* out);

// A `key` name: "Enter", "F1", "PgDn", "a", "ü", each optionally prefixed with
// "Shift+", "Ctrl+", "Alt+" (any order, any case). The cursor-block names give
// the grey keys. False when the name is not one of these.
bool key_press_from_name(std::string_view name, KeyPress* out);

