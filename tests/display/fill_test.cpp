// Filled rectangles with fill masks anchored to the screen: pixels under 1
// bits take the colour, pixels under 0 bits stay, and blocks of any size
// join into one seamless texture.
#include "display_fixture.h"

#include <array>

namespace {

using FillTest = DisplayTest;

constexpr uint8_t CHECKERBOARD[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
constexpr uint8_t SPARSE_DOTS[8] = {0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00};
constexpr uint8_t IRREGULAR[8] = {0x81, 0x3C, 0xF0, 0x0F, 0x00, 0xFF, 0x5A, 0x24};

bool mask_bit(const uint8_t mask[8], int x, int y) { return ((mask[y % 8] >> (7 - x % 8)) & 1) != 0; }

TEST_F(FillTest, MaskIsAnchoredToTheScreenAndZeroBitsKeepThePicture) {
    struct Rect16 { int16_t left, top, right, bottom; };
    // Rectangles with edges inside one byte, across byte edges, at the screen's edges.
    const std::vector<Rect16> rects = {{3, 5, 12, 9}, {9, 1, 10, 17}, {0, 0, 0, 0}, {16, 2, 47, 3}, {1, 6, 6, 6}};
    for (int mode : graphics_modes()) {
        for (const Rect16& r : rects) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " rect at " + std::to_string(r.left) + "," + std::to_string(r.top));
            // Given a picture on the screen
            ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
            paint_background(49, 19);
            std::vector<uint8_t> before;
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 50; ++x) before.push_back(pixel(x, y));
            }
            // when a rectangle is filled through a mask in colour 1
            set_fill_mask(IRREGULAR);
            set_color(1);
            rectangle(RECT_FILL, r.left, r.top, r.right, r.bottom);
            // then inside it the 1 bits have colour 1 and the 0 bits keep the picture; outside nothing changed
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 50; ++x) {
                    const bool in_rect = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                    const uint8_t old = before[static_cast<size_t>(y * 50 + x)];
                    ASSERT_EQ(pixel(x, y), in_rect && mask_bit(IRREGULAR, x, y) ? 1 : old) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(FillTest, AdjacentBlocksJoinIntoTheSameTextureAsOneFill) {
    for (int mode : graphics_modes()) {
        SCOPED_TRACE(mode);
        for (const uint8_t* mask : {CHECKERBOARD, SPARSE_DOTS, IRREGULAR}) {
            // Given one fill of a whole area
            ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
            set_fill_mask(mask);
            rectangle(RECT_FILL, 0, 0, 63, 47);
            const std::vector<uint8_t> whole = adapter().memory;
            // when the same area is filled as blocks of 16 x 12 cut down unevenly to single pixels
            ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
            set_fill_mask(mask);
            for (int16_t top = 0; top < 48; top = static_cast<int16_t>(top + 12)) {
                for (int16_t left = 0; left < 64; left = static_cast<int16_t>(left + 16)) {
                    rectangle(RECT_FILL, left, top, static_cast<int16_t>(left + 6), static_cast<int16_t>(top + 4));
                    rectangle(RECT_FILL, static_cast<int16_t>(left + 7), top, static_cast<int16_t>(left + 15), static_cast<int16_t>(top + 4));
                    for (int16_t y = static_cast<int16_t>(top + 5); y < top + 12; ++y) {
                        for (int16_t x = left; x < left + 16; ++x) rectangle(RECT_FILL, x, y, x, y);
                    }
                }
            }
            // then the screen is the same
            EXPECT_EQ(adapter().memory, whole);
        }
    }
}

struct FastPathCase {
    const char* name;
    int16_t colour;
    WriteMode write_mode;
    uint8_t background;      // every pixel before the fill
    uint8_t expected_under_1;
};

TEST_F(FillTest, TwoColourModesCombineColourAndWriteMode) {
    const std::vector<FastPathCase> cases = {
        {"plain ink", 1, WRITE_PLAIN, 0, 1},
        {"plain background colour clears", 0, WRITE_PLAIN, 1, 0},
        {"xor ink inverts", 1, WRITE_XOR, 1, 0},
        {"xor background colour leaves", 0, WRITE_XOR, 1, 1},
        {"colour beyond the mode keeps its low bit", 3, WRITE_PLAIN, 0, 1},
    };
    for (int mode : {6, 8, 17}) {
        for (const FastPathCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(mode));
            // Given a screen of one colour
            ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
            set_color(c.background);
            rectangle(RECT_FILL, 0, 0, 100, 20);
            // when a rectangle crossing byte edges is filled through the checkerboard
            set_color(c.colour);
            set_write_mode(c.write_mode);
            set_fill_mask(CHECKERBOARD);
            rectangle(RECT_FILL, 5, 2, 30, 6);
            // then the 1 bits hold the expected colour and the 0 bits and the outside keep the old one
            for (int y = 0; y <= 8; ++y) {
                for (int x = 0; x <= 34; ++x) {
                    const bool in_rect = x >= 5 && x <= 30 && y >= 2 && y <= 6;
                    ASSERT_EQ(pixel(x, y), in_rect && mask_bit(CHECKERBOARD, x, y) ? c.expected_under_1 : c.background)
                        << x << "," << y;
                }
            }
        }
    }
}

TEST_F(FillTest, MaskStaysAnchoredToTheScreenInsideAViewport) {
    for (int mode : {6, 13}) {
        SCOPED_TRACE(mode);
        // Given a viewport whose corner is at an odd pixel
        ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
        set_viewport(9, 5, 40, 30);
        set_fill_mask(IRREGULAR);
        set_color(1);
        // when an area is filled in view coordinates
        rectangle(RECT_FILL, 0, 0, 10, 6);
        // then the mask follows the physical pixels, not the view's
        for (int y = 5; y <= 11; ++y) {
            for (int x = 9; x <= 19; ++x) ASSERT_EQ(pixel(x, y), mask_bit(IRREGULAR, x, y) ? 1 : 0) << x << "," << y;
        }
    }
}

TEST_F(FillTest, FillIsClippedToTheViewportInViewCoordinates) {
    // Given a viewport at (8, 4)..(19, 9) in a two-colour mode
    ASSERT_NE(set_video_mode(6), 0);
    set_viewport(8, 4, 19, 9);
    // when a solid rectangle reaching past it on every side is filled
    rectangle(RECT_FILL, -5, -5, 100, 100);
    // then exactly the viewport is filled
    EXPECT_EQ(picture(7, 3, 20, 4), (std::vector<std::string>{"..............", ".111111111111."}));
    EXPECT_EQ(picture(7, 9, 20, 10), (std::vector<std::string>{".111111111111.", ".............."}));
    // and a rectangle given in view coordinates lands relative to its corner
    set_color(0);
    rectangle(RECT_FILL, 1, 1, 2, 1);
    EXPECT_EQ(picture(8, 5, 11, 5), (std::vector<std::string>{"1..1"}));
}

}  // namespace
