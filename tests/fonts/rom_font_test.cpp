// Facts about the generated code page 437 screen fonts that a broken
// generator or a wrong source font would break.
#include "pc/video.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Reads the glyph rows that pc::rom_font returns and checks them as bit patterns, for the 8, 14
// and 16 line fonts in turn. glyph finds a character's rows, blank and edge reduce them to a yes
// or no or to one number, and the tests compare those results. The box test takes the plain lines
// as its reference and measures the table's glyphs against them, so the fonts are checked for
// agreeing with themselves and no glyph picture is stored here.
constexpr std::array<int, 3> HEIGHTS = {8, 14, 16};
constexpr uint8_t FULL_BLOCK = 0xDB;
constexpr uint8_t LIGHT_HORIZONTAL = 0xC4;
constexpr uint8_t LIGHT_VERTICAL = 0xB3;
constexpr uint8_t DOUBLE_HORIZONTAL = 0xCD;
constexpr uint8_t DOUBLE_VERTICAL = 0xBA;

// A row is one byte, so a glyph takes height bytes: code 0xC4 (196) of the 14 line font starts at
// byte 2744. Pass only 8, 14 or 16, since another height gets the 16 line font and the stride
// would no longer fit it.
const uint8_t* glyph(int height, int code) {
    return pc::rom_font(height) + code * height;
}

bool blank(int height, int code) {
    const uint8_t* g = glyph(height, code);
    for (int y = 0; y < height; ++y) {
        if (g[y] != 0) return false;
    }
    return true;
}

// One edge of a glyph as a bit pattern: the top or bottom row, or the left or
// right column read top to bottom (at most 16 rows).
enum class Edge { TOP, BOTTOM, LEFT, RIGHT };

// TOP and BOTTOM give the row byte, with bit 7 as the leftmost pixel. LEFT and RIGHT give bit y
// for row y, so a column set in rows 5 and 7 gives 0xA0. Compare rows only with rows and columns
// only with columns.
uint32_t edge(int height, int code, Edge e) {
    const uint8_t* g = glyph(height, code);
    if (e == Edge::TOP) return g[0];
    if (e == Edge::BOTTOM) return g[height - 1];
    uint32_t bits = 0;
    const uint8_t mask = e == Edge::LEFT ? 0x80 : 0x01;
    for (int y = 0; y < height; ++y) {
        if (g[y] & mask) bits |= 1u << y;
    }
    return bits;
}

// Box drawing arms (up, down, left, right): 0 none, 1 single, 2 double.
struct Box {
    uint8_t code;
    // The values index rows and columns in the box test, so they must stay within 0 to 2. 0xB5
    // with {1, 1, 2, 0} is a single vertical line with a double arm to the left.
    std::array<int, 4> arms;
};

constexpr std::array<Box, 40> BOXES = {{
    {0xB3, {1, 1, 0, 0}}, {0xB4, {1, 1, 1, 0}}, {0xB5, {1, 1, 2, 0}}, {0xB6, {2, 2, 1, 0}},
    {0xB7, {0, 2, 1, 0}}, {0xB8, {0, 1, 2, 0}}, {0xB9, {2, 2, 2, 0}}, {0xBA, {2, 2, 0, 0}},
    {0xBB, {0, 2, 2, 0}}, {0xBC, {2, 0, 2, 0}}, {0xBD, {2, 0, 1, 0}}, {0xBE, {1, 0, 2, 0}},
    {0xBF, {0, 1, 1, 0}}, {0xC0, {1, 0, 0, 1}}, {0xC1, {1, 0, 1, 1}}, {0xC2, {0, 1, 1, 1}},
    {0xC3, {1, 1, 0, 1}}, {0xC4, {0, 0, 1, 1}}, {0xC5, {1, 1, 1, 1}}, {0xC6, {1, 1, 0, 2}},
    {0xC7, {2, 2, 0, 1}}, {0xC8, {2, 0, 0, 2}}, {0xC9, {0, 2, 0, 2}}, {0xCA, {2, 0, 2, 2}},
    {0xCB, {0, 2, 2, 2}}, {0xCC, {2, 2, 0, 2}}, {0xCD, {0, 0, 2, 2}}, {0xCE, {2, 2, 2, 2}},
    {0xCF, {1, 0, 2, 2}}, {0xD0, {2, 0, 1, 1}}, {0xD1, {0, 1, 2, 2}}, {0xD2, {0, 2, 1, 1}},
    {0xD3, {2, 0, 0, 1}}, {0xD4, {1, 0, 0, 2}}, {0xD5, {0, 1, 0, 2}}, {0xD6, {0, 2, 0, 1}},
    {0xD7, {2, 2, 1, 1}}, {0xD8, {1, 1, 2, 2}}, {0xD9, {1, 0, 1, 0}}, {0xDA, {0, 1, 0, 1}},
}};

