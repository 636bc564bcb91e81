// The picture keeps a PC monitor's 4:3 shape in every window, whole-number
// scaled where it fits, and window positions map back onto the driver's
// virtual screen.
#include "frontend/screen/geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Size {
    int w;
    int h;
};

// Every picture size a mode gives: text 80 x 25 cells of 8 x 16, and the
// graphics modes.
constexpr Size MODE_SIZES[] = {{640, 400}, {320, 200}, {640, 200}, {720, 348},
                               {640, 350}, {640, 480}};

TEST(Geometry, PictureRectForWindowsAndModes) {
    struct Case {
        Size window;
        Size source;
        PictureRect expected;
    };
    const Case cases[] = {
        {{640, 480}, {640, 400}, {0, 0, 640, 480, 1}},
        {{1280, 1024}, {640, 200}, {0, 32, 1280, 960, 2}},
        {{1920, 1080}, {640, 350}, {320, 60, 1280, 960, 2}},
        {{1920, 1080}, {320, 200}, {320, 60, 1280, 960, 4}},
        {{800, 600}, {720, 348}, {40, 30, 720, 540, 1}},
        {{2560, 1440}, {640, 480}, {320, 0, 1920, 1440, 3}},  // full screen
        {{500, 500}, {640, 480}, {0, 62, 500, 375, 0}},       // smaller than one step
        {{300, 1000}, {640, 200}, {0, 387, 300, 225, 0}},
        {{0, 0}, {640, 200}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PictureRect r = picture_rect(c.window.w, c.window.h, c.source.w, c.source.h);
        SCOPED_TRACE(testing::Message() << c.window.w << "x" << c.window.h << " showing "
                                        << c.source.w << "x" << c.source.h);
        EXPECT_EQ(r.x_px, c.expected.x_px);
        EXPECT_EQ(r.y_px, c.expected.y_px);
        EXPECT_EQ(r.w_px, c.expected.w_px);
        EXPECT_EQ(r.h_px, c.expected.h_px);
        EXPECT_EQ(r.scale, c.expected.scale);
    }
}

TEST(Geometry, EveryWindowShowsFourByThreeInsideItCentred) {
    for (const Size source : MODE_SIZES) {
        for (int w = 160; w <= 3000; w += 97) {
            for (int h = 120; h <= 2000; h += 89) {
                const PictureRect r = picture_rect(w, h, source.w, source.h);
                SCOPED_TRACE(testing::Message() << w << "x" << h << " showing " << source.w
                                                << "x" << source.h);
                ASSERT_LE(r.w_px, w);
                ASSERT_LE(r.h_px, h);
                ASSERT_LE(std::abs(r.w_px * 3 - r.h_px * 4), 4);
                ASSERT_LE(std::abs((w - r.w_px) - 2 * r.x_px), 1);
                ASSERT_LE(std::abs((h - r.h_px) - 2 * r.y_px), 1);
                if (r.scale >= 1) {
                    // Whole multiples: each source column is exactly scale pixels wide.
                    ASSERT_EQ(r.w_px, source.w * r.scale);
                    ASSERT_TRUE(r.w_px + source.w > w || r.h_px + source.w * 3 / 4 > h);
                }
            }
        }
    }
}

TEST(Geometry, FirstWindowIsTheLargestStepThatFitsTheDesktop) {
    EXPECT_EQ(initial_scale(1920, 1080, 640, 400), 2);
    EXPECT_EQ(initial_scale(1280, 1024, 640, 400), 1);
    EXPECT_EQ(initial_scale(3840, 2160, 640, 400), 4);
    EXPECT_EQ(initial_scale(800, 600, 640, 400), 1);
}

TEST(Geometry, WindowPositionsMapOntoTheVirtualScreen) {
    // Given a 640 x 200 picture shown at twice its base size, 32 pixels down
    const PictureRect r{0, 32, 1280, 960, 2};
    struct Case {
        int x_px, y_px;
        VirtualPoint expected;
    };
    const Case cases[] = {
        {0, 32, {0, 0}},        {1279, 991, {639, 199}}, {640, 512, {320, 100}},
        {2, 36, {1, 0}},        {10, 0, {5, 0}},          {10, 1020, {5, 199}},
        {-40, 500, {0, 97}},
    };
    for (const Case& c : cases) {
        // When the mouse is at a window pixel
        const VirtualPoint p = window_to_virtual(r, c.x_px, c.y_px, 640, 200);
        // Then the driver's pointer goes to the matching virtual position, held inside
        EXPECT_EQ(p.x, c.expected.x) << c.x_px << "," << c.y_px;
        EXPECT_EQ(p.y, c.expected.y) << c.x_px << "," << c.y_px;
    }
}

TEST(Geometry, VirtualPositionsMapOntoPixelsAndCells) {
    struct Case {
        int x, y, virtual_w, virtual_h, size_w, size_h;
        VirtualPoint expected;
    };
    const Case cases[] = {
        {639, 199, 640, 200, 320, 200, {319, 199}},  // mode 13: half as many columns
        {639, 199, 640, 200, 80, 25, {79, 24}},      // text cells
        {320, 100, 640, 200, 80, 25, {40, 12}},
        {719, 347, 720, 348, 720, 348, {719, 347}},  // mode 8's own virtual screen
        {900, -3, 640, 480, 640, 480, {639, 0}},
    };
    for (const Case& c : cases) {
        const VirtualPoint p =
            virtual_to_picture(c.x, c.y, c.virtual_w, c.virtual_h, c.size_w, c.size_h);
        EXPECT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
    }
}

}  // namespace
