// What the page's canvases are given: the picture kept as the canvas holds
// it, with the rectangle that changed since the last present, and the pointer
// alone. Drawn over the picture, the pointer must give what the window shows.
#include "frontend/web/web_screen.h"

#include "pc/machine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class WebScreenTest : public testing::Test {
protected:
    void SetUp() override { pc::reset_machine(m); }

    void scribble() {
        uint32_t seed = 4242;
        for (uint8_t& byte : m.video.memory) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<uint8_t>(seed >> 16);
        }
        for (pc::TextCell& cell : m.video.text) {
            seed = seed * 1103515245u + 12345u;
            cell = {static_cast<uint8_t>(seed >> 16), static_cast<uint8_t>(seed >> 24)};
        }
        m.video.changed = true;
    }

    // The window's frame in the canvas's byte order.
    std::vector<uint32_t> window_frame(const FrameOptions& options) const {
        Frame f;
        render_frame(m.video, options, f);
        std::vector<uint32_t> out;
        for (const uint32_t p : f.pixels) out.push_back((p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16));
        return out;
    }

    // The two canvases as the page stacks them: the pointer over the picture
    // wherever it is not clear.
    static std::vector<uint32_t> stacked(const WebScreen& s) {
        std::vector<uint32_t> out = s.picture_rgba;
        for (int y = 0; y < s.pointer.frame.h_px; ++y) {
            for (int x = 0; x < s.pointer.frame.w_px; ++x) {
                const uint32_t p = s.pointer_rgba[static_cast<size_t>(y * s.pointer.frame.w_px + x)];
                if ((p >> 24) == 0) continue;
                out[static_cast<size_t>((s.pointer.y_px + y) * s.w_px + s.pointer.x_px + x)] = p;
            }
        }
        return out;
    }

    pc::Machine& m = pc::machine();
};

TEST_F(WebScreenTest, OnlyWhatChangedIsHandedOverAndTheCanvasStaysWhole) {
    // Given mode 17 with a picture, rendered once: all of it is new
    ASSERT_TRUE(pc::video_set_mode(m.video, 17));
    scribble();
    WebScreen s;
    web_screen_render(s, m.video, {}, false);
    EXPECT_EQ(s.changed.w_px * s.changed.h_px, 640 * 480);
    // When nothing changes, nothing is handed over
    web_screen_render(s, m.video, {}, false);
    EXPECT_EQ(s.changed.w_px, 0);
    // When two pixels change, the rectangle holds just those two
    pc::video_set_pixel(m.video, 100, 50, pc::video_get_pixel(m.video, 100, 50) ^ 1u);
    pc::video_set_pixel(m.video, 130, 52, pc::video_get_pixel(m.video, 130, 52) ^ 1u);
    web_screen_render(s, m.video, {}, false);
    EXPECT_EQ(s.changed.x_px, 100);
    EXPECT_EQ(s.changed.y_px, 50);
    EXPECT_EQ(s.changed.w_px, 31);
    EXPECT_EQ(s.changed.h_px, 3);
    // and the canvas's picture is the window's, every pixel
    EXPECT_EQ(s.picture_rgba, window_frame({}));
    // When the mode changes size, all of it is new again
    ASSERT_TRUE(pc::video_set_mode(m.video, 6));
    web_screen_render(s, m.video, {}, false);
    EXPECT_EQ(s.changed.w_px * s.changed.h_px, 640 * 200);
    EXPECT_EQ(s.picture_rgba, window_frame({}));
}

