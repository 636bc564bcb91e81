/*
 * Turns a browser key press into a BIOS key word, scan code in the high byte and character in the
 * low. A fixed table gives the key's scan code and grey flag from its position name. The word then
 * joins that scan code with the character the user's layout typed, or, with Ctrl or Alt held or
 * nothing typed, comes from bios_key_word by position alone. No state is kept between calls.
 */
#include "frontend/web/web_keys.h"

#include "pc/codepage437.h"
#include "pc/key_table.h"
#include "pc/keyboard.h"



namespace {

using namespace pc;

struct CodeKey {
    std::string_view code;
    WebKey key;
};

constexpr WebKey key(uint8_t scan) { return WebKey{scan, false}; }
constexpr WebKey grey(uint8_t scan) { return WebKey{scan, true}; }

// KeyboardEvent.code to PC key, in the order of the PC's scan codes.
constexpr CodeKey CODE_KEYS[] = {
    {"Escape", key(SCAN_ESC)}, {"Digit1", key(SCAN_1)}, {"Digit2", key(SCAN_2)},
    {"Digit3", key(SCAN_3)}, {"Digit4", key(SCAN_4)}, {"Digit5", key(SCAN_5)},
    {"Digit6", key(SCAN_6)}, {"Digit7", key(SCAN_7)}, {"Digit8", key(SCAN_8)},
    {"Digit9", key(SCAN_9)}, {"Digit0", key(SCAN_0)}, {"Minus", key(SCAN_MINUS)},
    {"Equal", key(SCAN_EQUALS)}, {"Backspace", key(SCAN_BACKSPACE)}, {"Tab", key(SCAN_TAB)},
    // 0x10
    {"KeyQ", key(SCAN_Q)}, {"KeyW", key(SCAN_W)}, {"KeyE", key(SCAN_E)}, {"KeyR", key(SCAN_R)},
    {"KeyT", key(SCAN_T)}, {"KeyY", key(SCAN_Y)}, {"KeyU", key(SCAN_U)}, {"KeyI", key(SCAN_I)},
    {"KeyO", key(SCAN_O)}, {"KeyP", key(SCAN_P)}, {"BracketLeft", key(SCAN_LEFT_BRACKET)},
    {"BracketRight", key(SCAN_RIGHT_BRACKET)}, {"Enter", key(SCAN_ENTER)},
    // 0x1E
    {"KeyA", key(SCAN_A)}, {"KeyS", key(SCAN_S)}, {"KeyD", key(SCAN_D)}, {"KeyF", key(SCAN_F)},
    {"KeyG", key(SCAN_G)}, {"KeyH", key(SCAN_H)}, {"KeyJ", key(SCAN_J)}, {"KeyK", key(SCAN_K)},
    {"KeyL", key(SCAN_L)}, {"Semicolon", key(SCAN_SEMICOLON)}, {"Quote", key(SCAN_APOSTROPHE)},
    {"Backquote", key(SCAN_BACKQUOTE)}, {"Backslash", key(SCAN_BACKSLASH)},
    // 0x2C
    {"KeyZ", key(SCAN_Z)}, {"KeyX", key(SCAN_X)}, {"KeyC", key(SCAN_C)}, {"KeyV", key(SCAN_V)},
    {"KeyB", key(SCAN_B)}, {"KeyN", key(SCAN_N)}, {"KeyM", key(SCAN_M)}, {"Comma", key(SCAN_COMMA)},
    {"Period", key(SCAN_PERIOD)}, {"Slash", key(SCAN_SLASH)},
    {"NumpadMultiply", key(SCAN_KP_MULTIPLY)}, {"Space", key(SCAN_SPACE)},
    // 0x3B
    {"F1", key(SCAN_F1)}, {"F2", key(SCAN_F2)}, {"F3", key(SCAN_F3)}, {"F4", key(SCAN_F4)},
    {"F5", key(SCAN_F5)}, {"F6", key(SCAN_F6)}, {"F7", key(SCAN_F7)}, {"F8", key(SCAN_F8)},
    {"F9", key(SCAN_F9)}, {"F10", key(SCAN_F10)},
    // 0x47: the keypad, which types its digits with Num Lock (the event's key says so)
    {"Numpad7", key(SCAN_HOME)}, {"Numpad8", key(SCAN_UP)}, {"Numpad9", key(SCAN_PGUP)},
    {"NumpadSubtract", key(SCAN_KP_MINUS)}, {"Numpad4", key(SCAN_LEFT)},
    {"Numpad5", key(SCAN_KP_5)}, {"Numpad6", key(SCAN_RIGHT)}, {"NumpadAdd", key(SCAN_KP_PLUS)},
    {"Numpad1", key(SCAN_END)}, {"Numpad2", key(SCAN_DOWN)}, {"Numpad3", key(SCAN_PGDN)},
    {"Numpad0", key(SCAN_INS)}, {"NumpadDecimal", key(SCAN_DEL)},
    {"IntlBackslash", key(SCAN_EXTRA_BACKSLASH)}, {"F11", key(SCAN_F11)}, {"F12", key(SCAN_F12)},
    // the grey keys
    {"Home", grey(SCAN_HOME)}, {"ArrowUp", grey(SCAN_UP)}, {"PageUp", grey(SCAN_PGUP)},
    {"ArrowLeft", grey(SCAN_LEFT)}, {"ArrowRight", grey(SCAN_RIGHT)}, {"End", grey(SCAN_END)},
    {"ArrowDown", grey(SCAN_DOWN)}, {"PageDown", grey(SCAN_PGDN)}, {"Insert", grey(SCAN_INS)},
    {"Delete", grey(SCAN_DEL)}, {"NumpadEnter", grey(SCAN_ENTER)}, {"NumpadDivide", grey(SCAN_SLASH)},
    {"IntlRo", key(SCAN_SLASH)}, {"IntlYen", key(SCAN_BACKSLASH)},
};

bool printable_ascii(char32_t ch) { return ch >= 0x20 && ch < 0x7F; }

uint8_t char_of(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }

// The key that types an ASCII character on a US keyboard, for a key the
// table does not know.
uint8_t scan_for_ascii(char32_t ch) {
    // Tries each scan code plain, then with left Shift, and the first match wins, so a character
    // found on two keys gets the lower code.
    for (int scan = 1; scan <= SCAN_F12; ++scan) {
        const auto s = static_cast<uint8_t>(scan);
        if (char_of(bios_key_word(s, 0, false)) == ch || char_of(bios_key_word(s, SHIFT_LEFT, false)) == ch)
            return s;
    }
    // The caller then builds a word with scan code 0, and the character still gets through.
    return 0;
}

}  // namespace

