// The key table against the KeyCodes the programs name: a word goes through
// the console's rule (character byte when non-zero and not the grey 0xE0
// form, else the scan code with the modifier bits of the shift state).
#include "pc/key_table.h"
#include "pc/keyboard.h"

#include <gtest/gtest.h>

namespace {

// Checks the keyboard lookup at two levels: the raw 16-bit words for a scan code, shift state and
// grey flag, and the codes a console would make of those words. key_code is the test's own copy of
// the console rule, so the named-key table can state final codes while other tests pin the words
// themselves. A character byte comes back as it is; otherwise the scan byte gets 0x100 without
// modifiers, or the bits of those held. Thus 0x1E61 gives 'a', and 0x48E0 gives 0x148.
uint16_t key_code(uint16_t word, uint8_t shift_state) {
    const uint8_t character = word & 0xFF;
    const uint8_t scan = word >> 8;
    // 0xE0 is also a character of code page 437, so it marks a grey key only when a scan code
    // comes with it.
    if (character != 0 && !(character == 0xE0 && scan != 0)) return character;
    uint16_t code = scan;
    // The added bit keeps plain function keys apart from characters: F1 has scan code 0x3B, which
    // is also ';', and becomes 0x13B.
    if ((shift_state & 0x0F) == 0) return code | 0x100;
    if (shift_state & (pc::SHIFT_LEFT | pc::SHIFT_RIGHT)) code |= 0x200;
    if (shift_state & pc::SHIFT_CTRL) code |= 0x400;
    if (shift_state & pc::SHIFT_ALT) code |= 0x800;
    return code;
}

struct NamedKey {
    const char* name;
    // The key's own scan code; the word may carry another one, as Ctrl+Left does with 0x73 in
    // place of 0x4B.
    uint8_t scan;
    uint8_t shift;
    bool grey;
    uint16_t code;
};

// Stands for either Shift key; the Shift+Right row uses the right one, so both bits are tried.
constexpr uint8_t SHIFT = pc::SHIFT_LEFT;
constexpr uint8_t CTRL = pc::SHIFT_CTRL;
constexpr uint8_t ALT = pc::SHIFT_ALT;

// The shifted arrows are grey because a shifted keypad arrow yields its digit instead: keypad Left
// gives '4', not 0x24B.
constexpr NamedKey NAMED_KEYS[] = {
    {"Backspace", pc::SCAN_BACKSPACE, 0, false, 8},
    {"Tab", pc::SCAN_TAB, 0, false, 9},
    {"Ctrl+Enter", pc::SCAN_ENTER, CTRL, false, 10},
    {"Enter", pc::SCAN_ENTER, 0, false, 13},
    {"grey Enter", pc::SCAN_ENTER, 0, true, 13},
    {"Esc", pc::SCAN_ESC, 0, false, 27},
    {"F1", pc::SCAN_F1, 0, false, 0x13B},
    {"F2", pc::SCAN_F2, 0, false, 0x13C},
    {"F4", pc::SCAN_F4, 0, false, 0x13E},
    {"F5", pc::SCAN_F5, 0, false, 0x13F},
    {"F6", pc::SCAN_F6, 0, false, 0x140},
    {"F8", pc::SCAN_F8, 0, false, 0x142},
    {"F10", pc::SCAN_F10, 0, false, 0x144},
    {"Home", pc::SCAN_HOME, 0, true, 0x147},
    {"Up", pc::SCAN_UP, 0, true, 0x148},
    {"PgUp", pc::SCAN_PGUP, 0, true, 0x149},
    {"Left", pc::SCAN_LEFT, 0, true, 0x14B},
    {"Right", pc::SCAN_RIGHT, 0, true, 0x14D},
    {"End", pc::SCAN_END, 0, true, 0x14F},
    {"Down", pc::SCAN_DOWN, 0, true, 0x150},
    {"PgDn", pc::SCAN_PGDN, 0, true, 0x151},
    {"Ins", pc::SCAN_INS, 0, true, 0x152},
    {"Del", pc::SCAN_DEL, 0, true, 0x153},
    {"keypad Left", pc::SCAN_LEFT, 0, false, 0x14B},
    {"Shift+Tab", pc::SCAN_TAB, SHIFT, false, 0x20F},
    {"Shift+Up", pc::SCAN_UP, SHIFT, true, 0x248},
    {"Shift+Left", pc::SCAN_LEFT, SHIFT, true, 0x24B},
    {"Shift+Right", pc::SCAN_RIGHT, pc::SHIFT_RIGHT, true, 0x24D},
    {"Shift+Down", pc::SCAN_DOWN, SHIFT, true, 0x250},
    {"Ctrl+Left", pc::SCAN_LEFT, CTRL, true, 0x473},
    {"Ctrl+Right", pc::SCAN_RIGHT, CTRL, true, 0x474},
    {"Shift+F1", pc::SCAN_F1, SHIFT, false, 0x254},
    {"Alt+A", pc::SCAN_A, ALT, false, 0x81E},
    {"Shift+A", pc::SCAN_A, SHIFT, false, 'A'},
    {"A", pc::SCAN_A, 0, false, 'a'},
    {"Ctrl+A", pc::SCAN_A, CTRL, false, 1},
    {"Ctrl+P", pc::SCAN_P, CTRL, false, 0x10},
    {"Space", pc::SCAN_SPACE, 0, false, ' '},
    {"Shift+1", pc::SCAN_1, SHIFT, false, '!'},
    {"Shift+/", pc::SCAN_SLASH, SHIFT, false, '?'},
};

// The same shift state goes to the lookup and to key_code, since the word alone does not tell
// which modifiers were held.
TEST(KeyTable, EveryNamedKeyCodeComesOutOfItsKey) {
    for (const NamedKey& k : NAMED_KEYS) {
        SCOPED_TRACE(k.name);
        // when the key is pressed with its modifiers, then the console sees its code
        EXPECT_EQ(key_code(pc::bios_key_word(k.scan, k.shift, k.grey), k.shift), k.code);
    }
}

TEST(KeyTable, StandardWordsOfSampleKeys) {
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_A, 0, false), 0x1E61);
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_A, SHIFT, false), 0x1E41);
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_A, CTRL, false), 0x1E01);
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_A, ALT, false), 0x1E00);
    // With Ctrl or Alt, Tab has a scan code of its own instead of 0x0F, and no character.
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_TAB, CTRL, false), 0x9400);
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_TAB, ALT, false), 0xA500);
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_F1, CTRL, false), 0x5E00);
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_F1, ALT, false), 0x6800);
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_LEFT, SHIFT, false), 0x4B34);  // keypad 4
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_UP, 0, true), 0x48E0);
    // Here 0xE0 is the high byte and '/' the low one, the reverse of a grey arrow, so key_code
    // returns the character.
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_SLASH, 0, true), 0xE02F);
    // Alt wins over Ctrl, and Ctrl over Shift
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_A, SHIFT | CTRL | ALT, false), 0x1E00);
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_A, SHIFT | CTRL, false), 0x1E01);
}

