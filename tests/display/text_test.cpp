// Text output: text windows, line feeds, wrapping and scrolling in the text
// mode and in a graphics mode; the text position and the hardware cursor.
#include "display_fixture.h"

namespace {

class TextTest : public DisplayTest {
protected:
    static std::string screen_row(int row, int first_col, int last_col) {
        std::string text;
        for (int col = first_col; col <= last_col; ++col) {
            text.push_back(static_cast<char>(adapter().text[static_cast<size_t>((row - 1) * 80 + col - 1)].character));
        }
        return text;
    }

    // The character drawn in a graphics-mode cell, read back by matching the
    // cell's pixels against the adapter's font ('?' when none matches).
    static char graphics_cell(int row, int col, uint8_t colour) {
        const int height = adapter().info.char_height;
        const uint8_t* font = pc::rom_font(height);
        for (int i = 0; i < 256; ++i) {
            const int c = (i + ' ') % 256;  // a blank cell reads as a space
            bool same = true;
            for (int y = 0; y < height && same; ++y) {
                for (int x = 0; x < 8 && same; ++x) {
                    const bool on = ((font[c * height + y] >> (7 - x)) & 1) != 0;
                    same = pixel((col - 1) * 8 + x, (row - 1) * height + y) == (on ? colour : 0);
                }
            }
            if (same) return static_cast<char>(c);
        }
        return '?';
    }
};

TEST_F(TextTest, TextWrapsAtTheWindowEdgeAndScrollsAtItsBottom) {
    // Given a text screen full of 'x' and a window of 5 columns by 3 rows at (5, 10)
    ASSERT_NE(set_video_mode(3), 0);
    for (auto& cell : adapter().text) cell.character = 'x';
    set_text_window(5, 10, 7, 14);
    clear_screen(CLEAR_TEXT_WINDOW);
    // when text longer than a line, a line feed and more text than fits are written
    out_text("abcdefgh");
    EXPECT_EQ(screen_row(5, 9, 15), "xabcdex");
    EXPECT_EQ(screen_row(6, 9, 15), "xfgh  x");
    out_text("\n12345678");
    // then the window scrolled up by one line and nothing outside it changed
    EXPECT_EQ(screen_row(4, 9, 15), "xxxxxxx");
    EXPECT_EQ(screen_row(5, 9, 15), "xfgh  x");
    EXPECT_EQ(screen_row(6, 9, 15), "x12345x");
    EXPECT_EQ(screen_row(7, 9, 15), "x678  x");
    EXPECT_EQ(screen_row(8, 9, 15), "xxxxxxx");
    // and the position and the hardware cursor are after the text
    EXPECT_EQ(get_text_position().row, 3);
    EXPECT_EQ(get_text_position().col, 4);
    EXPECT_EQ(adapter().cursor_row, 6);
    EXPECT_EQ(adapter().cursor_col, 12);
}

TEST_F(TextTest, FillingTheLastLineScrollsOnlyWhenMoreFollows) {
    // Given the whole screen as the text window and the position on the last row
    ASSERT_NE(set_video_mode(3), 0);
    set_text_position(1, 1);
    out_text("top");
    set_text_position(25, 1);
    // when a full 80-column line is written there
    out_text(std::string(80, '=').c_str());
    // then nothing scrolled yet
    EXPECT_EQ(screen_row(1, 1, 3), "top");
    EXPECT_EQ(screen_row(25, 80, 80), "=");
    // and the next character wraps and scrolls
    out_text("!");
    EXPECT_EQ(screen_row(1, 1, 3), "   ");
    EXPECT_EQ(screen_row(24, 1, 2), "==");
    EXPECT_EQ(screen_row(25, 1, 2), "! ");
    EXPECT_EQ(adapter().text[24 * 80].attribute, 0x07);
}

TEST_F(TextTest, PositionsAreRelativeToTheWindowAndClampedToIt) {
    ASSERT_NE(set_video_mode(3), 0);
    set_text_window(10, 20, 12, 30);
    set_text_position(2, 3);
    out_text("Q");
    EXPECT_EQ(screen_row(11, 22, 22), "Q");
    set_text_position(9, 99);
    EXPECT_EQ(get_text_position().row, 3);
    EXPECT_EQ(get_text_position().col, 11);
    EXPECT_EQ(adapter().cursor_row, 11);
    EXPECT_EQ(adapter().cursor_col, 29);
}

TEST_F(TextTest, GraphicsModeTextWrapsAndScrollsInCells) {
    // Given mode 6 (8 x 8 cells) with a window of 3 columns by 2 rows at row 2, column 3, and a picture outside it
    ASSERT_NE(set_video_mode(6), 0);
    rectangle(RECT_FILL, 0, 0, 63, 31);
    set_text_window(2, 3, 3, 5);
    clear_screen(CLEAR_TEXT_WINDOW);
    // when seven characters are written
    out_text("ABCDEFG");
    // then the first line scrolled away, the glyphs are drawn in the current colour, blanks are clear
    EXPECT_EQ(graphics_cell(2, 3, 1), 'D');
    EXPECT_EQ(graphics_cell(2, 5, 1), 'F');
    EXPECT_EQ(graphics_cell(3, 3, 1), 'G');
    EXPECT_EQ(graphics_cell(3, 4, 1), ' ');
    EXPECT_EQ(graphics_cell(3, 5, 1), ' ');
    // and the pixels around the window are untouched
    EXPECT_EQ(pixel(15, 8), 1);
    EXPECT_EQ(pixel(40, 8), 1);
    EXPECT_EQ(pixel(16, 7), 1);
    EXPECT_EQ(pixel(16, 24), 1);
}

TEST_F(TextTest, GraphicsModeTextUsesTheModesCharacterHeight) {
    for (int mode : {8, 16, 17}) {
        SCOPED_TRACE(mode);
        ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
        set_color(1);
        set_text_position(2, 4);
        out_text("Hi\nok");
        EXPECT_EQ(graphics_cell(2, 4, 1), 'H');
        EXPECT_EQ(graphics_cell(2, 5, 1), 'i');
        EXPECT_EQ(graphics_cell(3, 1, 1), 'o');
        EXPECT_EQ(graphics_cell(3, 2, 1), 'k');
    }
}

TEST_F(TextTest, CursorVisibilityAndShapeReturnTheirPreviousState) {
    ASSERT_NE(set_video_mode(3), 0);
    EXPECT_TRUE(display_cursor(false));
    EXPECT_FALSE(adapter().cursor_visible);
    EXPECT_FALSE(display_cursor(true));
    EXPECT_TRUE(adapter().cursor_visible);
    const uint16_t original = get_text_cursor();
    EXPECT_EQ(set_text_cursor(0x0007), original);
    EXPECT_EQ(get_text_cursor(), 0x0007);
    EXPECT_EQ(adapter().cursor_start, 0);
    EXPECT_EQ(adapter().cursor_end, 7);
}

}  // namespace
