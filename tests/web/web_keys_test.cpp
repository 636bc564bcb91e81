// The page's key events as BIOS words: the event's code gives the key, its
// one-character key the layout's character, Ctrl and Alt the key's own word.
#include "frontend/web/web_keys.h"

#include "pc/keyboard.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* code;
    char32_t typed;
    uint8_t shift_state;
    uint16_t word;
};

constexpr KeyCase KEY_CASES[] = {
    {"KeyA", U'a', 0, 0x1E61},
    {"KeyA", U'A', pc::SHIFT_LEFT, 0x1E41},
    {"Digit6", U'^', pc::SHIFT_LEFT, 0x075E},            // the US layout's caret
    {"KeyQ", U'a', 0, 0x1061},                            // a French layout: the key's scan, the typed character
    {"KeyP", U'p', pc::SHIFT_CTRL, 0x1910},               // Ctrl+P, the character ignored
    {"KeyQ", U'q', pc::SHIFT_ALT, 0x1000},                // Alt+Q
    {"Enter", 0, 0, 0x1C0D},
    {"Enter", 0, pc::SHIFT_CTRL, 0x1C0A},                 // Ctrl+Enter zooms out
    {"NumpadEnter", 0, 0, 0xE00D},
    {"Space", U' ', 0, 0x3920},
    {"Escape", 0, 0, 0x011B},
    {"Tab", 0, pc::SHIFT_LEFT, 0x0F00},
    {"ArrowUp", 0, 0, 0x48E0},                            // grey
    {"Numpad8", 0, 0, 0x4800},                            // keypad without Num Lock
    {"Numpad8", U'8', 0, 0x4838},                         // with Num Lock
    {"F1", 0, 0, 0x3B00},
    {"F10", 0, 0, 0x4400},
    {"Backslash", U'\\', 0, 0x2B5C},
    {"IntlBackslash", U'<', pc::SHIFT_LEFT, 0x563C},
    {"", U'%', 0, 0x0625},                                // no code: the US key for the character
    {"KeyE", U'\u00E9', 0, 0x0082},                       // beyond ASCII: code page 437, scan 0
    {"KeyE", U'\u20AC', 0, 0},                            // no code page 437 code
    {"ShiftLeft", 0, pc::SHIFT_LEFT, 0},                  // modifiers buffer nothing
    {"ControlLeft", 0, pc::SHIFT_CTRL, 0},
    {"MetaLeft", 0, 0, 0},
};

TEST(WebKeys, EventsGiveTheWordsOfAPcKeyboard) {
    for (const KeyCase& c : KEY_CASES) {
        EXPECT_EQ(web_key_word(c.code, c.typed, c.shift_state), c.word)
            << c.code << " typed U+" << std::hex << static_cast<uint32_t>(c.typed);
    }
}

}  // namespace
