#include "frontend/sdl/key_input.h"

#include "frontend/sdl/key_map.h"
#include "pc/utf8.h"
#include "pc/codepage437.h"
#include "pc/key_table.h"
#include "pc/keyboard.h"

#include <SDL_keycode.h>

namespace {

bool printable_ascii(uint32_t ch) { return ch >= 0x20 && ch < 0x7F; }

uint8_t char_of(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }

// The scan code of the US key that types an ASCII character, or 0: for text
// that came without a key of its own (an input method, a paste).
uint8_t scan_for_ascii(char32_t ch) {
    for (int scan = 1; scan <= pc::SCAN_F12; ++scan) {
        const auto s = static_cast<uint8_t>(scan);
        if (char_of(pc::bios_key_word(s, 0, false)) == ch ||
            char_of(pc::bios_key_word(s, pc::SHIFT_LEFT, false)) == ch) {
            return s;
        }
    }
    return 0;
}


}  // namespace

void key_input_flush(KeyInput& in, std::vector<uint16_t>& words) {
    if (in.pending_word != 0) words.push_back(in.pending_word);
    in.pending_word = 0;
    in.drop_text = false;
}

void key_input_down(KeyInput& in, int sdl_scancode, uint16_t sdl_mod,
                    std::vector<uint16_t>& words) {
    key_input_flush(in, words);
    const PcKey key = pc_key_for_scancode(sdl_scancode);
    const uint16_t word = key_word(key, sdl_mod);
    if (word == 0) return;
    // Right Alt may be a layout's AltGr: its key waits for text like a plain one.
    const bool commands = (sdl_mod & (KMOD_CTRL | KMOD_LALT)) != 0;
    const uint16_t typed =
        (sdl_mod & KMOD_RALT) ? key_word(key, static_cast<uint16_t>(sdl_mod & ~KMOD_RALT))
                              : word;
    if (!commands && printable_ascii(char_of(typed))) {
        in.pending_word = word;
        return;
    }
    words.push_back(word);
    in.drop_text = true;
}

void key_input_text(KeyInput& in, std::string_view utf8, std::vector<uint16_t>& words) {
    if (in.drop_text) {
        in.drop_text = false;
        return;
    }
    const uint16_t key_word_held = in.pending_word;
    in.pending_word = 0;
    bool first = true;
    for (const char32_t ch : decode_utf8(utf8)) {
        const bool from_key = first && key_word_held != 0;
        first = false;
        if (printable_ascii(ch)) {
            const auto c = static_cast<uint8_t>(ch);
            if (from_key && char_of(key_word_held) == c) {
                words.push_back(key_word_held);
            } else {
                const uint8_t scan =
                    from_key ? static_cast<uint8_t>(key_word_held >> 8) : scan_for_ascii(ch);
                words.push_back(static_cast<uint16_t>(scan << 8 | c));
            }
            continue;
        }
        // Control codes 1..31 stand for graphic symbols in code page 437; typed,
        // they would arrive as Ctrl keys. Only the upper half is taken.
        const int code = unicode_to_cp437(ch);
        if (code >= 0x80 && code <= 0xFF) words.push_back(static_cast<uint16_t>(code));
    }
}
