// The presented picture: colours through the visible palette, every memory
// layout converted pixel for pixel, the text screen with its font and cursor,
// and the pointer drawn over the picture but never into video memory.
#include "frontend/screen/picture.h"

#include "pc/machine.h"
#include "pc/mouse_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class PictureTest : public testing::Test {
protected:
    void SetUp() override { pc::reset_machine(m); }

    // Fills video memory with a repeatable mixture of bytes.
    void scribble() {
        uint32_t seed = 12345;
        for (uint8_t& byte : m.video.memory) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<uint8_t>(seed >> 16);
        }
    }

    uint32_t at(const Frame& f, int x, int y) const {
        return f.pixels[static_cast<size_t>(y) * static_cast<size_t>(f.w_px) + static_cast<size_t>(x)];
    }

    pc::Machine& m = pc::machine();
};

TEST(Palette, ExpandsToOpaquePixels) {
    std::array<std::array<uint8_t, 3>, 256> rgb{};
    rgb[1] = {255, 0, 0};
    rgb[2] = {0x12, 0x34, 0x56};
    rgb[255] = {255, 255, 255};
    const Palette32 p = expand_palette(rgb);
    EXPECT_EQ(p[0], 0xFF000000u);
    EXPECT_EQ(p[1], 0xFFFF0000u);
    EXPECT_EQ(p[2], 0xFF123456u);
    EXPECT_EQ(p[255], 0xFFFFFFFFu);
    // and in a canvas's byte order, red first in memory
    const Palette32 canvas = expand_palette(rgb, PixelOrder::CANVAS_BYTES);
    EXPECT_EQ(canvas[1], 0xFF0000FFu);
    EXPECT_EQ(canvas[2], 0xFF563412u);
}