TEST_F(WebScreenTest, ScreensOfTwoSizesInTurnKeepThePictureWhole) {
    // Given the text screen and a graphics view of another size, in turn,
    // as each plot goes from the settings screen to the view and back
    WebScreen s;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_TRUE(pc::video_set_mode(m.video, 3));
        scribble();
        m.video.cursor_row = 3;
        m.video.cursor_col = 9;
        web_screen_render(s, m.video, {.cursor_on = true}, false);
        EXPECT_EQ(s.picture_rgba, window_frame({.cursor_on = true}));
        // When only the cursor blinks, then when a cell changes
        web_screen_render(s, m.video, {.cursor_on = false}, true);
        EXPECT_EQ(s.picture_rgba, window_frame({.cursor_on = false}));
        m.video.text[5] = {'Q', 0x1E};
        m.video.changed = true;
        web_screen_render(s, m.video, {.cursor_on = false}, false);
        EXPECT_EQ(s.picture_rgba, window_frame({.cursor_on = false}));
        web_screen_render(s, m.video, {.cursor_on = true}, true);
        EXPECT_EQ(s.picture_rgba, window_frame({.cursor_on = true}));
        // Then the view, and a pixel changed in it: always the window's picture
        ASSERT_TRUE(pc::video_set_mode(m.video, 17));
        scribble();
        web_screen_render(s, m.video, {}, false);
        EXPECT_EQ(s.changed.w_px * s.changed.h_px, 640 * 480);
        pc::video_set_pixel(m.video, 7, 7, pc::video_get_pixel(m.video, 7, 7) ^ 1u);
        web_screen_render(s, m.video, {}, false);
        EXPECT_EQ(s.changed.w_px * s.changed.h_px, 1);
        EXPECT_EQ(s.picture_rgba, window_frame({}));
    }
}

TEST_F(WebScreenTest, ACursorBlinkRedrawsItsCellAsAWholeRenderWould) {
    // Given the text screen rendered with the cursor on at row 7, column 30
    scribble();
    m.video.cursor_row = 7;
    m.video.cursor_col = 30;
    m.video.cursor_visible = true;
    WebScreen s;
    web_screen_render(s, m.video, {.cursor_on = true}, false);
    // When the cursor blinks off, with nothing else changed
    web_screen_render(s, m.video, {.cursor_on = false}, true);
    // Then the picture is the whole render's, and only the cursor's cell changed
    FrameOptions off;
    off.cursor_on = false;
    EXPECT_EQ(s.picture_rgba, window_frame(off));
    ASSERT_GT(s.changed.w_px, 0);
    EXPECT_GE(s.changed.x_px, 30 * 8);
    EXPECT_LE(s.changed.x_px + s.changed.w_px, 31 * 8);
    EXPECT_GE(s.changed.y_px, 7 * 16);
    EXPECT_LE(s.changed.y_px + s.changed.h_px, 8 * 16);
}

struct PointerCase {
    int mode;
    int x;  // on the driver's virtual screen
    int y;
};

constexpr PointerCase POINTER_CASES[] = {
    {17, 100, 50},   // the arrow in the picture
    {17, 635, 470},  // cut at the right and bottom edges
    {13, 201, 20},   // 320 pixels across a 640-wide virtual screen
    {3, 320, 100},   // the text pointer's cell
    {3, 639, 199},   // the last cell
};

TEST_F(WebScreenTest, ThePointerOverThePictureIsWhatTheWindowShows) {
    for (const PointerCase& c : POINTER_CASES) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.x << ", " << c.y);
        ASSERT_TRUE(pc::video_set_mode(m.video, c.mode));
        scribble();
        FrameOptions options;
        options.pointer_shown = true;
        options.pointer_x = c.x;
        options.pointer_y = c.y;
        WebScreen s;
        web_screen_render(s, m.video, options, false);
        ASSERT_GT(s.pointer.frame.w_px, 0);
        EXPECT_EQ(stacked(s), window_frame(options));
    }
}

TEST_F(WebScreenTest, ThePointerCanvasIsTouchedOnlyWhenThePointerChanged) {
    ASSERT_TRUE(pc::video_set_mode(m.video, 17));
    FrameOptions options;
    options.pointer_shown = true;
    options.pointer_x = 100;
    options.pointer_y = 50;
    WebScreen s;
    web_screen_render(s, m.video, options, false);
    EXPECT_TRUE(s.pointer_changed);
    web_screen_render(s, m.video, options, false);
    EXPECT_FALSE(s.pointer_changed);
    options.pointer_x = 101;
    web_screen_render(s, m.video, options, false);
    EXPECT_TRUE(s.pointer_changed);
    options.pointer_shown = false;
    web_screen_render(s, m.video, options, false);
    EXPECT_TRUE(s.pointer_changed);
    EXPECT_EQ(s.pointer.frame.w_px, 0);
}

}  // namespace
