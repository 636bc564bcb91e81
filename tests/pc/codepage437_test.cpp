// Code page 437 against Unicode.
#include "pc/codepage437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CodePage437, SampleCharacters) {
    struct Case {
        uint8_t code;
        char32_t unicode;
    };
    // Codes below 0x20 map to the pictures shown on screen, not to control characters, and 0 maps
    // to a blank.
    const Case cases[] = {{0x00, U' '},      {0x01, U'\u263A'}, {0x0F, U'\u263C'}, {0x1F, U'\u25BC'},
                          {'A', U'A'},       {'~', U'~'},       {0x7F, U'\u2302'}, {0x80, U'\u00C7'},
                          {0x9B, U'\u00A2'}, {0xB0, U'\u2591'}, {0xC4, U'\u2500'}, {0xDB, U'\u2588'},
                          {0xE0, U'\u03B1'}, {0xE1, U'\u00DF'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'},
                          {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'}};
    for (const Case& c : cases) {
        // The cast makes a failure print the code as a number instead of a raw character.
        EXPECT_EQ(cp437_to_unicode(c.code), c.unicode) << int(c.code);
    }
}

TEST(CodePage437, EveryCodeRoundTripsAndNoTwoShareACharacter) {
    std::set<char32_t> seen;
    // Starts at 1 because 0 and 32 both give the space, which would break the uniqueness check.
    // The int counter can reach 256, where a uint8_t would wrap to 0 and loop forever.
    for (int code = 1; code < 256; ++code) {
        const char32_t ch = cp437_to_unicode(static_cast<uint8_t>(code));
        EXPECT_TRUE(seen.insert(ch).second) << code;
        EXPECT_EQ(unicode_to_cp437(ch), code) << code;
    }
    // 0 shows as a blank, and a blank is the space
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(0)), ' ');
}

TEST(CodePage437, CharactersOutsideHaveNoCode) {
    EXPECT_EQ(unicode_to_cp437(U'\u20AC'), -1);
    EXPECT_EQ(unicode_to_cp437(U'\u4E2D'), -1);
    // Character 0 has no code either, since code 0 stands for a blank.
    EXPECT_EQ(unicode_to_cp437(0), -1);
}

}  // namespace
