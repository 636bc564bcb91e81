// Viewport, physical and view coordinates, and the window mapping with y
// upward, its rounding and the windows it refuses.
#include "display_fixture.h"

#include <cmath>
#include <limits>

namespace {

using CoordinatesTest = DisplayTest;

TEST_F(CoordinatesTest, WindowMapsItsCornersOntoTheViewportCorners) {
    // Given the default plotting area on a 640 x 480 screen, y upward
    ASSERT_NE(set_video_mode(17), 0);
    ASSERT_NE(set_window(true, -10, -7.5, 10, 7.5), 0);
    // then x min is column 0, x max the last column, y max row 0, y min the last row
    const WindowPoint top_left = get_window_coord(0, 0);
    const WindowPoint bottom_right = get_window_coord(639, 479);
    EXPECT_DOUBLE_EQ(top_left.x, -10);
    EXPECT_DOUBLE_EQ(top_left.y, 7.5);
    EXPECT_NEAR(bottom_right.x, 10, 1e-12);
    EXPECT_NEAR(bottom_right.y, -7.5, 1e-12);
    EXPECT_EQ(get_view_coord_w(-10, 7.5).x, 0);
    EXPECT_EQ(get_view_coord_w(-10, 7.5).y, 0);
    EXPECT_EQ(get_view_coord_w(10, -7.5).x, 639);
    EXPECT_EQ(get_view_coord_w(10, -7.5).y, 479);
    // and column 320 lies a little right of x = 0 (column 319.5 would be 0)
    EXPECT_NEAR(get_window_coord(320, 0).x, 10.0 / 639, 1e-12);
}

TEST_F(CoordinatesTest, WindowEndsAreExactAndColumnsAndRowsNeverGoBack) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        int16_t last_col, last_row;  // the viewport spans 0..last
        bool invert_y = true;
    };
    const std::vector<Case> cases = {
        {"unit square", 0, 0, 1, 1, 639, 479},
        {"default area", -10, -7.5, 10, 7.5, 639, 479},
        {"tenths", 0.1, 0.1, 0.7, 0.3, 639, 199},
        {"small view", 0, 0, 10, 10, 10, 10},
        {"two pixels", -1e-300, 3, 1e-300, 3.5, 1, 1},
        {"a few ulps", 1, -2, std::nextafter(std::nextafter(1.0, 2.0), 2.0), -2 + 4e-16, 639, 479},
        {"far from zero", 1e15, -1e15 - 6, 1e15 + 3, -1e15, 719, 347},
        {"subnormal", tiny, 0, 7 * tiny, 5 * tiny, 639, 479},
        {"near the largest double", -8e307, 1.7e308, 8.9e307, 1.7976931348623157e308, 16383, 16383},
        {"widest view", -3, 1e-9, 1e7, 2e-9, 32766, 32766},
        {"y downward", 0.1, 0.1, 0.7, 0.3, 639, 479, false},
        {"y downward, unit square", 0, 0, 1, 1, 639, 479, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given a window over a viewport of that size
        ASSERT_NE(set_video_mode(17), 0);
        set_viewport(0, 0, c.last_col, c.last_row);
        ASSERT_NE(set_window(c.invert_y, c.x1, c.y1, c.x2, c.y2), 0);
        // then column 0 is x min and the last column x max, exactly
        EXPECT_EQ(get_window_coord(0, 0).x, c.x1);
        EXPECT_EQ(get_window_coord(c.last_col, 0).x, c.x2);
        // and row 0 is y max and the last row y min (y upward), or the
        // other way round, exactly
        const double y_top = c.invert_y ? c.y2 : c.y1;
        const double y_bottom = c.invert_y ? c.y1 : c.y2;
        EXPECT_EQ(get_window_coord(0, 0).y, y_top);
        EXPECT_EQ(get_window_coord(0, c.last_row).y, y_bottom);
        // and x never decreases from column to column, nor y move back from
        // row to row, all inside the window
        int x_backwards = 0;
        double x_before = c.x1;
        for (int col = 0; col <= c.last_col; ++col) {
            const double x = get_window_coord(int16_t(col), 0).x;
            x_backwards += !(x >= x_before && x <= c.x2);
            x_before = x;
        }
        int y_backwards = 0;
        double y_before = y_top;
        for (int row = 0; row <= c.last_row; ++row) {
            const double y = get_window_coord(0, int16_t(row)).y;
            const bool onward = c.invert_y ? y <= y_before : y >= y_before;
            y_backwards += !(onward && y >= c.y1 && y <= c.y2);
            y_before = y;
        }
        EXPECT_EQ(x_backwards, 0);
        EXPECT_EQ(y_backwards, 0);
    }
}

TEST_F(CoordinatesTest, WindowToPixelRoundsToTheNearestPixel) {
    // Given a window of one unit per pixel: x 0..639, y 0..479 upward
    ASSERT_NE(set_video_mode(17), 0);
    ASSERT_NE(set_window(true, 0, 0, 639, 479), 0);
    struct Case { double wx, wy; int16_t x, y; };
    const std::vector<Case> cases = {
        {10.4, 479, 10, 0}, {10.6, 479, 11, 0}, {10.5, 479, 11, 0},
        {0, 478.6, 0, 0},   {0, 478.4, 0, 1},   {-0.4, 0, 0, 479},
        {-0.6, 0, -1, 479}, {700, -20, 700, 499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wx) + "," + std::to_string(c.wy));
        const ViewPoint p = get_view_coord_w(c.wx, c.wy);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
    // and points far beyond 16 bits stay at its limits instead of wrapping
    EXPECT_EQ(get_view_coord_w(1e12, 0).x, 32767);
    EXPECT_EQ(get_view_coord_w(-1e12, 0).x, -32768);
}