TEST(RomFont, FullBlockFillsEveryRow) {
    for (int h : HEIGHTS) {
        for (int y = 0; y < h; ++y) EXPECT_EQ(glyph(h, FULL_BLOCK)[y], 0xFF) << h << " row " << y;
    }
}

TEST(RomFont, HorizontalLineTouchesBothSides) {
    for (int h : HEIGHTS) {
        EXPECT_NE(edge(h, LIGHT_HORIZONTAL, Edge::LEFT), 0u) << h;
        EXPECT_EQ(edge(h, LIGHT_HORIZONTAL, Edge::LEFT), edge(h, LIGHT_HORIZONTAL, Edge::RIGHT)) << h;
        EXPECT_NE(edge(h, LIGHT_VERTICAL, Edge::TOP), 0u) << h;
        EXPECT_EQ(edge(h, LIGHT_VERTICAL, Edge::TOP), edge(h, LIGHT_VERTICAL, Edge::BOTTOM)) << h;
    }
}

// Lines join across cells only if every box glyph meets each edge exactly
// where the plain single or double line does, and leaves its other edges clear.
TEST(RomFont, BoxLinesMeetTheEdgesWhereTheirNeighboursDo) {
    for (int h : HEIGHTS) {
        // Index 0 stands for no arm, which demands a clear edge. Reading the left side alone is
        // enough for a reference, as the plain lines are in the table too and get their right side
        // compared.
        const std::array<uint32_t, 3> rows = {0, edge(h, LIGHT_HORIZONTAL, Edge::LEFT),
                                              edge(h, DOUBLE_HORIZONTAL, Edge::LEFT)};
        const std::array<uint32_t, 3> columns = {0, edge(h, LIGHT_VERTICAL, Edge::TOP),
                                                 edge(h, DOUBLE_VERTICAL, Edge::TOP)};
        // If single and double looked alike at the edge, the comparisons below could not tell a
        // wrong arm from a right one.
        EXPECT_NE(rows[1], rows[2]) << h;
        EXPECT_NE(columns[1], columns[2]) << h;
        for (const Box& b : BOXES) {
            EXPECT_EQ(edge(h, b.code, Edge::TOP), columns[b.arms[0]]) << h << " " << int(b.code);
            EXPECT_EQ(edge(h, b.code, Edge::BOTTOM), columns[b.arms[1]]) << h << " " << int(b.code);
            EXPECT_EQ(edge(h, b.code, Edge::LEFT), rows[b.arms[2]]) << h << " " << int(b.code);
            EXPECT_EQ(edge(h, b.code, Edge::RIGHT), rows[b.arms[3]]) << h << " " << int(b.code);
        }
    }
}

TEST(RomFont, BlanksAreEmpty) {
    for (int h : HEIGHTS) {
        EXPECT_TRUE(blank(h, 0x00)) << h;
        EXPECT_TRUE(blank(h, 0x20)) << h;
        EXPECT_TRUE(blank(h, 0xFF)) << h;
    }
}

TEST(RomFont, EveryOtherCodeHasAGlyph) {
    for (int h : HEIGHTS) {
        for (int code = 0x01; code <= 0xFE; ++code) {
            if (code == 0x20) continue;
            EXPECT_FALSE(blank(h, code)) << h << " code " << code;
        }
    }
}

TEST(RomFont, LettersDiffer) {
    for (int h : HEIGHTS) {
        bool same = true;
        // One differing row is enough to clear same, so this fails only if both letters have
        // identical rows.
        for (int y = 0; y < h; ++y) same = same && glyph(h, 'A')[y] == glyph(h, 'B')[y];
        EXPECT_FALSE(same) << h;
    }
}

TEST(RomFont, OtherHeightsGetTheSixteenLineFont) {
    // These compare addresses, not contents: an unknown height must get the very same table, and
    // the 8 and 14 line fonts must have their own.
    EXPECT_EQ(pc::rom_font(10), pc::rom_font(16));
    EXPECT_EQ(pc::rom_font(0), pc::rom_font(16));
    EXPECT_NE(pc::rom_font(8), pc::rom_font(16));
    EXPECT_NE(pc::rom_font(14), pc::rom_font(16));
}

}  // namespace
