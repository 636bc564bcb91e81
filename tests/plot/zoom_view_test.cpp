// The interactive view driven by keys and clicks: the area it leaves, the
// cursor's limits, the readout, the dashed box and the software pointer.
#include "plot_fixture.h"

#include "console/input.h"
#include "console/mouse.h"
#include "plot/plot.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

// A view of 11 x 11 pixels over the area 0..10 x 0..10: column c is x = c
// and row r is y = 10 - r, so keys land on whole numbers.
constexpr int16_t SMALL_VIEW_LAST_PX = 10;
constexpr PlotArea SMALL_AREA{0, 0, 10, 10};

class ZoomViewTest : public PlotTest {
protected:
    PlotArea run_small_view(const std::vector<ViewInput>& inputs, PlotArea area = SMALL_AREA) {
        host.inputs.assign(inputs.begin(), inputs.end());
        zoom_view(0, 0, SMALL_VIEW_LAST_PX, SMALL_VIEW_LAST_PX, area.x_min, area.y_min, area.x_max,
                  area.y_max);
        EXPECT_TRUE(host.inputs.empty()) << "the view ended before its last input";
        return area;
    }
    PlotArea run_full_view(const std::vector<ViewInput>& inputs) {
        host.inputs.assign(inputs.begin(), inputs.end());
        PlotArea area = settings.area;
        zoom_view(0, 0, 639, 479, area.x_min, area.y_min, area.x_max, area.y_max);
        return area;
    }
};

void expect_area(const PlotArea& got, const PlotArea& want) {
    EXPECT_EQ(got.x_min, want.x_min);
    EXPECT_EQ(got.y_min, want.y_min);
    EXPECT_EQ(got.x_max, want.x_max);
    EXPECT_EQ(got.y_max, want.y_max);
}

TEST_F(ZoomViewTest, AcceptWithoutChangeLeavesAreaScreenAndDisplayAsTheyWere) {
    struct Case {
        const char* name;
        bool mouse;
        ViewInput end;
    };
    const Case cases[] = {{"Enter", false, key(KEY_ENTER)},
                          {"Esc", true, key(KEY_ESC)},
                          {"both buttons", true, click(pc::BUTTON_LEFT | pc::BUTTON_RIGHT, 100, 100)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given a plot on the screen
        use_mouse(c.mouse);
        clear_screen(CLEAR_SCREEN);
        draw_axes();
        const std::vector<uint8_t> before = screen();
        // When the view ends at once
        const PlotArea area = run_full_view({c.end});
        // Then the area, the screen and the display settings are back
        expect_area(area, settings.area);
        EXPECT_TRUE(screen() == before) << "the box was not erased";
    }
}

TEST_F(ZoomViewTest, ZoomOutGrowsTheMarginsByTheRatioOfTheExtents) {
    // Given the area 0..10 and a box 4..6 set by keys or by clicks
    const std::vector<ViewInput> by_keys = {key(KEY_LEFT),  key(KEY_DOWN), key(KEY_F1),
                                            key(KEY_RIGHT), key(KEY_RIGHT), key(KEY_UP),
                                            key(KEY_UP),    key(KEY_F2),    key(KEY_CTRL_ENTER)};
    const std::vector<ViewInput> by_clicks = {
        click(pc::BUTTON_LEFT, 4, 6), click(pc::BUTTON_RIGHT, 6, 4),
        click(pc::BUTTON_LEFT | pc::BUTTON_RIGHT, 5, 5, pc::SHIFT_CTRL)};
    for (const bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "clicks" : "keys");
        use_mouse(mouse);
        // When the view zooms out
        const PlotArea area = run_small_view(mouse ? by_clicks : by_keys);
        // Then the area becomes -16..26 in both axes, and the whole screen
        // is the viewport again, written plain, the pointer free to roam it
        expect_area(area, PlotArea{-16, -16, 26, 26});
        EXPECT_GE(set_pixel(639, 479), 0);
        EXPECT_EQ(get_write_mode(), WRITE_PLAIN);
        if (mouse) {
            EXPECT_EQ(m.mouse.max_x, 639);
            EXPECT_EQ(m.mouse.max_y, 479);
            EXPECT_FALSE(pc::mouse_pointer_visible(m.mouse));
        }
    }
}

