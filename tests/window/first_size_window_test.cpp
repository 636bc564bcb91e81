// The size velmora's window opens at: the largest whole multiple of its
// 640 x 480 picture that fits comfortably on the screen, so a large desktop
// gets a large window.

#include "program_run.h"
#include "x_session.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <filesystem>
#include <string>

namespace {

constexpr int WINDOW_WAIT_MS = 30000;

TEST(FirstWindowSize, GivenScreensOfManySizesWhenVelmoraStartsThenItsWindowIsTheLargestMultipleThatFits) {
    if (!program_installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (make deps installs it)";
    struct Case {
        int screen_w, screen_h;
        int window_w, window_h;
    };
    const Case cases[] = {
        {1024, 768, 640, 480},
        {1920, 1080, 1280, 960},
        {3840, 2160, 2560, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen_w) + " x " + std::to_string(c.screen_h));
        const std::string dir = make_temp_dir();
        XSession x;
        ASSERT_TRUE(start_x_session(x, c.screen_w, c.screen_h)) << "the virtual X server did not start";
        Child v = start_child(x, {std::string(VELMORA_BIN_DIR) + "/velmora"}, dir);
        const unsigned long id = find_window(x, "velmora", WINDOW_WAIT_MS);
        XWindowAttributes attributes{};
        const bool known = id != 0 && XGetWindowAttributes(x.connection, id, &attributes) != 0;
        end_child(v);
        stop_x_session(x);
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(known) << "no window showed";
        EXPECT_EQ(attributes.width, c.window_w);
        EXPECT_EQ(attributes.height, c.window_h);
    }
}

}  // namespace
