// The launcher in a real window starting velmora in a window of its own.

#include "window_fixture.h"

TEST_F(WindowTest, LauncherStartsVelmoraAndComesBackAfterIt) {
    // Given the screens the headless runs show
    const ProgramRun menu = run_headless("launcher", {}, "snapshot menu\nkey 0\n");
    ASSERT_EQ(menu.exit_status, 0) << menu.standard_error;
    const ProgramRun velmora = run_headless("velmora", {}, "snapshot first\nkey Ctrl+Q\n");
    const std::vector<std::string> menu_screen = menu.text_snapshot("menu");
    ASSERT_EQ(menu_screen.size(), 25u);

    // When the launcher starts, it shows its menu
    const size_t l = start("launcher");
    unsigned long launcher = window_of("launcher");
    ASSERT_NE(launcher, 0u) << read_text_file(children[l].stderr_path);
    TextCompare t;
    EXPECT_TRUE(shows_text(launcher, menu_screen, &t)) << describe(t);

    // and key 4 starts velmora in its own window while the launcher's hides
    key("4");
    const unsigned long v = window_of("velmora");
    ASSERT_NE(v, 0u) << read_text_file(children[l].stderr_path);
    EXPECT_TRUE(shows_text(v, velmora.text_snapshot("first"), &t)) << describe(t);
    EXPECT_FALSE(window_viewable(x, launcher));

    // Then Ctrl+Q ends velmora and the launcher's menu comes back
    key("ctrl+q");
    EXPECT_TRUE(wait_for([&] { return !window_viewable(x, v); }, WINDOW_WAIT_MS));
    launcher = window_of("launcher");
    ASSERT_NE(launcher, 0u);
    EXPECT_TRUE(shows_text(launcher, menu_screen, &t)) << describe(t);

    // and key 0 ends the launcher with status 0
    key("0");
    EXPECT_EQ(wait_child(children[l], WINDOW_WAIT_MS), 0) << read_text_file(children[l].stderr_path);
}