WebKey web_key_for_code(std::string_view code) {
    // A linear search with exact, case-sensitive names; an unlisted one yields the default WebKey,
    // whose scan 0 web_key_word tests for.
    for (const CodeKey& entry : CODE_KEYS) {
        if (entry.code == code) return entry.key;
    }
    return {};
}

uint16_t web_key_word(std::string_view code, char32_t typed, uint8_t shift_state) {
    const WebKey k = web_key_for_code(code);
    // The lock bits of the shift byte are dropped here; a lock's effect on a character already
    // shows in typed.
    const uint8_t held = shift_state & (SHIFT_RIGHT | SHIFT_LEFT | SHIFT_CTRL | SHIFT_ALT);
    const bool commands = (held & (SHIFT_CTRL | SHIFT_ALT)) != 0;
    if (typed != 0 && !commands) {
        if (printable_ascii(typed)) {
            // The layout decides the character and the position the scan code: KeyQ typing 'a' on
            // a French layout gives 0x1061. An unlisted code typing 'a' borrows the US key's scan
            // code, giving 0x1E61.
            const uint8_t scan = k.scan != 0 ? k.scan : scan_for_ascii(typed);
            return static_cast<uint16_t>(scan << 8 | static_cast<uint8_t>(typed));
        }
        // Control codes stand for graphic symbols in code page 437; typed, they
        // would arrive as Ctrl keys. Only the upper half is taken.
        const int cp437 = unicode_to_cp437(typed);
        // For instance é becomes 0x0082. A character outside this range buffers nothing, even when
        // the key itself is in the table.
        if (cp437 >= 0x80 && cp437 <= 0xFF) return static_cast<uint16_t>(cp437);
        return 0;
    }
    if (k.scan == 0) return 0;
    // typed plays no part here, so Ctrl and Alt combinations follow the key's position. The grey
    // flag must go along, since the grey Up and the keypad's 8 share one scan code.
    return bios_key_word(k.scan, held, k.grey);
}
