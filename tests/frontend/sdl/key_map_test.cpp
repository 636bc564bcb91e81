// Every named key of the programs comes out of its key on a PC keyboard laid
// over SDL's scancodes.
#include "key_translation_helpers.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row drives a key through the whole path: its scancode, modifiers and text go through press,
// which returns BIOS words, and key_code_from_word turns the single word plus the shift state into
// a key code. The tests after the table check the pieces of that path on their own: the word a key
// gives, the shift state made from SDL's modifiers, and the keys that give no word at all.
struct NamedKey {
    const char* name;
    SDL_Scancode scancode;
    // SDL's modifier mask, used twice per row: for the key press itself and for the shift state
    // read beside the word.
    uint16_t mod;
    const char* text;  // what SDL types for the key, "" for none
    // Below 0x100 this is the character itself. From 0x100 up the low byte is a scan code and the
    // high byte tells the modifiers: 1 for none, 2 Shift, 4 Ctrl, 8 Alt, added together when held
    // at once.
    uint16_t key_code;
};

// Ctrl+Shift+Left shows the sum: 0x200 + 0x400 + scan code 0x73 = 0x673. Ctrl gives the arrow
// another scan code, 0x73 where plain Left has 0x4B, while Shift alone keeps 0x4B. Keys that yield
// a character carry no modifier mark, so Shift+A is just 65. Rows for the keypad and the
// right-hand modifiers expect the same codes as their twins.
const std::vector<NamedKey> NAMED_KEYS = {
    {"KEY_BACKSPACE", SDL_SCANCODE_BACKSPACE, KMOD_NONE, "", 8},
    {"KEY_TAB", SDL_SCANCODE_TAB, KMOD_NONE, "", 9},
    {"KEY_CTRL_ENTER", SDL_SCANCODE_RETURN, KMOD_LCTRL, "", 10},
    {"KEY_CTRL_ENTER right Ctrl", SDL_SCANCODE_RETURN, KMOD_RCTRL, "", 10},
    {"KEY_ENTER", SDL_SCANCODE_RETURN, KMOD_NONE, "", 13},
    {"KEY_ENTER keypad", SDL_SCANCODE_KP_ENTER, KMOD_NONE, "", 13},
    {"KEY_ESC", SDL_SCANCODE_ESCAPE, KMOD_NONE, "", 27},
    {"KEY_SPACE", SDL_SCANCODE_SPACE, KMOD_NONE, " ", 32},
    {"KEY_F1", SDL_SCANCODE_F1, KMOD_NONE, "", 0x13B},
    {"KEY_F2", SDL_SCANCODE_F2, KMOD_NONE, "", 0x13C},
    {"KEY_F3", SDL_SCANCODE_F3, KMOD_NONE, "", 0x13D},
    {"KEY_F4", SDL_SCANCODE_F4, KMOD_NONE, "", 0x13E},
    {"KEY_F5", SDL_SCANCODE_F5, KMOD_NONE, "", 0x13F},
    {"KEY_F6", SDL_SCANCODE_F6, KMOD_NONE, "", 0x140},
    {"KEY_F7", SDL_SCANCODE_F7, KMOD_NONE, "", 0x141},
    {"KEY_F8", SDL_SCANCODE_F8, KMOD_NONE, "", 0x142},
    {"KEY_F9", SDL_SCANCODE_F9, KMOD_NONE, "", 0x143},
    {"KEY_F10", SDL_SCANCODE_F10, KMOD_NONE, "", 0x144},
    {"KEY_HOME", SDL_SCANCODE_HOME, KMOD_NONE, "", 0x147},
    {"KEY_UP", SDL_SCANCODE_UP, KMOD_NONE, "", 0x148},
    {"KEY_PGUP", SDL_SCANCODE_PAGEUP, KMOD_NONE, "", 0x149},
    {"KEY_LEFT", SDL_SCANCODE_LEFT, KMOD_NONE, "", 0x14B},
    {"KEY_RIGHT", SDL_SCANCODE_RIGHT, KMOD_NONE, "", 0x14D},
    {"KEY_END", SDL_SCANCODE_END, KMOD_NONE, "", 0x14F},
    {"KEY_DOWN", SDL_SCANCODE_DOWN, KMOD_NONE, "", 0x150},
    {"KEY_PGDN", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, "", 0x151},
    {"KEY_INS", SDL_SCANCODE_INSERT, KMOD_NONE, "", 0x152},
    {"KEY_DEL", SDL_SCANCODE_DELETE, KMOD_NONE, "", 0x153},
    {"KEY_HOME keypad", SDL_SCANCODE_KP_7, KMOD_NONE, "", 0x147},
    {"KEY_UP keypad", SDL_SCANCODE_KP_8, KMOD_NONE, "", 0x148},
    {"KEY_PGUP keypad", SDL_SCANCODE_KP_9, KMOD_NONE, "", 0x149},
    {"KEY_LEFT keypad", SDL_SCANCODE_KP_4, KMOD_NONE, "", 0x14B},
    {"KEY_RIGHT keypad", SDL_SCANCODE_KP_6, KMOD_NONE, "", 0x14D},
    {"KEY_END keypad", SDL_SCANCODE_KP_1, KMOD_NONE, "", 0x14F},
    {"KEY_DOWN keypad", SDL_SCANCODE_KP_2, KMOD_NONE, "", 0x150},
    {"KEY_PGDN keypad", SDL_SCANCODE_KP_3, KMOD_NONE, "", 0x151},
    {"KEY_INS keypad", SDL_SCANCODE_KP_0, KMOD_NONE, "", 0x152},
    {"KEY_DEL keypad", SDL_SCANCODE_KP_PERIOD, KMOD_NONE, "", 0x153},
    {"KEY_SHIFT_TAB", SDL_SCANCODE_TAB, KMOD_LSHIFT, "", 0x20F},
    {"KEY_SHIFT_TAB right Shift", SDL_SCANCODE_TAB, KMOD_RSHIFT, "", 0x20F},
    {"KEY_SHIFT_UP", SDL_SCANCODE_UP, KMOD_LSHIFT, "", 0x248},
    {"KEY_SHIFT_LEFT", SDL_SCANCODE_LEFT, KMOD_LSHIFT, "", 0x24B},
    {"KEY_SHIFT_RIGHT", SDL_SCANCODE_RIGHT, KMOD_RSHIFT, "", 0x24D},
    {"KEY_SHIFT_DOWN", SDL_SCANCODE_DOWN, KMOD_LSHIFT, "", 0x250},
    {"KEY_CTRL_LEFT", SDL_SCANCODE_LEFT, KMOD_LCTRL, "", 0x473},
    {"KEY_CTRL_RIGHT", SDL_SCANCODE_RIGHT, KMOD_RCTRL, "", 0x474},
    {"KEY_CTRL_P", SDL_SCANCODE_P, KMOD_LCTRL, "", 0x10},
    {"KEY_CTRL_Q", SDL_SCANCODE_Q, KMOD_LCTRL, "", 0x11},
    {"KEY_CTRL_R", SDL_SCANCODE_R, KMOD_LCTRL, "", 0x12},
    {"KEY_CTRL_S", SDL_SCANCODE_S, KMOD_LCTRL, "", 0x13},
    {"KEY_CTRL_V", SDL_SCANCODE_V, KMOD_LCTRL, "", 0x16},
    {"Shift+F1", SDL_SCANCODE_F1, KMOD_LSHIFT, "", 0x254},
    {"Shift+A", SDL_SCANCODE_A, KMOD_LSHIFT, "A", 65},
    {"Alt+A", SDL_SCANCODE_A, KMOD_LALT, "", 0x81E},
    {"Alt+A with the text a window system adds", SDL_SCANCODE_A, KMOD_LALT, "a", 0x81E},
    {"Ctrl+Shift+Left", SDL_SCANCODE_LEFT, KMOD_LCTRL | KMOD_LSHIFT, "", 0x673},
    {"digit 1", SDL_SCANCODE_1, KMOD_NONE, "1", '1'},
    {"keypad 8 with Num Lock", SDL_SCANCODE_KP_8, KMOD_NUM, "8", '8'},
};

