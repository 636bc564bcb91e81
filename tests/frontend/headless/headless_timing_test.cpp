// When scripted input arrives: 50 ms steps at waiting polls, waits, async
// events at any poll, clicks and their releases, shift states, positions.
#include "headless_fixture.h"

#include <vector>

namespace {

class HeadlessTimingTest : public HeadlessTest {};

TEST_F(HeadlessTimingTest, KeysArriveAtFiftyMillisecondStepsPlusWaits) {
    // given three keys with a wait of 100 ms before the third
    start("key a\nkey b\nwait 100\nkey c\n");
    // when the program waits for each in turn
    uint32_t t[3] = {};
    const uint16_t a = wait_key(&t[0]);
    const uint16_t b = wait_key(&t[1]);
    const uint16_t c = wait_key(&t[2]);
    // then each was delivered at the first waiting poll at or after its time
    // (and seen at the next poll, 1 ms later)
    EXPECT_EQ(a, 0x1E61);
    EXPECT_EQ(b, 0x3062);
    EXPECT_EQ(c, 0x2E63);
    EXPECT_EQ(t[0], 51u);
    EXPECT_EQ(t[1], 101u);
    EXPECT_EQ(t[2], 251u);
}

TEST_F(HeadlessTimingTest, TimeRunsFromThePreviousDeliveryNotFromThePreviousDueTime) {
    // given a program that is busy (delays, does not wait) for 300 ms after the first key
    start("key a\nkey b\n");
    uint32_t t = 0;
    wait_key(&t);
    pc::clock_delay_ms(m, 300);
    // then the second key, overdue, comes at its first waiting poll
    wait_key(&t);
    EXPECT_EQ(t, 354u);  // read at 52, busy to 352, delivered at 353
    EXPECT_EQ(pc::clock_time_of_day_cs(m), 35u);
}

TEST_F(HeadlessTimingTest, InputIsDeliveredOnlyWhileTheProgramWaits) {
    // given a key due at 50 ms, and a program that only polls (as a plot does)
    start("key a\n");
    int polls = 0;
    while (polls < 200 && !pc::bios_key_waiting(m, nullptr)) ++polls;
    // then it never arrives while polling, but at once when the program waits
    EXPECT_EQ(polls, 200);
    uint32_t t = 0;
    wait_key(&t);
    EXPECT_EQ(t, 202u);
}

TEST_F(HeadlessTimingTest, AsyncEventArrivesAtAnyPollWhenDue) {
    // given a key, then an async key 10 ms after it
    start("key a\nasync 10\nkey Esc\n");
    wait_key();  // delivered at 50
    // when the program only polls, then the async key is seen at the poll at 60 ms
    while (!pc::bios_key_waiting(m, nullptr)) {
    }
    EXPECT_EQ(pc::clock_ms(m), 60u);
    EXPECT_EQ(pc::bios_read_key(m), 0x011B);
}

TEST_F(HeadlessTimingTest, AsyncTypingGoesAheadOfTheProgram) {
    // given keys typed ahead, 5 ms apart, while the program is busy
    start("async 5\nkey a\nasync 5\nkey b\nasync 5\nkey c\n");
    for (int i = 0; i < 30; ++i) pc::bios_key_waiting(m, nullptr);
    // then all three are in the buffer already
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 3);
}

struct ButtonChange {
    uint32_t ms;
    uint16_t buttons;
    uint8_t shift_state;
};

// Watches the buttons as the console's release waits do, until time ms.
std::vector<ButtonChange> watch_buttons(pc::Machine& m, uint32_t until_ms) {
    std::vector<ButtonChange> changes;
    uint16_t last = 0;
    while (pc::clock_ms(m) < until_ms) {
        const uint16_t now = pc::mouse_state(m, nullptr, nullptr);
        if (now != last) changes.push_back({pc::clock_ms(m), now, pc::bios_shift_state(m)});
        last = now;
        pc::note_waiting(m);
    }
    return changes;
}

TEST_F(HeadlessTimingTest, ClickReleasesTwentyMillisecondsAfterThePressWithModifiersHeld) {
    // given a left click with Ctrl, then a key
    start("click left Ctrl\nkey x\n");
    // when the program watches the buttons
    const auto changes = watch_buttons(m, 100);
    // then the press comes at 50 ms, the release 20 ms later, Ctrl held through both
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].ms, 51u);
    EXPECT_EQ(changes[0].buttons, pc::BUTTON_LEFT);
    EXPECT_EQ(changes[0].shift_state, pc::SHIFT_CTRL);
    EXPECT_EQ(changes[1].ms, 71u);
    EXPECT_EQ(changes[1].buttons, 0);
    EXPECT_EQ(pc::bios_shift_state(m), pc::SHIFT_CTRL);
    // and Ctrl is let go when the next event comes
    wait_key();
    EXPECT_EQ(pc::bios_shift_state(m), 0);
    pc::ButtonEvents presses;
    pc::mouse_press_info(m, 0, &presses);
    EXPECT_EQ(presses.count, 1);
}

