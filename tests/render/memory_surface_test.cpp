// The memory surface: any size, drawn on by the display services like mode
// 17; and a surface that holds one tile only, which must draw exactly the
// tile's pixels of what the whole surface would show, and nothing else.

#include "display/display.h"
#include "pc/machine.h"
#include "pc/video.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MemorySurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::reset_machine(pc::machine());
        reset_display_state();
    }
    static pc::VideoAdapter& adapter() { return pc::machine().video; }
};

// A picture with every kind of drawing the plot uses: masked fills across
// byte edges, lines in window coordinates and pixels.
void draw_sample() {
    static constexpr uint8_t CHECKERBOARD[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    set_window(true, -10, -7.5, 10, 7.5);
    set_fill_mask(CHECKERBOARD);
    rectangle(RECT_FILL, 3, 5, 1500, 61);
    rectangle(RECT_FILL, 1990, 1000, 1999, 1199);
    set_fill_mask(nullptr);
    rectangle(RECT_FILL, 700, 300, 713, 900);
    set_line_style(0x8080);
    move_to_w(-10, 0);
    line_to_w(10, 0);
    set_line_style(0xFFFF);
    move_to_w(0, -7.5);
    line_to_w(0, 7.5);
    move_to_w(-9, -7);
    line_to_w(9.5, 6.5);
    set_pixel(1999, 1199);
}

}  // namespace

TEST_F(MemorySurfaceTest, AnySizeUpToTheLimitIsAcceptedAndReportedLikeAMode) {
    struct Size {
        int16_t width, height;
        bool accepted;
    };
    const Size sizes[] = {{1, 1, true},         {640, 480, true},   {3840, 2160, true}, {16384, 3, true},
                          {3, 16384, true},     {0, 10, false},     {10, 0, false},     {16385, 10, false},
                          {10, 16385, false},   {-5, 10, false}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        ASSERT_NE(set_video_mode(17), 0);
        EXPECT_EQ(set_memory_surface(s.width, s.height) != 0, s.accepted);
        VideoConfig config;
        get_video_config(&config);
        if (s.accepted) {
            EXPECT_EQ(config.pixels_across, s.width);
            EXPECT_EQ(config.pixels_down, s.height);
            EXPECT_EQ(config.mode, MODE_MEMORY_SURFACE);
            EXPECT_EQ(config.colours, 2);
            EXPECT_EQ(config.bits_per_pixel, 1);
            EXPECT_EQ(adapter().memory.size(), size_t((s.width + 7) / 8) * size_t(s.height));
            EXPECT_EQ(get_color(), 1);
        } else {
            EXPECT_EQ(config.mode, 17) << "a refused surface leaves the mode as it was";
        }
    }
    // The adapter's own mode setting never enters it.
    EXPECT_EQ(set_video_mode(MODE_MEMORY_SURFACE), 0);
}

TEST_F(MemorySurfaceTest, At640x480ItDrawsWhatMode17Draws) {
    ASSERT_NE(set_video_mode(17), 0);
    draw_sample();
    const std::vector<uint8_t> mode_17 = adapter().memory;
    ASSERT_NE(set_memory_surface(640, 480), 0);
    draw_sample();
    EXPECT_TRUE(adapter().memory == mode_17);
}

TEST_F(MemorySurfaceTest, ImagesOfItsRowsAreMode17s) {
    // Rectangles starting on a byte and off it, ending inside a byte, at the
    // right edge and past it
    struct Rectangle {
        int16_t x1, y1, x2, y2;
    };
    const Rectangle rectangles[] = {
        {0, 0, 639, 479}, {8, 3, 20, 70}, {3, 0, 600, 9}, {624, 100, 639, 200}, {632, 40, 700, 60}, {0, 470, 7, 490},
    };
    const auto images = [&] {
        draw_sample();
        std::vector<std::vector<uint8_t>> all;
        for (const Rectangle& r : rectangles) {
            std::vector<uint8_t> image(image_size(r.x1, r.y1, r.x2, r.y2));
            get_image(r.x1, r.y1, r.x2, r.y2, image.data());
            all.push_back(image);
        }
        return all;
    };
    ASSERT_NE(set_video_mode(17), 0);
    const auto mode_17 = images();
    ASSERT_NE(set_memory_surface(640, 480), 0);
    EXPECT_TRUE(images() == mode_17);
}

TEST_F(MemorySurfaceTest, ATileHoldsExactlyItsPartOfTheWholePicture) {
    // Given the whole picture drawn on a surface holding every pixel
    ASSERT_NE(set_memory_surface(2000, 1200), 0);
    draw_sample();
    const pc::VideoAdapter whole = adapter();
    const auto settings = save_display_settings();

    const pc::PixelRect tiles[] = {
        {0, 0, 255, 99}, {696, 290, 719, 310}, {1992, 1100, 1999, 1199}, {8, 56, 15, 63}, {1496, 0, 1503, 1199},
    };
    for (const pc::PixelRect& t : tiles) {
        SCOPED_TRACE(std::to_string(t.left) + "," + std::to_string(t.top));
        // When the same drawing is made on a surface holding only the tile,
        // with the whole picture's settings
        ASSERT_TRUE(pc::video_set_memory_surface(adapter(), 2000, 1200, t));
        restore_display_settings(*settings);
        draw_sample();

        // Then the tile's pixels are the whole picture's, and every pixel
        // outside reads 0
        int wrong = 0;
        for (int y = 0; y < 1200; ++y)
            for (int x = 0; x < 2000; ++x) {
                const bool in_tile = x >= t.left && x <= t.right && y >= t.top && y <= t.bottom;
                const uint8_t expected = in_tile ? pc::video_get_pixel(whole, x, y) : 0;
                wrong += pc::video_get_pixel(adapter(), x, y) != expected;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(adapter().memory.size(), size_t((t.right - t.left) / 8 + 1) * size_t(t.bottom - t.top + 1));
    }
}

TEST_F(MemorySurfaceTest, LinesInWindowCoordinatesReachTheFarEdgeOfTheLargestSurface) {
    // Given the widest and the tallest surfaces, mapped onto the default area
    struct Size {
        int16_t width, height;
    };
    for (const Size s : {Size{16384, 9}, Size{9, 16384}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        ASSERT_NE(set_memory_surface(s.width, s.height), 0);
        ASSERT_NE(set_window(true, -10, -7.5, 10, 7.5), 0);
        // When the two axes are drawn from edge to edge
        move_to_w(-10, 0);
        line_to_w(10, 0);
        move_to_w(0, -7.5);
        line_to_w(0, 7.5);
        // Then both ends of each are lit
        const int mid_x = s.width / 2, mid_y = s.height / 2;
        EXPECT_EQ(pc::video_get_pixel(adapter(), 0, mid_y), 1);
        EXPECT_EQ(pc::video_get_pixel(adapter(), s.width - 1, mid_y), 1);
        EXPECT_EQ(pc::video_get_pixel(adapter(), mid_x, 0), 1);
        EXPECT_EQ(pc::video_get_pixel(adapter(), mid_x, s.height - 1), 1);
    }
}
