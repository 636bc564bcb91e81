// Axes, grid and tick labels: where the ticks fall, how labels sit, which
// line styles the grid uses, what overlay and the axis flag leave out, and
// the areas whose extent allows no ticks.
#include "plot_fixture.h"

#include "plot/plot.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

class AxesTest : public PlotTest {
protected:
    void SetUp() override {
        PlotTest::SetUp();
        std::strcpy(settings.function_text, "x*y");
        settings.flags = FLAG_SHOW_AXIS;
    }

    // The screen with nothing but the caption drawn from row.
    std::vector<uint8_t> caption_only_screen(int16_t row) {
        const std::vector<uint8_t> kept = screen();
        clear_screen(CLEAR_SCREEN);
        move_to(8, row);
        out_gtext("0 = ");
        out_gtext(settings.function_text);
        std::vector<uint8_t> expected = screen();
        restore(kept);
        return expected;
    }

    void restore(const std::vector<uint8_t>& pixels) {
        for (int y = 0; y < config.pixels_down; ++y) {
            for (int x = 0; x < config.pixels_across; ++x) {
                pc::video_set_pixel(m.video, x, y, pixels[size_t(y) * size_t(config.pixels_across) + size_t(x)]);
            }
        }
    }

    int16_t column_of(double x) { return get_view_coord_w(x, 0.0).x; }
    int16_t row_of(double y) { return get_view_coord_w(0.0, y).y; }
};

TEST(TickStep, SpansEightToTwentyStepsOfOneTwoOrFive) {
    struct Case {
        double extent;
        double step;
    };
    const Case cases[] = {{20, 1},    {15, 1},       {5, 0.5},         {3, 0.2},
                          {2, 0.1},   {10, 1},       {0.003, 0.0002},  {4000, 500},
                          {0, 0},     {-3, 0},       {INF, 0},         {NOT_A_NUMBER, 0},
                          {5e-324, 0}};
    for (const Case& c : cases) {
        // Given an extent, when its step is taken, then it follows the rule
        EXPECT_DOUBLE_EQ(tick_step(c.extent), c.step) << "extent " << c.extent;
    }
}

struct TickCase {
    double x_min;
    double x_max;
    std::vector<double> ticks;  // x ticks away from the vertical axis
};

