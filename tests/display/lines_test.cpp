// Lines: Bresenham with both ends drawn, 16-bit styles that restart at every
// line, XOR drawing that a second drawing undoes, rectangle borders.
#include "display_fixture.h"

#include <algorithm>

namespace {

using LinesTest = DisplayTest;

struct LineCase {
    const char* name;
    uint16_t style;
    std::vector<std::pair<int16_t, int16_t>> path;  // move_to the first, line_to the rest
    std::vector<std::string> expected;              // pixels (0, 0)..(19, 3), '#' lit, '.' to the right left out
};

std::vector<std::string> lit(std::vector<std::string> rows) {
    for (auto& row : rows) std::replace_if(row.begin(), row.end(), [](char c) { return c != '.'; }, '#');
    return rows;
}

TEST_F(LinesTest, StyledLinesHaveExactPixelsInEveryGraphicsMode) {
    const std::vector<LineCase> cases = {
        {"solid, both ends drawn", 0xFFFF, {{2, 1}, {7, 1}},
         {"..........", "..######..", "..........", ".........."}},
        {"every other pixel", 0xAAAA, {{0, 0}, {9, 0}},
         {"#.#.#.#.#.", "..........", "..........", ".........."}},
        {"pattern wraps after 16 pixels", 0xFFF0, {{0, 2}, {19, 2}},
         {"..........", "..........", "############....####", ".........."}},
        {"pattern restarts at the second line", 0xE000, {{0, 0}, {4, 0}, {4, 3}},
         {"###.#.....", "....#.....", "....#.....", ".........."}},
        {"shallow diagonal", 0xFFFF, {{0, 0}, {6, 3}},
         {"#.........", ".##.......", "...##.....", ".....##..."}},
        {"steep line upwards", 0xFFFF, {{1, 3}, {2, 0}},
         {"..#.......", "..#.......", ".#........", ".#........"}},
        {"single point", 0xFFFF, {{5, 2}, {5, 2}},
         {"..........", "..........", ".....#....", ".........."}},
        {"style with the first bit clear", 0x7FFF, {{0, 3}, {3, 3}},
         {"..........", "..........", "..........", ".###......"}},
    };
    for (int mode : graphics_modes()) {
        for (const LineCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(mode));
            // Given a cleared screen and a line style
            ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
            set_line_style(c.style);
            // when the path is drawn
            move_to(c.path[0].first, c.path[0].second);
            for (size_t i = 1; i < c.path.size(); ++i) line_to(c.path[i].first, c.path[i].second);
            // then exactly the expected pixels are lit, in the highest colour
            std::vector<std::string> expected = c.expected;
            for (auto& row : expected) row.resize(20, '.');
            EXPECT_EQ(lit(picture(0, 0, 19, 3)), expected);
            EXPECT_EQ(pixel(c.path[0].first, c.path[0].second) == 0, c.style < 0x8000);
            if (c.style >= 0x8000) {
                EXPECT_EQ(pixel(c.path[0].first, c.path[0].second), get_color());
            }
        }
    }
}

TEST_F(LinesTest, LineToMovesThePosition) {
    ASSERT_NE(set_video_mode(6), 0);
    move_to(3, 4);
    line_to(10, 4);
    const ViewPoint previous = move_to(0, 0);
    EXPECT_EQ(previous.x, 10);
    EXPECT_EQ(previous.y, 4);
}

// Draws a set of figures: lines of several styles and rectangle borders,
// including degenerate ones.
void draw_figures(int16_t width, int16_t height) {
    set_line_style(0xFFFF);
    rectangle(RECT_BORDER, 5, 5, 40, 30);
    rectangle(RECT_BORDER, 50, 5, 50, 30);   // one column
    rectangle(RECT_BORDER, 60, 5, 90, 5);    // one row
    rectangle(RECT_BORDER, 95, 8, 95, 8);    // one pixel
    set_line_style(0xCCCC);
    rectangle(RECT_BORDER, 12, 40, 70, 66);
    move_to(0, 0);
    line_to(static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1));
    set_line_style(0x1234);
    move_to(static_cast<int16_t>(width - 1), 0);
    line_to(0, static_cast<int16_t>(height / 2));
    line_to(20, 3);
}

TEST_F(LinesTest, XorDrawingTwiceLeavesTheScreenAsItWas) {
    for (int mode : graphics_modes()) {
        SCOPED_TRACE(mode);
        // Given a picture on the screen and the XOR write mode
        ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
        paint_background();
        const std::vector<uint8_t> before = adapter().memory;
        set_write_mode(WRITE_XOR);
        VideoConfig vc;
        get_video_config(&vc);
        // when the figures are drawn once
        draw_figures(vc.pixels_across, vc.pixels_down);
        // then the screen changed
        EXPECT_NE(adapter().memory, before);
        // and drawn a second time, it is as it was
        draw_figures(vc.pixels_across, vc.pixels_down);
        EXPECT_EQ(adapter().memory, before);
    }
}

TEST_F(LinesTest, XorBorderTouchesEveryPixelOnce) {
    // Given a cleared screen in XOR mode
    ASSERT_NE(set_video_mode(6), 0);
    set_write_mode(WRITE_XOR);
    // when borders are drawn once (a box, a one-column and a one-row box)
    rectangle(RECT_BORDER, 1, 1, 5, 3);
    rectangle(RECT_BORDER, 7, 0, 7, 2);
    rectangle(RECT_BORDER, 9, 3, 11, 3);
    // then every border pixel, corners included, is lit
    EXPECT_EQ(lit(picture(0, 0, 11, 3)), (std::vector<std::string>{
                                              ".......#....",
                                              ".#####.#....",
                                              ".#...#.#....",
                                              ".#####...###",
                                          }));
}

TEST_F(LinesTest, LinesAreClippedToTheViewport) {
    // Given a viewport at (10, 10)..(14, 12)
    ASSERT_NE(set_video_mode(6), 0);
    set_viewport(10, 10, 14, 12);
    set_line_style(0xAAAA);
    // when a line runs through it from far outside, in view coordinates
    move_to(-3, 1);
    line_to(20, 1);
    // then only the viewport's pixels are drawn, and the style counts from the line's start
    EXPECT_EQ(lit(picture(8, 10, 16, 12)), (std::vector<std::string>{
                                               ".........",
                                               "...#.#...",
                                               ".........",
                                           }));
}

}  // namespace