TEST_F(PictureTest, EveryGraphicsModeConvertsPixelForPixel) {
    Palette32 identity{};
    for (size_t i = 0; i < identity.size(); ++i) identity[i] = static_cast<uint32_t>(i);
    for (const int mode : {4, 5, 6, 8, 13, 14, 15, 16, 17, 18, 19}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        // Given a mode's memory full of mixed bytes
        ASSERT_TRUE(pc::video_set_mode(m.video, mode));
        scribble();
        // When it is converted
        Frame f;
        render_graphics(m.video, identity, f);
        // Then every pixel holds the colour value the adapter reads there
        ASSERT_EQ(f.w_px, m.video.info.pixels_across);
        ASSERT_EQ(f.h_px, m.video.info.pixels_down);
        for (int y = 0; y < f.h_px; ++y) {
            for (int x = 0; x < f.w_px; ++x) {
                ASSERT_EQ(at(f, x, y), pc::video_get_pixel(m.video, x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(PictureTest, ColoursGoThroughThePaletteRegistersAndTheDac) {
    // Given mode 18 with colour 3 pointed at DAC entry 40, set to pure green
    ASSERT_TRUE(pc::video_set_mode(m.video, 18));
    m.video.palette_registers[3] = 40;
    m.video.dac[40] = {0, 63, 0};
    pc::video_set_pixel(m.video, 5, 7, 3);
    // When the frame is rendered
    Frame f;
    render_frame(m.video, FrameOptions{}, f);
    // Then the pixel is green
    EXPECT_EQ(at(f, 5, 7), 0xFF00FF00u);
}

TEST_F(PictureTest, TextCellsUseTheFontAndBothColourNibbles) {
    // Given mode 3 with a yellow-on-blue 'A' at row 2, column 3
    ASSERT_TRUE(pc::video_set_mode(m.video, 3));
    m.video.text[2 * pc::TEXT_COLUMNS + 3] = {'A', 0x1E};
    m.video.cursor_visible = false;
    // When the frame is rendered
    Frame f;
    render_frame(m.video, FrameOptions{}, f);
    // Then the cell shows the font's glyph rows in those colours
    ASSERT_EQ(f.w_px, 640);
    ASSERT_EQ(f.h_px, 400);
    const Palette32 p = expand_palette(pc::video_visible_palette(m.video));
    const uint8_t* glyph = pc::rom_font(16) + 'A' * 16;
    for (int line = 0; line < 16; ++line) {
        for (int x = 0; x < 8; ++x) {
            const bool ink = (glyph[line] & (0x80 >> x)) != 0;
            ASSERT_EQ(at(f, 3 * 8 + x, 2 * 16 + line), ink ? p[0x0E] : p[0x01]) << line << "," << x;
        }
    }
}

TEST_F(PictureTest, CursorCoversItsShapeWhileOn) {
    struct Case {
        uint8_t start, end;
        bool visible, phase_on;
        int first_line, last_line;  // lit lines of the 16-line cell, -1 for none
    };
    const Case cases[] = {
        {6, 7, true, true, 12, 15},    // the BIOS underline, stretched to 16 lines
        {0, 7, true, true, 0, 15},     // block
        {13, 14, true, true, 13, 14},  // given in 16-line terms
        {6, 7, true, false, -1, -1},   // blink phase off
        {6, 7, false, true, -1, -1},   // cursor switched off
        {0x26, 7, true, true, -1, -1}, // hidden by bit 5
        {7, 6, true, true, -1, -1},    // start after end shows nothing
    };
    ASSERT_TRUE(pc::video_set_mode(m.video, 3));
    m.video.cursor_row = 4;
    m.video.cursor_col = 9;
    const Palette32 p = expand_palette(pc::video_visible_palette(m.video));
    const uint32_t fg = p[m.video.text[4 * pc::TEXT_COLUMNS + 9].attribute & 0x0F];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << int(c.start) << ".." << int(c.end));
        m.video.cursor_start = c.start;
        m.video.cursor_end = c.end;
        m.video.cursor_visible = c.visible;
        Frame f;
        FrameOptions options;
        options.cursor_on = c.phase_on;
        render_frame(m.video, options, f);
        for (int line = 0; line < 16; ++line) {
            const bool lit = line >= c.first_line && line <= c.last_line;
            EXPECT_EQ(at(f, 9 * 8 + 4, 4 * 16 + line) == fg, lit) << "line " << line;
        }
    }
}

TEST_F(PictureTest, GraphicsPointerIsAnArrowOverThePictureOnly) {
    // Given mode 17 (virtual screen the same size) with a picture in memory
    ASSERT_TRUE(pc::video_set_mode(m.video, 17));
    scribble();
    const std::vector<uint8_t> memory_before = m.video.memory;
    Frame plain;
    render_frame(m.video, FrameOptions{}, plain);
    // When the pointer is shown at (100, 50)
    Frame with_pointer;
    FrameOptions options;
    options.pointer_shown = true;
    options.pointer_x = 100;
    options.pointer_y = 50;
    render_frame(m.video, options, with_pointer);
    // Then the arrow's black tip and white body are there, the rest untouched,
    // and video memory is as it was
    EXPECT_EQ(at(with_pointer, 100, 50), 0xFF000000u);
    EXPECT_EQ(at(with_pointer, 101, 53), 0xFFFFFFFFu);
    EXPECT_EQ(at(with_pointer, 99, 50), at(plain, 99, 50));
    EXPECT_EQ(at(with_pointer, 130, 80), at(plain, 130, 80));
    EXPECT_EQ(m.video.memory, memory_before);
}

TEST_F(PictureTest, GraphicsPointerIsPlacedThroughTheVirtualScreen) {
    // Given mode 13: 320 pixels across a 640-wide virtual screen
    ASSERT_TRUE(pc::video_set_mode(m.video, 13));
    FrameOptions options;
    options.pointer_shown = true;
    options.pointer_x = 200;
    options.pointer_y = 20;
    Frame f;
    render_frame(m.video, options, f);
    // Then the tip is at pixel (100, 20), the white body just below it
    EXPECT_EQ(at(f, 101, 22), 0xFFFFFFFFu);
    EXPECT_NE(at(f, 201, 22), 0xFFFFFFFFu);
}

TEST_F(PictureTest, TextPointerInvertsTheCellUnderIt) {
    // Given mode 3 and the pointer at virtual (320, 100): row 12, column 40
    ASSERT_TRUE(pc::video_set_mode(m.video, 3));
    m.video.text[12 * pc::TEXT_COLUMNS + 40] = {' ', 0x07};
    FrameOptions options;
    options.pointer_shown = true;
    options.pointer_x = 320;
    options.pointer_y = 100;
    Frame f;
    render_frame(m.video, options, f);
    // Then that blank cell shows the inverted background, its neighbour does not
    const Palette32 p = expand_palette(pc::video_visible_palette(m.video));
    EXPECT_EQ(at(f, 40 * 8 + 3, 12 * 16 + 3), p[(0x07 ^ 0x77) >> 4]);
    EXPECT_EQ(at(f, 41 * 8 + 3, 12 * 16 + 3), p[0]);
    EXPECT_EQ(m.video.text[12 * pc::TEXT_COLUMNS + 40].attribute, 0x07);
}

TEST_F(PictureTest, CursorBoxIsWhatTheCursorAddsToAFrame) {
    // Shapes, a glyph under the cursor, the pointer on its cell and beside it, a hidden cursor
    struct Case {
        const char* what;
        uint8_t start, end;
        bool visible;
        int pointer_col;  // on row 4; -1: no pointer
    };
    const Case cases[] = {
        {"underline", 6, 7, true, -1},  {"block", 0, 7, true, -1},      {"16-line terms", 13, 14, true, -1},
        {"pointer on it", 0, 7, true, 9}, {"pointer beside", 6, 7, true, 10}, {"hidden", 6, 7, false, -1},
        {"start after end", 7, 6, true, -1},
    };
    ASSERT_TRUE(pc::video_set_mode(m.video, 3));
    m.video.cursor_row = 4;
    m.video.cursor_col = 9;
    m.video.text[4 * pc::TEXT_COLUMNS + 9] = {'A', 0x1E};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.video.cursor_start = c.start;
        m.video.cursor_end = c.end;
        m.video.cursor_visible = c.visible;
        FrameOptions on;
        on.pointer_shown = c.pointer_col >= 0;
        on.pointer_x = c.pointer_col * 8;  // the text mode's virtual screen has 8 units a column
        on.pointer_y = 4 * 8;
        FrameOptions off = on;
        off.cursor_on = false;
        // when the frame without the cursor gets the box painted in
        Frame with_cursor, painted;
        render_frame(m.video, on, with_cursor);
        render_frame(m.video, off, painted);
        const CursorBox box = text_cursor_box(m.video, on);
        for (int y = box.y_px; y < box.y_px + box.h_px; ++y) {
            for (int x = box.x_px; x < box.x_px + box.w_px; ++x) {
                painted.pixels[static_cast<size_t>(y * painted.w_px + x)] = box.colour;
            }
        }
        // then it is the frame with the cursor on
        EXPECT_EQ(painted.pixels, with_cursor.pixels);
        EXPECT_EQ(box.w_px != 0, c.visible && c.start <= c.end);
    }
    // and a graphics mode has none
    ASSERT_TRUE(pc::video_set_mode(m.video, 18));
    EXPECT_EQ(text_cursor_box(m.video, FrameOptions{}).w_px, 0);
}

}  // namespace
