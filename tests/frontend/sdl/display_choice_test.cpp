// Which video drivers the window may use, from the environment alone.

#include "frontend/sdl/display_choice.h"

#include <gtest/gtest.h>

// Empty drivers have two meanings, which the problem text tells apart: no display was found, or
// the user named a driver and the choice is left to that. With both displays set, x11 comes before
// wayland.
TEST(DisplayChoice, TheEnvironmentDecidesTheDriversOrTheProblem) {
    struct Case {
        DisplayEnvironment environment;
        const char* drivers;
        bool problem;
    };
    const Case cases[] = {
        {{"", "", ""}, "", true},
        {{"", "", ":0"}, "x11", false},
        {{"", "wayland-0", ""}, "wayland", false},
        {{"", "wayland-0", ":0"}, "x11,wayland", false},
        // the user's own choice stands, with or without a display
        {{"offscreen", "", ""}, "", false},
        {{"dummy", "wayland-0", ":0"}, "", false},
    };
    for (const Case& c : cases) {
        const DisplayChoice choice = choose_display(c.environment);
        SCOPED_TRACE(c.environment.sdl_videodriver + "|" + c.environment.wayland_display + "|" +
                     c.environment.display);
        EXPECT_EQ(choice.drivers, c.drivers);
        EXPECT_EQ(!choice.problem.empty(), c.problem) << choice.problem;
    }
}

// A driver has to match a whole name in the list, so "x" is refused although "x11" begins with it.
TEST(DisplayChoice, OnlyTheChosenDriversAreAllowedUnlessTheUserChoseOne) {
    const DisplayChoice x11_only = choose_display({"", "", ":0"});
    EXPECT_TRUE(driver_allowed(x11_only, "x11"));
    EXPECT_FALSE(driver_allowed(x11_only, "offscreen"));
    EXPECT_FALSE(driver_allowed(x11_only, "dummy"));
    EXPECT_FALSE(driver_allowed(x11_only, "x"));
    const DisplayChoice both = choose_display({"", "wayland-0", ":0"});
    EXPECT_TRUE(driver_allowed(both, "wayland"));
    EXPECT_FALSE(driver_allowed(both, "kmsdrm"));
    // Both of these choices have an empty driver list, yet the user's own choice allows the driver
    // and the environment without a display refuses it.
    EXPECT_TRUE(driver_allowed(choose_display({"offscreen", "", ""}), "offscreen"));
    EXPECT_FALSE(driver_allowed(choose_display({"", "", ""}), "offscreen"));
}

// DISPLAY comes first, unset ones are left out, and the driver setting is not named. The leading
// space lets the result be appended straight to a sentence, and with nothing set it adds nothing.
TEST(DisplayChoice, TheMessageNamesTheDisplaysThatWereSet) {
    EXPECT_EQ(display_names({"", "", ""}), "");
    EXPECT_EQ(display_names({"", "", ":99"}), " (DISPLAY=:99)");
    EXPECT_EQ(display_names({"x11", "wayland-1", ":0"}), " (DISPLAY=:0, WAYLAND_DISPLAY=wayland-1)");
}