TEST(KeyTable, EachRowSitsAtItsScanCode) {
    // the plain word of every key that has one carries the row's own scan code
    // (F11 and F12 excepted: the BIOS gives them the codes 0x85 and 0x86)
    for (int scan = 0; scan <= 0xFF; ++scan) {
        // The counter is an int because a uint8_t would wrap from 0xFF to 0 and never end the
        // loop.
        const uint16_t word = pc::bios_key_word(static_cast<uint8_t>(scan), 0, false);
        if (word != 0 && scan < pc::SCAN_F11) {
            EXPECT_EQ(word >> 8, scan) << std::hex << scan;
        }
        if (scan == pc::SCAN_F11) {
            EXPECT_EQ(word, 0x8500);
        }
        if (scan > pc::SCAN_F12) {
            EXPECT_EQ(word, 0) << std::hex << scan;
        }
    }
}

// A zero word means no key: modifiers pressed alone give it, and so does Ctrl+1, although 1 has
// words plain and shifted.
TEST(KeyTable, ShiftKeysAndCombinationsWithoutAWordGiveNothing) {
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_LEFT_SHIFT, 0, false), 0);
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_CTRL, CTRL, false), 0);
    EXPECT_EQ(pc::bios_key_word(pc::SCAN_1, CTRL, false), 0);
}

}  // namespace
