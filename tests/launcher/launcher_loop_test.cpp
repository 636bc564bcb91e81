// The choice wait and the menu loop, driven by timed input.

#include "launcher/launcher.h"
#include "launcher/launcher_screens.h"
#include "launcher_fixture.h"

namespace {

// A home directory with no programs in it: any start fails as not found.
LaunchSettings empty_home() {
    LaunchSettings launch;
    launch.directory = "/nonexistent-launcher-home/";
    return launch;
}

}  // namespace

TEST_F(LauncherTest, IgnoredInputLeavesTheScreenAloneUntilADigitComes) {
    // Given the menu, with a mark that a redraw would wipe out
    show_menu_screen();
    put_marker(24, 1, '#');
    // When everything but a plain digit or a plain left click on an item row comes first
    append(fe, click_cell(8, 20));
    append(fe, click_cell(20, 20));
    append(fe, {move_pointer(20 * 8, 14 * 8, 50), button_down(pc::BUTTON_RIGHT, 0),
                button_up(pc::BUTTON_RIGHT, 20)});
    append(fe, {key_press('7'), key_press(KEY_ESC), key_press(KEY_F1), key_press(KEY_ENTER)});
    append(fe, {key_press('4')});
    const LauncherEntry& chosen = wait_for_choice();
    // Then the digit picks its entry, nothing was echoed and nothing redrawn
    EXPECT_STREQ(chosen.menu_text, "4) Velmora");
    EXPECT_TRUE(fe.events.empty());
    EXPECT_EQ(screen_row(24)[0], '#');
    EXPECT_EQ(screen_row(22), std::string(16, ' ') + "Enter Selection: " + std::string(47, ' '));
}

TEST_F(LauncherTest, ClickWithShiftHeldIsIgnored) {
    // Given Shift held down
    m.keyboard.shift_state = pc::SHIFT_LEFT;
    // When row 15 is clicked, then 4 typed
    append(fe, click_cell(15, 20));
    append(fe, {key_press('4')});
    // Then the click did not pick 5
    EXPECT_STREQ(wait_for_choice().menu_text, "4) Velmora");
}

TEST_F(LauncherTest, PointerShowsWhileWaitingAndHidesAfter) {
    // Given a hidden pointer, as after the reset
    ASSERT_FALSE(pc::mouse_pointer_visible(m.mouse));
    // When a click on row 13 picks velmora
    append(fe, click_cell(13, 70));
    EXPECT_STREQ(wait_for_choice().menu_text, "4) Velmora");
    // Then the pointer was shown during the wait and is hidden again
    ASSERT_FALSE(fe.views.empty());
    for (const WaitView& view : fe.views) EXPECT_TRUE(view.pointer_visible);
    EXPECT_FALSE(pc::mouse_pointer_visible(m.mouse));
}

TEST_F(LauncherTest, KeysTypedAheadDoNotChoose) {
    // Given a 2 typed while the last program ran
    pc::keyboard_push(m.keyboard, '2');
    // When 4 is typed at the menu
    append(fe, {key_press('4')});
    // Then the menu takes the 4
    EXPECT_STREQ(wait_for_choice().menu_text, "4) Velmora");
}

TEST_F(LauncherTest, ZeroEchoesClearsTheScreenAndEndsWithStatus0InTextMode) {
    // Given the launcher at its menu, when 0 is typed
    append(fe, {key_press('0')});
    const int status = run_launcher(empty_home());
    // Then it ended with 0, in mode 3, on a blank screen
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fe.events.empty());
    EXPECT_EQ(m.video.info.mode, 3);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen_row(row), std::string(80, ' ')) << "row " << row;
}

TEST_F(LauncherTest, ClickOnRow19Ends) {
    append(fe, click_cell(19, 3));
    EXPECT_EQ(run_launcher(empty_home()), 0);
    EXPECT_TRUE(fe.events.empty());
}

TEST_F(LauncherTest, WithoutAMouseDriverClicksAreNotSeen) {
    // Given no mouse driver
    m.mouse.installed = false;
    // When row 19 is clicked and 0 typed
    append(fe, click_cell(19, 3));
    append(fe, {key_press('0')});
    // Then only the key ended the launcher
    EXPECT_EQ(run_launcher(empty_home()), 0);
    EXPECT_EQ(mouse_present, 0);
    EXPECT_TRUE(fe.events.empty());
}

TEST_F(LauncherTest, FailedStartWaitsForAKeyThenShowsTheMenu) {
    // Given no programs beside the launcher, when 4 is chosen, a key
    // acknowledges the message, and 0 ends
    append(fe, {key_press('4'), key_press('x'), key_press('0')});
    EXPECT_EQ(run_launcher(empty_home()), 0);
    // Then every key was used: the x by the message's wait, the 0 by the menu
    EXPECT_TRUE(fe.events.empty());
    ASSERT_EQ(fe.views.size(), 3u);
    // The message wait left the cursor after the quoted name on row 24
    EXPECT_EQ(fe.views[1].cursor_row, 23);
    EXPECT_EQ(fe.views[1].cursor_col, std::string("Cannot find \"velmora\"").size());
}