TEST(KeyMap, EveryNamedKeyComesOutOfItsKey) {
    for (const NamedKey& key : NAMED_KEYS) {
        // Puts the row's name in each failure message, also when the size check below ends the
        // test early.
        SCOPED_TRACE(key.name);
        // Given the key pressed with its modifiers, as SDL reports it
        const std::vector<uint16_t> words = press(key.scancode, key.mod, key.text);
        // When the console reads the buffered word with the shift state beside it
        ASSERT_EQ(words.size(), 1u);
        // Plain Up arrives as word 0x48E0 with shift state 0 and becomes 0x148. Right Shift must
        // count like left Shift here, though its BIOS bit is 0x01 and not 0x02: both give 0x20F
        // with Tab.
        const uint16_t code = key_code_from_word(words[0], bios_shift_state_from_sdl(key.mod));
        // Then it is the key's name
        EXPECT_EQ(code, key.key_code) << std::hex << "word 0x" << words[0];
    }
}

// Both keys end as key code 0x148 in the table above, so only the raw words can show that they
// differ. key_word is called directly, without the event handling in press.
TEST(KeyMap, GreyKeysCarryTheE0MarkAndKeypadKeysDoNot) {
    // Given the cursor block's Up and the keypad's 8 with Num Lock off
    const uint16_t grey_up = key_word(pc_key_for_scancode(SDL_SCANCODE_UP), KMOD_NONE);
    const uint16_t keypad_up = key_word(pc_key_for_scancode(SDL_SCANCODE_KP_8), KMOD_NONE);
    // Then both are scan code 0x48, only the grey one with character 0xE0
    EXPECT_EQ(grey_up, 0x48E0);
    EXPECT_EQ(keypad_up, 0x4800);
}

