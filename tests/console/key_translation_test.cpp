// The KeyCodes the programs name come out of their keys: the machine's key
// table gives the BIOS word, the console's key_code_from_word the code.
#include "console/key_translation.h"
#include "pc/key_table.h"
#include "pc/keyboard.h"

#include <gtest/gtest.h>

namespace {

// Left Shift stands for Shift in both tables; only the Shift+Right row passes pc::SHIFT_RIGHT, so
// that either Shift key is covered.
constexpr uint8_t SHIFT = pc::SHIFT_LEFT;
constexpr uint8_t CTRL = pc::SHIFT_CTRL;
constexpr uint8_t ALT = pc::SHIFT_ALT;

// One key press and the code expected for it; shift feeds both steps of the translation, so one
// value has to suit the two functions.
struct NamedKey {
    const char* name;
    uint8_t scan;
    uint8_t shift;
    // Tells apart two keys that share a scan code: Enter and Left appear with both values and must
    // give the same code either way.
    bool grey;
    KeyCode code;
};

// Keys that yield a character expect that character, with the modifier already absorbed: Shift+A
// is plain 'A' and Ctrl+A is 1. Keys without one expect a number carrying the modifier: Alt+A is
// 0x81E, which is 0x800 for Alt plus scan code 0x1E, and Shift+F1 is 0x254, which is 0x200 for
// Shift plus 0x54.
constexpr NamedKey NAMED_KEYS[] = {
    {"Backspace", pc::SCAN_BACKSPACE, 0, false, KEY_BACKSPACE},
    {"Tab", pc::SCAN_TAB, 0, false, KEY_TAB},
    {"Ctrl+Enter", pc::SCAN_ENTER, CTRL, false, KEY_CTRL_ENTER},
    {"Enter", pc::SCAN_ENTER, 0, false, KEY_ENTER},
    {"grey Enter", pc::SCAN_ENTER, 0, true, KEY_ENTER},
    {"Esc", pc::SCAN_ESC, 0, false, KEY_ESC},
    {"F1", pc::SCAN_F1, 0, false, KEY_F1},
    {"F2", pc::SCAN_F2, 0, false, KEY_F2},
    {"F4", pc::SCAN_F4, 0, false, KEY_F4},
    {"F5", pc::SCAN_F5, 0, false, KEY_F5},
    {"F6", pc::SCAN_F6, 0, false, KEY_F6},
    {"F8", pc::SCAN_F8, 0, false, KEY_F8},
    {"F10", pc::SCAN_F10, 0, false, KEY_F10},
    {"Home", pc::SCAN_HOME, 0, true, KEY_HOME},
    {"Up", pc::SCAN_UP, 0, true, KEY_UP},
    {"PgUp", pc::SCAN_PGUP, 0, true, KEY_PGUP},
    {"Left", pc::SCAN_LEFT, 0, true, KEY_LEFT},
    {"Right", pc::SCAN_RIGHT, 0, true, KEY_RIGHT},
    {"End", pc::SCAN_END, 0, true, KEY_END},
    {"Down", pc::SCAN_DOWN, 0, true, KEY_DOWN},
    {"PgDn", pc::SCAN_PGDN, 0, true, KEY_PGDN},
    {"Ins", pc::SCAN_INS, 0, true, KEY_INS},
    {"Del", pc::SCAN_DEL, 0, true, KEY_DEL},
    {"keypad Left", pc::SCAN_LEFT, 0, false, KEY_LEFT},
    {"Shift+Tab", pc::SCAN_TAB, SHIFT, false, KEY_SHIFT_TAB},
    {"Shift+Up", pc::SCAN_UP, SHIFT, true, KEY_SHIFT_UP},
    {"Shift+Left", pc::SCAN_LEFT, SHIFT, true, KEY_SHIFT_LEFT},
    {"Shift+Right", pc::SCAN_RIGHT, pc::SHIFT_RIGHT, true, KEY_SHIFT_RIGHT},
    {"Shift+Down", pc::SCAN_DOWN, SHIFT, true, KEY_SHIFT_DOWN},
    {"Ctrl+Left", pc::SCAN_LEFT, CTRL, true, KEY_CTRL_LEFT},
    {"Ctrl+Right", pc::SCAN_RIGHT, CTRL, true, KEY_CTRL_RIGHT},
    {"Shift+F1", pc::SCAN_F1, SHIFT, false, 0x254},
    {"Alt+A", pc::SCAN_A, ALT, false, 0x81E},
    {"Shift+A", pc::SCAN_A, SHIFT, false, 'A'},
    {"A", pc::SCAN_A, 0, false, 'a'},
    {"Ctrl+A", pc::SCAN_A, CTRL, false, 1},
    {"Ctrl+P", pc::SCAN_P, CTRL, false, KEY_CTRL_P},
    {"Space", pc::SCAN_SPACE, 0, false, KEY_SPACE},
    {"Shift+1", pc::SCAN_1, SHIFT, false, '!'},
    {"Shift+/", pc::SCAN_SLASH, SHIFT, false, '?'},
};

TEST(KeyTranslation, EveryNamedKeyCodeComesOutOfItsKey) {
    for (const NamedKey& k : NAMED_KEYS) {
        // A mismatch can come from either function, since the intermediate word is not checked;
        // the word cases below test the second one alone.
        SCOPED_TRACE(k.name);
        // when the key is pressed with its modifiers, then the console sees its code
        EXPECT_EQ(key_code_from_word(pc::bios_key_word(k.scan, k.shift, k.grey), k.shift), k.code);
    }
}

struct WordCase {
    const char* what;
    // The high byte is the scan code and the low byte the character, so 0x1E41 is scan code 0x1E
    // with 'A'.
    uint16_t word;
    uint8_t shift_state;
    KeyCode code;
};

// Words the key table alone does not give: the rule's edges.
constexpr WordCase WORD_CASES[] = {
    {"a typed 0xE0 character has no scan code", 0x00E0, 0, 0xE0},
    {"the grey pair is its scan code", 0x48E0, 0, KEY_UP},
    {"a character ignores the modifiers", 0x1E41, SHIFT | CTRL, 'A'},
    {"Shift and Alt both", 0x1E00, SHIFT | ALT, 0xA1E},
    {"Ctrl+Alt+F1", 0x6800, CTRL | ALT, 0xC68},
    {"the lock bits above the low four are no modifiers", 0x3B00, 0x10 | 0x40, KEY_F1},
};

// A low byte of 0xE0 counts as a character only when the high byte is zero: 0x00E0 stays 0xE0,
// while 0x48E0 becomes KEY_UP. Modifiers add up when there is no character: 0x6800 with Ctrl and
// Alt gives 0x400 + 0x800 + 0x68 = 0xC68.
TEST(KeyTranslation, GivenWordsAtTheRulesEdgesThenTheirCodesAreTheConsoles) {
    for (const WordCase& c : WORD_CASES)
        EXPECT_EQ(key_code_from_word(c.word, c.shift_state), c.code) << c.what;
}

}  // namespace