TEST_F(AxesTest, TicksFallOnMultiplesOfTheStepInsideTheArea) {
    const TickCase cases[] = {
        // the default area: -9 to 9, one unit apart, none at the ends
        {-10, 10, {-9, -8, -7, -6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // 0 outside: the axis at the right edge, a tick at x min itself
        {1, 6, {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5}},
        // every 0.5 and neither end of the area
        {-2.5, 2.5, {-2, -1.5, -1, -0.5, 0.5, 1, 1.5, 2}},
        // far from zero: the run stops when adding the step changes nothing
        {1e17, 1e17 + 10, {1e17}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.x_min);
        // Given an area with axes and tick marks
        clear_screen(CLEAR_SCREEN);
        settings.area.x_min = c.x_min;
        settings.area.x_max = c.x_max;
        // When the axes are drawn
        draw_axes();
        // Then the tick marks above the horizontal axis are at the ticks'
        // columns, apart from the vertical axis and the label beside it
        const double axis_x = c.x_min > 0 ? c.x_max : 0.0;
        const int axis_col = column_of(axis_x);
        const int tick_top = row_of(0.0) - 4;
        std::vector<int> expected;
        for (double t : c.ticks) expected.push_back(column_of(t));
        std::vector<int> seen;
        for (int col : set_columns(tick_top, 0, 639)) {
            if (col < axis_col - 20 || col > axis_col + 10) seen.push_back(col);
        }
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(set_rows(axis_col, 0, 479).size(), 480u) << "the vertical axis";
    }
}

TEST_F(AxesTest, VerticalTicksOfTheDefaultAreaRunFromMinusSevenToSeven) {
    // Given the default area
    // When the axes are drawn
    draw_axes();
    // Then the right ends of the tick marks on the vertical axis are at the
    // rows of -7 to 7, away from the horizontal axis and its labels
    const int tick_right = column_of(0.0) + 4;
    std::vector<int> expected;
    for (int t = 7; t >= -7; --t) {
        if (t != 0) expected.push_back(row_of(t));
    }
    std::vector<int> seen;
    for (int row : set_rows(tick_right, 0, 479)) {
        if (row < row_of(0.0) - 2 || row > row_of(0.0) + 30) seen.push_back(row);
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(AxesTest, LabelsAreCentredUnderAndEndLeftOfTheirTicks) {
    struct Case {
        const char* label;
        double x;
        double y;
        bool on_horizontal_axis;
        int row_offset;
    };
    const Case cases[] = {{"-5", -5, 0, true, 8}, {"3", 0, 3, false, -5}, {"-3", 0, -3, false, -6}};
    // Given the default area with its axes drawn
    draw_axes();
    const std::vector<uint8_t> drawn = screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // When the label alone is drawn where it belongs on a clear screen
        const ViewPoint tick = get_view_coord_w(c.x, c.y);
        const int16_t width_px = get_gtext_extent(c.label);
        const int left = c.on_horizontal_axis ? tick.x - (width_px >> 1) : tick.x - 8 - width_px;
        const int top = tick.y + c.row_offset;
        clear_screen(CLEAR_SCREEN);
        move_to(int16_t(left), int16_t(top));
        out_gtext(c.label);
        // Then the axes' picture holds the same pixels around it
        int differing = 0;
        for (int y = top - 1; y <= top + 12; ++y) {
            for (int x = left - 1; x <= left + width_px; ++x) {
                differing += drawn[size_t(y) * 640 + size_t(x)] != pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_FALSE(set_columns(top + 6, left, left + width_px).empty()) << "label drawn";
    }
}

TEST_F(AxesTest, OverlayAndAxisFlagLeaveOnlyTheCaption) {
    struct Case {
        int16_t mode;
        int16_t overlay;
        uint16_t flags;
        uint8_t caption_line_before;
        int16_t caption_row;
        uint8_t caption_line_after;
    };
    const Case cases[] = {
        {17, 1, FLAG_SHOW_AXIS | FLAG_GRID, 1, 20 + 15, 2},  // overlay: one line lower
        {17, 1, FLAG_SHOW_AXIS, 0, 20, 1},                   // the first plot with overlay
        {17, 0, FLAG_GRID, 5, 20, 1},                        // no axes, whatever the grid
        {15, 0, 0, 0, 14, 1},
        {6, 0, 0, 3, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.caption_row);
        // Given a cleared screen and those settings
        enter_mode(c.mode);
        overlay_graph = c.overlay;
        settings.flags = c.flags;
        settings.caption_line = c.caption_line_before;
        const std::vector<uint8_t> expected = caption_only_screen(c.caption_row);
        // When the axes are drawn
        draw_axes();
        // Then the caption is all there is, and the count moved on
        EXPECT_TRUE(screen() == expected);
        EXPECT_EQ(settings.caption_line, c.caption_line_after);
    }
}

TEST_F(AxesTest, GridUsesDottedLinesByModeAndSolidAxesOverThem) {
    struct Case {
        int16_t mode;
        int vertical_spacing_px;
    };
    for (const Case c : {Case{6, 4}, Case{17, 8}, Case{15, 8}}) {
        SCOPED_TRACE(c.mode);
        // Given the default area with axes and grid
        enter_mode(c.mode);
        settings.flags = FLAG_SHOW_AXIS | FLAG_GRID;
        // When the axes are drawn
        draw_axes();
        const int last_row = config.pixels_down - 1;
        const int axis_row = row_of(0.0);
        const int axis_col = column_of(0.0);
        // Then the grid line at x = 1 runs up from the bottom row with its
        // dots, with no tick mark where it meets the axis
        const int grid_col = column_of(1.0);
        std::vector<int> expected_rows;
        for (int row = 0; row <= axis_row + 4; ++row) {
            if (row != axis_row && (last_row - row) % c.vertical_spacing_px == 0) expected_rows.push_back(row);
        }
        std::vector<int> rows = set_rows(grid_col, 0, axis_row + 4);
        std::erase(rows, axis_row);
        EXPECT_EQ(rows, expected_rows);
        // and the grid line at y = 3 has one dot in eight from the left edge
        const int grid_row = row_of(3.0);
        std::vector<int> expected_cols;
        for (int col = axis_col + 10; col < 640; ++col) {
            if (col % 8 == 0) expected_cols.push_back(col);
        }
        EXPECT_EQ(set_columns(grid_row, axis_col + 10, 639), expected_cols);
        // and both axes are solid
        EXPECT_EQ(set_columns(axis_row, 0, 639).size(), 640u);
        EXPECT_EQ(set_rows(axis_col, 0, last_row).size(), size_t(config.pixels_down));
        EXPECT_EQ(get_line_style(), 0xFFFF);
        EXPECT_EQ(get_write_mode(), WRITE_PLAIN);
    }
}

TEST_F(AxesTest, AnAxisWithoutExtentLosesItsTicksAndTheOtherKeepsThem) {
    struct Case {
        const char* name;
        PlotArea area;
        bool x_ticked, y_ticked;
    };
    const Case cases[] = {
        {"no width", {3, -7.5, 3, 7.5}, false, true},
        {"no height", {-10, 2, 10, 2}, true, false},
        {"x unbounded", {-INF, -7.5, INF, 7.5}, false, true},
        {"y not a number", {-10, NOT_A_NUMBER, 10, 7.5}, true, false},
        {"neither", {5, INF, 5, INF}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given a screen whose mapping is one unit per pixel, and an area
        // with an empty or unbounded extent
        clear_screen(CLEAR_SCREEN);
        map_pixels_to_units();
        settings.area = c.area;
        const std::vector<uint8_t> caption_only = caption_only_screen(20);
        // When the axes are drawn
        draw_axes();
        // Then a valid axis is drawn through the middle of the screen, the
        // other not at all
        const int mid_row = row_of(0.0);
        const int mid_col = column_of(0.0);
        EXPECT_EQ(mid_row, 240);
        EXPECT_EQ(mid_col, 320);
        EXPECT_EQ(set_columns(mid_row, 0, 639).size() == 640u, c.x_ticked) << "horizontal axis";
        EXPECT_EQ(set_rows(mid_col, 0, 479).size() == 480u, c.y_ticked) << "vertical axis";
        // and a valid x has its tick marks at x = -9..9, as in the default area
        if (c.x_ticked) {
            std::vector<int> expected;
            for (int t = -9; t <= 9; ++t) expected.push_back(column_of(t));
            EXPECT_EQ(expected.front(), 32);
            EXPECT_EQ(set_columns(mid_row - 4, 0, 639), expected);
        }
        // and a valid y at y = 7 down to -7
        if (c.y_ticked) {
            std::vector<int> expected;
            for (int t = 7; t >= -7; --t) expected.push_back(row_of(t));
            EXPECT_EQ(expected.front(), 16);
            EXPECT_EQ(set_rows(mid_col + 4, 0, 479), expected);
        }
        // and with neither, the caption is all there is
        if (!c.x_ticked && !c.y_ticked) {
            EXPECT_TRUE(screen() == caption_only);
        }
    }
}

}  // namespace