TEST_F(CoordinatesTest, WithoutInversionYGrowsDownward) {
    ASSERT_NE(set_video_mode(6), 0);
    ASSERT_NE(set_window(false, 0, 0, 6.39, 1.99), 0);
    EXPECT_NEAR(get_window_coord(0, 0).y, 0, 1e-12);
    EXPECT_NEAR(get_window_coord(0, 199).y, 1.99, 1e-12);
    EXPECT_EQ(get_view_coord_w(1, 1).x, 100);
    EXPECT_EQ(get_view_coord_w(1, 1).y, 100);
}

TEST_F(CoordinatesTest, EmptyOrUnboundedWindowsAreRefusedAndKeepTheMapping) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { const char* name; double x1, y1, x2, y2; };
    const std::vector<Case> cases = {
        {"zero width", 3, 0, 3, 1},          {"zero height", 0, 2, 1, 2},
        {"infinite corner", 0, 0, inf, 1},   {"not a number", nan, 0, 1, 1},
        {"extent overflows", -1.7e308, 0, 1.7e308, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given a mapping in effect
        ASSERT_NE(set_video_mode(17), 0);
        ASSERT_NE(set_window(true, -10, -7.5, 10, 7.5), 0);
        // when an unusable window is set
        // then it is refused and the old mapping still holds
        EXPECT_EQ(set_window(true, c.x1, c.y1, c.x2, c.y2), 0);
        EXPECT_DOUBLE_EQ(get_window_coord(0, 0).x, -10);
        EXPECT_DOUBLE_EQ(get_window_coord(0, 0).y, 7.5);
        EXPECT_EQ(get_view_coord_w(10, -7.5).x, 639);
    }
}

TEST_F(CoordinatesTest, OnePixelViewportMapsEveryPointOntoItsOnlyPixel) {
    // Given a viewport one pixel wide and one pixel high
    ASSERT_NE(set_video_mode(17), 0);
    set_viewport(5, 5, 5, 5);
    // when a window is set on it
    ASSERT_NE(set_window(true, -1, -1, 1, 1), 0);
    // then every window point is that pixel and the pixel is the window's corner
    EXPECT_EQ(get_view_coord_w(0.7, -0.3).x, 0);
    EXPECT_EQ(get_view_coord_w(0.7, -0.3).y, 0);
    EXPECT_DOUBLE_EQ(get_window_coord(0, 0).x, -1);
    EXPECT_DOUBLE_EQ(get_window_coord(0, 0).y, 1);
}

TEST_F(CoordinatesTest, ViewportMovesTheOriginAndTheWindowFollowsIt) {
    // Given a viewport at (100, 50)..(199, 149)
    ASSERT_NE(set_video_mode(17), 0);
    set_viewport(100, 50, 199, 149);
    // then view (0, 0) is its corner
    EXPECT_EQ(get_phys_coord(0, 0).x, 100);
    EXPECT_EQ(get_phys_coord(0, 0).y, 50);
    EXPECT_EQ(get_view_coord(105, 40).x, 5);
    EXPECT_EQ(get_view_coord(105, 40).y, -10);
    // and a window spans the viewport, not the screen
    ASSERT_NE(set_window(true, 0, 0, 99, 99), 0);
    EXPECT_EQ(get_view_coord_w(99, 0).x, 99);
    EXPECT_EQ(get_view_coord_w(99, 0).y, 99);
    set_pixel(get_view_coord_w(99, 0).x, get_view_coord_w(99, 0).y);
    EXPECT_EQ(pixel(199, 149), 1);
    // and drawing outside it is clipped; reading outside it reports -1
    EXPECT_EQ(set_pixel(100, 0), -1);
    EXPECT_EQ(pixel(200, 50), 0);
    EXPECT_EQ(get_pixel(-1, 0), -1);
    // and when the viewport is the whole screen again, the same window spans the screen
    set_viewport(0, 0, 639, 479);
    EXPECT_EQ(get_view_coord_w(99, 0).x, 639);
    EXPECT_EQ(get_view_coord_w(99, 0).y, 479);
}

TEST_F(CoordinatesTest, WindowFiguresLandOnTheMappedPixels) {
    // Given a window of 10 pixels per unit on a 640 x 200 screen
    ASSERT_NE(set_video_mode(6), 0);
    ASSERT_NE(set_window(true, 0, 0, 63.9, 19.9), 0);
    // when a border and a line are drawn in window coordinates
    rectangle_w(RECT_BORDER, 1, 19.9, 1.3, 19.6);
    move_to_w(0, 19.5);
    line_to_w(0.3, 19.5);
    // then they cover the pixels the mapping gives
    EXPECT_EQ(picture(0, 0, 14, 5), (std::vector<std::string>{
                                        "..........1111.",
                                        "..........1..1.",
                                        "..........1..1.",
                                        "..........1111.",
                                        "1111...........",
                                        "...............",
                                    }));
    // and a line to a point far outside keeps its direction
    set_viewport(0, 0, 639, 199);
    clear_screen(CLEAR_SCREEN);
    ASSERT_NE(set_window(false, 0, 0, 639, 199), 0);
    move_to_w(0, 0);
    line_to_w(1e9, 1e9);
    EXPECT_EQ(pixel(150, 150), 1);
    EXPECT_EQ(pixel(199, 199), 1);
    EXPECT_EQ(pixel(200, 199), 0);
}

}  // namespace