TEST_F(ZoomViewTest, BoxOfNoSizeIsWidenedToAHundredthOfTheEntryExtent) {
    // Given a left and a right click on one point
    use_mouse(true);
    const PlotArea area = run_small_view(
        {click(pc::BUTTON_LEFT, 3, 7), click(pc::BUTTON_RIGHT, 3, 7), key(KEY_ENTER)});
    // Then the area starts there and is 1/100 of the old one wide and high
    expect_area(area, PlotArea{3, 3, 3 + 10.0 / 100, 3 + 10.0 / 100});
}

TEST_F(ZoomViewTest, ABoxThatCannotBeWidenedKeepsTheAxisAsItWas) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double above_one = std::nextafter(1.0, 2.0);
    const std::vector<ViewInput> point_box = {key(KEY_F1), key(KEY_F2), key(KEY_ENTER)};
    struct Case {
        const char* name;
        PlotArea entry;
        std::vector<ViewInput> inputs;
        PlotArea area;
    };
    const Case cases[] = {
        // a hundredth of one unit in the last place adds nothing
        {"x one ulp wide", {1, 0, above_one, 10}, point_box, {1, 5, above_one, 5.1}},
        {"y three subnormals high", {0, 0, 10, 3 * tiny}, point_box, {5, 0, 5.1, 3 * tiny}},
        // the widened box would end past the largest double
        {"x at the largest doubles", {0, 0, 1.79e308, 10}, {key(KEY_PGUP), key(KEY_F1), key(KEY_F2),
                                                            key(KEY_ENTER)},
         {0, 10, 1.79e308, 10.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given the entry area, when a box of no size is accepted
        use_mouse(false);
        const PlotArea area = run_small_view(c.inputs, c.entry);
        // Then the axis it cannot widen keeps its entry bounds, and the
        // other is widened to a hundredth of its extent
        expect_area(area, c.area);
    }
}

TEST_F(ZoomViewTest, EdgesFollowTheCursorAndTheCornersStayInOrder) {
    for (const char* letters : {"LRBT", "lrbt"}) {
        SCOPED_TRACE(letters);
        auto edge = [&](int i) { return key(static_cast<KeyCode>(letters[i])); };
        const ViewInput left = key(KEY_LEFT);
        const ViewInput right = key(KEY_RIGHT);
        const ViewInput up = key(KEY_UP);
        const ViewInput down = key(KEY_DOWN);
        // Given the left edge set right of the right one, and the bottom
        // edge above the top one, from the centre (5, 5)
        const PlotArea area = run_small_view({
            right, right, right, edge(0),                   // (8, 5): x1 = 8
            left, left, left, left, left, left, edge(1),    // (2, 5): x2 = 2
            up, up, up, edge(2),                            // (2, 2): y1 = 8
            down, down, down, down, down, down, edge(3),    // (2, 8): y2 = 2
            key(KEY_ENTER),
        });
        // Then corner 1 is the lower left and corner 2 the upper right
        expect_area(area, PlotArea{2, 2, 8, 8});
    }
}

TEST_F(ZoomViewTest, CursorStopsAtTheViewsEdgesAndCorners) {
    struct Case {
        const char* name;
        std::vector<ViewInput> inputs;
        PlotArea area;
    };
    const double widened = 10.0 + 10.0 / 100;
    const Case cases[] = {
        {"Home", {key(KEY_HOME), key(KEY_F1)}, {0, 10, 10, widened}},
        {"PgUp", {key(KEY_PGUP), key(KEY_F1)}, {10, 10, widened, widened}},
        {"End", {key(KEY_END), key(KEY_F1)}, {0, 0, 10, 10}},
        {"PgDn", {key(KEY_PGDN), key(KEY_F1)}, {10, 0, widened, 10}},
        {"4", {key('4'), key('R')}, {0, 0, 0.1, 10}},
        {"6", {key('6'), key('L')}, {10, 0, widened, 10}},
        {"Shift+Right", {key(KEY_SHIFT_RIGHT), key('L')}, {10, 0, widened, 10}},
        {"8", {key('8'), key('B')}, {0, 10, 10, widened}},
        {"Shift+Up", {key(KEY_SHIFT_UP), key('B')}, {0, 10, 10, widened}},
        {"2", {key('2'), key('T')}, {0, 0, 10, 0.1}},
        {"Shift+Down", {key(KEY_SHIFT_DOWN), key('T')}, {0, 0, 10, 0.1}},
        {"Shift+Left", {key(KEY_SHIFT_LEFT), key('R')}, {0, 0, 0.1, 10}},
        {"Left x 6", {key(KEY_LEFT), key(KEY_LEFT), key(KEY_LEFT), key(KEY_LEFT), key(KEY_LEFT),
                      key(KEY_LEFT), key('R')},
         {0, 0, 0.1, 10}},
        {"unknown keys", {key(KEY_F5), key('z'), key(KEY_TAB), key('L')}, {5, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given the cursor at the centre (5, 5), when the keys are pressed
        // and an edge or corner set there, then it is at the view's edge
        std::vector<ViewInput> inputs = c.inputs;
        inputs.push_back(key(KEY_ENTER));
        expect_area(run_small_view(inputs), c.area);
    }
}

TEST_F(ZoomViewTest, SpaceShowsTheCursorsCoordinatesAtTheBottomLeft) {
    // Given the default area on the whole screen
    FontInfo font;
    ASSERT_GE(get_font_info(&font), 0);
    const int16_t h = font.pixel_height;
    const int16_t w = font.average_width;
    // When the space bar is pressed with the cursor at the centre
    run_full_view({key(KEY_SPACE), key(KEY_ENTER)});
    const std::vector<uint8_t> shown = screen();
    // Then the readout box holds the x of column 320 and the y of row 240
    clear_screen(CLEAR_SCREEN);
    set_viewport(8, int16_t(479 - 3 * h - 4), int16_t(8 + 20 * w), int16_t(479 - (h >> 1)));
    move_to(0, int16_t(h >> 2));
    out_gtext(" X = +0.015649452");
    move_to(0, int16_t(h + 2));
    out_gtext(" Y = -0.01565762");
    set_viewport(0, 0, 639, 479);
    EXPECT_TRUE(screen() == shown);
    EXPECT_GT(set_columns(479 - 3 * h - 4 + (h >> 2) + 6, 8, 8 + 20 * w).size(), 10u);
}

TEST_F(ZoomViewTest, ReadoutClearsItsBoxAndIsLeftOutWithoutAFont) {
    // Given a screen full of set pixels
    rectangle(RECT_FILL, 0, 0, 639, 479);
    // When the space bar is pressed without a font
    unregister_fonts();
    run_full_view({key(KEY_SPACE), key(KEY_ENTER)});
    // Then nothing was cleared
    EXPECT_EQ(set_columns(477, 0, 639).size(), 640u);
    EXPECT_EQ(set_rows(8, 0, 479).size(), 480u);
}

TEST_F(ZoomViewTest, AreaWithoutExtentOnEntryStaysFinite) {
    // Given an area with no width
    use_mouse(false);
    // When the view zooms out at once
    const PlotArea area = run_small_view({key(KEY_CTRL_ENTER)}, PlotArea{3, 0, 3, 10});
    // Then x keeps its one value and y zooms out to itself
    expect_area(area, PlotArea{3, 0, 3, 10});
}

TEST_F(ZoomViewTest, TheBoxSetsOnlyAnAxisThatHasAnExtent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // From the centre (5, 5): corner 1 at (3, 7), corner 2 at (8, 2), which
    // on the small view's 0..10 are x 3..8 and y 3..8.
    std::vector<ViewInput> box = {key(KEY_LEFT), key(KEY_LEFT), key(KEY_DOWN), key(KEY_DOWN),
                                  key(KEY_F1)};
    box.insert(box.end(), 5, key(KEY_RIGHT));
    box.insert(box.end(), 5, key(KEY_UP));
    box.push_back(key(KEY_F2));
    box.push_back(key(KEY_ENTER));
    struct Case {
        const char* name;
        PlotArea entry;
        std::vector<ViewInput> inputs;
        PlotArea area;
    };
    const Case cases[] = {
        {"no width", {3, 0, 3, 10}, box, {3, 3, 3, 8}},
        {"no height", {0, -2, 10, -2}, box, {3, -2, 8, -2}},
        {"x not a number", {nan, 0, nan, 10}, box, {nan, 3, nan, 8}},
        {"y unbounded", {0, -inf, 10, inf}, box, {3, -inf, 8, inf}},
        {"neither, zoom out", {1, 2, 1, inf}, {key(KEY_F1), key(KEY_CTRL_ENTER)}, {1, 2, 1, inf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given a mapping of pixels left from before and the entry area
        use_mouse(false);
        map_pixels_to_units();
        // When a box is set and accepted
        const PlotArea area = run_small_view(c.inputs, c.entry);
        // Then the axis without extent keeps its bounds, NaN included, and
        // the other takes the box in its own units
        for (const auto& [got, want] : {std::pair{area.x_min, c.area.x_min}, {area.x_max, c.area.x_max},
                                        {area.y_min, c.area.y_min}, {area.y_max, c.area.y_max}}) {
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(got));
            } else {
                EXPECT_EQ(got, want);
            }
        }
    }
}

TEST_F(ZoomViewTest, TheReadoutShowsTheBoundOfAnAxisWithoutExtent) {
    // Given an area three wide in x and none in y
    FontInfo font;
    ASSERT_GE(get_font_info(&font), 0);
    const int16_t h = font.pixel_height;
    const int16_t w = font.average_width;
    settings.area = PlotArea{-1, 2.5, 2, 2.5};
    // When the space bar is pressed with the cursor at the centre
    run_full_view({key(KEY_SPACE), key(KEY_ENTER)});
    const std::vector<uint8_t> shown = screen();
    // Then the readout holds the x of column 320 and the one y of the area
    clear_screen(CLEAR_SCREEN);
    set_viewport(8, int16_t(479 - 3 * h - 4), int16_t(8 + 20 * w), int16_t(479 - (h >> 1)));
    move_to(0, int16_t(h >> 2));
    out_gtext(" X = +0.50234742");
    move_to(0, int16_t(h + 2));
    out_gtext(" Y = +2.5");
    set_viewport(0, 0, 639, 479);
    EXPECT_TRUE(screen() == shown);
}

TEST_F(ZoomViewTest, ZoomOutNeverLeavesABoundThatIsNotFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    // On the small view, columns 4 and 6 of an x extent E are 0.4 E and 0.6 E.
    const std::vector<ViewInput> box_4_to_6 = {key(KEY_LEFT), key('L'), key(KEY_RIGHT),
                                               key(KEY_RIGHT), key('R'), key(KEY_CTRL_ENTER)};
    struct Case {
        const char* name;
        PlotArea entry;
        std::vector<ViewInput> inputs;
        PlotArea area;  // what zoom out leaves
    };
    const Case cases[] = {
        // margins of 4e307 grown five times pass the largest double
        {"past the largest double", {0, 0, 1e308, 10}, box_4_to_6, {0, 0, 1e308, 10}},
        // both bounds infinite: the extent is not a number
        {"both bounds infinite", {inf, 0, inf, 10}, {key(KEY_CTRL_ENTER)}, {inf, 0, inf, 10}},
        {"from -infinity to infinity", {-inf, 0, inf, 10}, {key(KEY_CTRL_ENTER)}, {-inf, 0, inf, 10}},
        // bounds that stay finite but whose extent would not
        {"extent past the largest double", {-8e307, 0, 8e307, 10}, box_4_to_6,
         {-8e307, 0, 8e307, 10}},
        // margin times extent overflows, the new bounds do not
        {"large margins", {0, 0, 1e160, 10}, box_4_to_6, {-1.6e160, 0, 2.6e160, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given the entry area, when the view zooms out of the box
        use_mouse(false);
        const PlotArea area = run_small_view(c.inputs, c.entry);
        // Then an axis that would leave the doubles stays as it was, and
        // the other one grows
        EXPECT_DOUBLE_EQ(area.x_min, c.area.x_min);
        EXPECT_DOUBLE_EQ(area.x_max, c.area.x_max);
        expect_area(PlotArea{0, area.y_min, 0, area.y_max}, PlotArea{0, c.area.y_min, 0, c.area.y_max});
    }
}

TEST_F(ZoomViewTest, DashesMoveOnWithEachDrawingAndEachPairCancels) {
    // Given a window of one unit per pixel and XOR writing
    map_pixels_to_units();
    set_write_mode(WRITE_XOR);
    for (const uint16_t style : {0x6666, 0x3333, 0x9999, 0xCCCC, 0x6666}) {
        SCOPED_TRACE(style);
        // When the box is drawn, its top side from column 0 shows the style
        draw_zoom_box(0, 470, 31, 479);
        std::string row;
        std::string expected;
        for (int x = 0; x < 32; ++x) {
            row += pixel(x, 0) ? '#' : '.';
            expected += (style & (0x8000 >> (x % 16))) ? '#' : '.';
        }
        EXPECT_EQ(row, expected);
        // and drawing it again erases it
        draw_zoom_box(0, 470, 31, 479);
        EXPECT_TRUE(set_columns(0, 0, 639).empty());
        EXPECT_TRUE(set_rows(0, 0, 479).empty());
    }
}

TEST_F(ZoomViewTest, WithoutAMouseTheSoftwarePointerMarksTheCursor) {
    // Given no mouse driver and the pointer images built
    use_mouse(false);
    build_software_pointer();
    ASSERT_NE(pointer_shape_image, nullptr);
    host.record_screens = true;
    // When the cursor moves right once and the view ends
    run_full_view({key(KEY_RIGHT), key(KEY_ENTER)});
    // Then the pointer was drawn at the cursor each time and is gone after
    ASSERT_EQ(host.screens_at_input.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const int left = 320 + i;
        std::string drawn;
        std::string expected;
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 16; ++c) {
                drawn += host.screens_at_input[size_t(i)][size_t(240 + r) * 640 + size_t(left + c)] ? '#' : '.';
                expected += (POINTER_SHAPE_MASK[r] & (0x8000 >> c)) ? '#' : '.';
            }
        }
        EXPECT_EQ(drawn, expected) << "input " << i;
    }
    EXPECT_TRUE(set_columns(240, 300, 360).empty());
}

TEST_F(ZoomViewTest, WithoutPointerImagesNoPointerIsDrawn) {
    // Given no mouse driver and no pointer images
    use_mouse(false);
    uint8_t* const built_shape = pointer_shape_image;
    pointer_shape_image = nullptr;
    host.record_screens = true;
    // When the view waits for a key
    run_full_view({key(KEY_ENTER)});
    pointer_shape_image = built_shape;
    // Then the screen under the cursor stayed clear
    ASSERT_EQ(host.screens_at_input.size(), 1u);
    int lit = 0;
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) lit += host.screens_at_input[0][size_t(240 + r) * 640 + size_t(320 + c)];
    }
    EXPECT_EQ(lit, 0);
}

}  // namespace