TEST_F(HeadlessTimingTest, ClickBothPressesLeftThenRightAndReleasesBoth) {
    start("click both\nkey x\n");
    const auto changes = watch_buttons(m, 100);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].ms, 51u);
    EXPECT_EQ(changes[0].buttons, pc::BUTTON_LEFT);
    EXPECT_EQ(changes[1].ms, 61u);
    EXPECT_EQ(changes[1].buttons, pc::BUTTON_LEFT | pc::BUTTON_RIGHT);
    EXPECT_EQ(changes[2].ms, 71u);
    EXPECT_EQ(changes[2].buttons, 0);
}

TEST_F(HeadlessTimingTest, ModifiersOfAKeyLastUntilTheNextEvent) {
    start("key Ctrl+Left\ntype A\nkey Right\n");
    EXPECT_EQ(wait_key(), 0x73E0);
    EXPECT_EQ(pc::bios_shift_state(m), pc::SHIFT_CTRL);
    EXPECT_EQ(wait_key(), 0x1E41);
    EXPECT_EQ(pc::bios_shift_state(m), pc::SHIFT_LEFT);
    EXPECT_EQ(wait_key(), 0x4DE0);
    EXPECT_EQ(pc::bios_shift_state(m), 0);
}

TEST_F(HeadlessTimingTest, CellAndPixelMovesConvertBackToWhatTheScriptNamed) {
    struct Case {
        int mode;
        const char* line;
        int units_x, units_y;  // the cell (column, row) or pixel named
        bool cell;
    };
    const Case cases[] = {
        {3, "cell 7 13", 13, 7, true},     {3, "cell 25 80", 80, 25, true},  {3, "cell 1 1", 1, 1, true},
        {17, "cell 30 80", 80, 30, true},  {8, "cell 24 90", 90, 24, true},  {19, "pixel 100 50", 100, 50, false},
        {19, "pixel 319 199", 319, 199, false}, {4, "pixel 1 1", 1, 1, false}, {8, "pixel 719 347", 719, 347, false},
        {15, "pixel 639 349", 639, 349, false}, {6, "pixel 7 3", 7, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // given the mode and a reset driver
        pc::reset_machine(m);
        ASSERT_TRUE(pc::video_set_mode(m.video, c.mode));
        ASSERT_TRUE(pc::mouse_reset(m));
        start(std::string(c.line) + "\nkey x\n");  // the key keeps the run going
        // when the move has been delivered
        wait_until(52);
        // then the console's conversion gives back the cell or pixel
        const pc::VirtualScreen vs = pc::mouse_virtual_screen(c.mode);
        const pc::VideoModeInfo& info = m.video.info;
        if (c.cell) {
            EXPECT_EQ(m.mouse.x * info.text_columns / vs.width + 1, c.units_x);
            EXPECT_EQ(m.mouse.y * info.text_rows / vs.height + 1, c.units_y);
        } else {
            EXPECT_EQ(m.mouse.x * info.pixels_across / vs.width, c.units_x);
            EXPECT_EQ(m.mouse.y * info.pixels_down / vs.height, c.units_y);
        }
    }
}

TEST_F(HeadlessTimingTest, MouseMovesToTheVirtualPositionWithinTheRanges) {
    ASSERT_TRUE(pc::mouse_reset(m));
    start("mouse 100 50\nmouse 9999 -3\nkey x\n");
    wait_until(52);
    EXPECT_EQ(m.mouse.x, 100);
    EXPECT_EQ(m.mouse.y, 50);
    wait_until(102);
    EXPECT_EQ(m.mouse.x, 639);
    EXPECT_EQ(m.mouse.y, 0);
}

TEST_F(HeadlessTimingTest, BeepsAreWrittenWithFrequencyAndDuration) {
    start("key a\n");
    ::testing::internal::CaptureStderr();
    pc::speaker_tone(m, 745);
    pc::clock_delay_ms(m, 100);
    pc::speaker_off(m);
    pc::speaker_tone(m, 1193);
    pc::clock_delay_ms(m, 7);
    pc::speaker_off(m);
    pc::speaker_off(m);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "beep 1602 Hz 100 ms\nbeep 1000 Hz 7 ms\n");
}

}  // namespace
