// The key table: the BIOS word of each key with its modifiers. That these
// words become the KeyCodes the programs name is checked with the console's
// own translation, in tests/console/key_translation_test.cpp.
#include "pc/key_table.h"
#include "pc/keyboard.h"

#include <gtest/gtest.h>

namespace {

// Stands for either Shift key; the Shift+Right row uses the right one, so both bits are tried.
constexpr uint8_t SHIFT = pc::SHIFT_LEFT;
constexpr uint8_t CTRL = pc::SHIFT_CTRL;
constexpr uint8_t ALT = pc::SHIFT_ALT;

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
