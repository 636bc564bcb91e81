// Typed text becomes each key's word once; characters outside ASCII become
// code page 437 characters, or nothing.
#include "key_translation_helpers.h"

#include "pc/utf8.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<uint16_t>;

struct TypedCase {
    const char* name;
    SDL_Scancode scancode;
    uint16_t mod;
    const char* text;
    Words words;
};

TEST(KeyInput, EachKeyGivesItsWordsOnce) {
    const std::vector<TypedCase> cases = {
        {"a typed", SDL_SCANCODE_A, KMOD_NONE, "a", {0x1E61}},
        {"a key whose text never comes", SDL_SCANCODE_A, KMOD_NONE, "", {0x1E61}},
        {"another layout's letter keeps the key's scan code", SDL_SCANCODE_Y, KMOD_NONE, "z",
         {0x157A}},
        {"a letter with an accent", SDL_SCANCODE_APOSTROPHE, KMOD_NONE, "\xC3\xA4", {0x0084}},
        {"a Greek alpha is code 0xE0", SDL_SCANCODE_A, KMOD_NONE, "\xCE\xB1", {0x00E0}},
        {"a character code page 437 lacks", SDL_SCANCODE_E, KMOD_NONE, "\xE2\x82\xAC", {}},
        {"a symbol that would arrive as a Ctrl key", SDL_SCANCODE_A, KMOD_NONE,
         "\xE2\x98\xBA", {}},
        {"AltGr types the layout's character", SDL_SCANCODE_Q, KMOD_RALT, "@", {0x1040}},
        {"right Alt without text stays Alt", SDL_SCANCODE_Q, KMOD_RALT, "", {0x1000}},
        {"Ctrl key drops what text follows", SDL_SCANCODE_C, KMOD_LCTRL, "c", {0x2E03}},
        {"keypad 8 with Num Lock", SDL_SCANCODE_KP_8, KMOD_NUM, "8", {0x4838}},
        {"keypad 8 with Num Lock and Shift", SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT, "",
         {0x4800}},
        {"grey slash keeps its mark", SDL_SCANCODE_KP_DIVIDE, KMOD_NONE, "/", {0xE02F}},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Given a key-down and the text SDL sends after it
        // When the batch of events ends
        const Words words = press(c.scancode, c.mod, c.text);
        // Then the buffer gets exactly these words
        EXPECT_EQ(words, c.words);
    }
}

TEST(KeyInput, TextWithoutAKeyTakesTheUsKeysScanCodes) {
    // Given text from an input method, with no key-down before it
    KeyInput in;
    Words words;
    // When it arrives
    key_input_text(in, "aB?\xC3\xA9", words);
    key_input_flush(in, words);
    // Then each character is a word; é is code 0x82 with scan code 0
    EXPECT_EQ(words, (Words{0x1E61, 0x3042, 0x353F, 0x0082}));
}

TEST(KeyInput, MalformedUtf8GivesNothing) {
    const char* malformed[] = {"\xC3", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xFF", "\x80"};
    for (const char* text : malformed) {
        KeyInput in;
        Words words;
        key_input_text(in, text, words);
        EXPECT_TRUE(words.empty()) << "text of " << std::string(text).size() << " bytes";
    }
}

TEST(KeyInput, RepeatedKeysAndQuickTypingKeepTheirOrder) {
    // Given two presses of a, a key-down of b with its text, all in one batch
    KeyInput in;
    Words words;
    key_input_down(in, SDL_SCANCODE_A, KMOD_NONE, words);
    key_input_text(in, "a", words);
    key_input_down(in, SDL_SCANCODE_A, KMOD_NONE, words);  // repeat, text lost
    key_input_down(in, SDL_SCANCODE_B, KMOD_NONE, words);
    key_input_text(in, "b", words);
    key_input_down(in, SDL_SCANCODE_RETURN, KMOD_NONE, words);
    key_input_flush(in, words);
    // Then every key gives one word, in order
    EXPECT_EQ(words, (Words{0x1E61, 0x1E61, 0x3062, 0x1C0D}));
}

TEST(KeyInput, DecodesUtf8) {
    EXPECT_EQ(decode_utf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}));
}

}  // namespace