// Left and right Shift have a bit each, while the two Ctrl keys share 0x04 and the two Alt keys
// 0x08. Bits are combined, not counted: both Shifts, Ctrls and Alts together make 0x01 | 0x02 |
// 0x04 | 0x08 = 0x0F. The GUI key has no bit.
TEST(KeyMap, ShiftStateFollowsEachModifier) {
    struct Case {
        uint16_t mod;
        uint8_t bios;
    };
    const Case cases[] = {
        {KMOD_NONE, 0x00},   {KMOD_RSHIFT, 0x01}, {KMOD_LSHIFT, 0x02}, {KMOD_LCTRL, 0x04},
        {KMOD_RCTRL, 0x04},  {KMOD_LALT, 0x08},   {KMOD_RALT, 0x08},   {KMOD_NUM, 0x20},
        {KMOD_CAPS, 0x40},   {KMOD_LGUI, 0x00},
        {KMOD_LSHIFT | KMOD_RSHIFT | KMOD_CTRL | KMOD_ALT, 0x0F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bios_shift_state_from_sdl(c.mod), c.bios) << "mod 0x" << std::hex << c.mod;
    }
}

// Modifier keys are among these: they show up in the shift state of other keys and put no word in
// the buffer themselves.
TEST(KeyMap, KeysAPcDoesNotReportGiveNothing) {
    const SDL_Scancode silent[] = {SDL_SCANCODE_UNKNOWN,   SDL_SCANCODE_LSHIFT,
                                   SDL_SCANCODE_RCTRL,     SDL_SCANCODE_CAPSLOCK,
                                   SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_F13,
                                   SDL_SCANCODE_LGUI};
    for (const SDL_Scancode scancode : silent) {
        // Empty here means that neither the key-down nor the flush at the end of the batch added a
        // word.
        EXPECT_TRUE(press(scancode, KMOD_NONE).empty()) << "scancode " << scancode;
    }
    // Scan code 0 stands for no key. The numbers just outside SDL's range, -1 and
    // SDL_NUM_SCANCODES, must give it too, so callers can pass a scancode without checking it
    // first.
    EXPECT_EQ(pc_key_for_scancode(-1).scan, 0);
    EXPECT_EQ(pc_key_for_scancode(SDL_NUM_SCANCODES).scan, 0);
}

}  // namespace
