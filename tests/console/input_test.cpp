// wait_for_input, flush_input, wait_buttons_released, peek_key, beep and delay.

#include "console_fixture.h"

#include <string>
#include <vector>

namespace {

struct KeyCase {
    const char* name;
    uint16_t word;
    uint8_t shift_state;
    KeyCode expected;
};

// Given a buffered word and a shift state, when the wait reads it, then
// characters come alone and extended keys carry their modifier bits.
class KeyTranslation : public ConsoleTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTranslation, ReportsTheKeyCodeAndRemovesTheKey) {
    const KeyCase& c = GetParam();
    m.keyboard.shift_state = c.shift_state;
    pc::keyboard_push(m.keyboard, c.word);

    EXPECT_EQ(wait_for_input(INPUT_WAIT, &x, &y), c.expected);
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTranslation,
    ::testing::Values(KeyCase{"ShiftA", 0x1E41, pc::SHIFT_LEFT, 65},
                      KeyCase{"AltA", 0x1E00, pc::SHIFT_ALT, 0x81E},
                      KeyCase{"ShiftF1", 0x5400, pc::SHIFT_RIGHT, 0x254},
                      KeyCase{"PlainF1", 0x3B00, 0, KEY_F1},
                      KeyCase{"Alt224OnKeypad", 0x00E0, pc::SHIFT_ALT, 0xE0},
                      KeyCase{"GreyUp", 0x48E0, 0, KEY_UP},
                      KeyCase{"CtrlEnterIsTen", 0x1C0A, pc::SHIFT_CTRL, KEY_CTRL_ENTER},
                      KeyCase{"CtrlRight", 0x7400, pc::SHIFT_CTRL, KEY_CTRL_RIGHT},
                      KeyCase{"ShiftAltF1", 0x6800, pc::SHIFT_LEFT | pc::SHIFT_ALT, 0xA68},
                      KeyCase{"ShiftTab", 0x0F00, pc::SHIFT_RIGHT, KEY_SHIFT_TAB}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClickCase {
    const char* name;
    uint16_t down_at_call;            // buttons already held when the call begins
    std::vector<InputEvent> events;
    KeyCode expected;
};

// Given presses timed around the debounce windows, when the wait sees them,
// then a second button within the window joins the first.
class ClickTiming : public ConsoleTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTiming, JoinsButtonsWithinTheWindow) {
    const ClickCase& c = GetParam();
    if (c.down_at_call) pc::mouse_button(m.mouse, c.down_at_call, true);
    append(fe, c.events);

    EXPECT_EQ(wait_for_input(INPUT_WAIT, &x, &y), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ClickTiming,
    ::testing::Values(
        ClickCase{"LeftReleasedWithinWindow", 0,
                  {button_down(pc::BUTTON_LEFT, 10), button_up(pc::BUTTON_LEFT, 20)}, CLICK_LEFT},
        ClickCase{"RightWithin100ms", 0,
                  {button_down(pc::BUTTON_LEFT, 10), button_down(pc::BUTTON_RIGHT, 80)},
                  CLICK_BOTH},
        ClickCase{"RightAfter100ms", 0,
                  {button_down(pc::BUTTON_LEFT, 10), button_down(pc::BUTTON_RIGHT, 130)},
                  CLICK_LEFT},
        ClickCase{"HeldAtCallRightWithin40ms", pc::BUTTON_LEFT,
                  {button_down(pc::BUTTON_RIGHT, 25)}, CLICK_BOTH},
        ClickCase{"HeldAtCallRightAfter40ms", pc::BUTTON_LEFT,
                  {button_down(pc::BUTTON_RIGHT, 70)}, CLICK_LEFT},
        ClickCase{"BothPressedAndReleasedWithinWindow", 0,
                  {button_down(pc::BUTTON_LEFT, 10), button_down(pc::BUTTON_RIGHT, 10),
                   button_up(pc::BUTTON_LEFT | pc::BUTTON_RIGHT, 10)},
                  CLICK_BOTH},
        ClickCase{"RightAfterLeftWasLetGo", 0,
                  {button_down(pc::BUTTON_LEFT, 10), button_up(pc::BUTTON_LEFT, 20),
                   button_down(pc::BUTTON_RIGHT, 10)},
                  CLICK_LEFT},
        ClickCase{"Middle", 0,
                  {button_down(pc::BUTTON_MIDDLE, 10), button_up(pc::BUTTON_MIDDLE, 20)},
                  KC_MIDDLE_BUTTON | KC_PLAIN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleTest, CtrlClickCarriesCtrlAndThePosition) {
    // Given Ctrl held and a left click at (100, 50)
    m.keyboard.shift_state = pc::SHIFT_CTRL;
    append(fe, {move_pointer(100, 50, 10), button_down(pc::BUTTON_LEFT, 0),
                button_up(pc::BUTTON_LEFT, 20)});
    // When the wait reports it
    const KeyCode code = wait_for_input(INPUT_WAIT, &x, &y);
    // Then
    EXPECT_EQ(code, 0x1400);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

TEST_F(ConsoleTest, ButtonWinsOverAKeyAndTheKeyStaysBuffered) {
    // Given a key buffered and the left button down at the same moment
    pc::keyboard_push(m.keyboard, 0x1E61);
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true);
    append(fe, {button_up(pc::BUTTON_LEFT, 10)});
    // When waiting twice
    const KeyCode first = wait_for_input(INPUT_WAIT, &x, &y);
    const KeyCode second = wait_for_input(INPUT_WAIT, &x, &y);
    // Then the click comes first, the key next
    EXPECT_EQ(first, CLICK_LEFT);
    EXPECT_EQ(second, 'a');
}

TEST_F(ConsoleTest, PollWithNothingThereReturnsZeroAtOnceAndWritesThePosition) {
    // Given the pointer at (320, 100), no key, no button
    pc::mouse_move(m.mouse, 320, 100);
    x = y = -5;
    // When polling
    const KeyCode code = wait_for_input(INPUT_POLL, &x, &y);
    // Then nothing is reported, the position is written, nothing waited
    EXPECT_EQ(code, 0);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(fe.waits, 0);
}

TEST_F(ConsoleTest, PollReportsABufferedKey) {
    pc::keyboard_push(m.keyboard, 0x4800);

    EXPECT_EQ(wait_for_input(INPUT_POLL, &x, &y), KEY_UP);
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 0);
}

TEST_F(ConsoleTest, PollCallsTheHostOnceForEachRead) {
    // Each read of the buttons or of the keyboard is one call of the host's
    // poll hook, which a headless run counts as a millisecond of its clock:
    // a plot's polls (one before every pixel) set the times in its snapshots.
    struct Case {
        const char* name;
        bool mouse;
        std::vector<uint16_t> words;
        KeyCode expected;
        int polls;
        int keys_left;
    };
    const Case cases[] = {
        // the buttons, then the keyboard
        {"nothing", true, {}, 0, 2, 0},
        {"nothing, no mouse", false, {}, 0, 1, 0},
        // then the keyboard looked at again, and the key read (a read looks
        // first)
        {"a key", true, {0x1E61}, 'a', 4, 0},
        {"a key, no mouse", false, {0x1E61}, 'a', 3, 0},
        {"two keys", true, {0x1E61, 0x1C0D}, 'a', 4, 1},
        // a Ctrl+Break word read and dropped, then the keyboard looked at
        // again
        {"Ctrl+Break", true, {0}, 0, 4, 0},
        {"Ctrl+Break, a key", true, {0, 0x1E61}, 'a', 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mouse_present = c.mouse ? -1 : 0;
        pc::keyboard_clear(m.keyboard);
        for (uint16_t word : c.words) pc::keyboard_push(m.keyboard, word);
        const int polls_before = fe.polls;
        EXPECT_EQ(poll_input(&x, &y), c.expected);
        EXPECT_EQ(fe.polls - polls_before, c.polls);
        EXPECT_EQ(pc::keyboard_count(m.keyboard), c.keys_left);
        EXPECT_EQ(fe.waits, 0);
    }
}

TEST_F(ConsoleTest, FlushWaitIgnoresTypeAheadAndAHeldButton) {
    // Given two keys typed ahead and the left button still held from a click
    pc::keyboard_push(m.keyboard, 0x1E61);
    pc::keyboard_push(m.keyboard, 0x1C0D);
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true);
    append(fe, {button_up(pc::BUTTON_LEFT, 30), key_press('z')});
    // When a prompt waits in flushing mode
    const KeyCode code = wait_for_input(INPUT_FLUSH_WAIT, &x, &y);
    // Then only the key typed after the prompt counts
    EXPECT_EQ(code, 'z');
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 0);
}

TEST_F(ConsoleTest, CtrlBreakWordIsConsumedAndNeverReported) {
    // Given the word 0 of Ctrl+Break in the buffer, then 'x' typed
    pc::keyboard_push(m.keyboard, 0);
    append(fe, {key_press('x')});
    // When waiting
    const KeyCode code = wait_for_input(INPUT_WAIT, &x, &y);
    // Then the wait goes on to the real key, and the buffer is empty
    EXPECT_EQ(code, 'x');
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 0);
}

TEST_F(ConsoleTest, CtrlBreakWordInPollModeReturnsZero) {
    pc::keyboard_push(m.keyboard, 0);

    EXPECT_EQ(wait_for_input(INPUT_POLL, &x, &y), 0);
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 0);
}

TEST_F(ConsoleTest, WithoutAMouseTheButtonsAreNotLookedAt) {
    // Given no driver at start-up, a button down and a key coming
    mouse_present = 0;
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true);
    append(fe, {key_press(KEY_ENTER)});
    // When waiting in flushing mode (which would wait for the button)
    const KeyCode code = wait_for_input(INPUT_FLUSH_WAIT, &x, &y);
    // Then the key is reported
    EXPECT_EQ(code, KEY_ENTER);
}

TEST_F(ConsoleTest, HeldButtonWindowEndsAfter40ms) {
    // Given the left button held from the start and never released
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true);
    // When waiting
    const KeyCode code = wait_for_input(INPUT_WAIT, &x, &y);
    // Then the click is reported once the window (4 hundredths) has passed
    EXPECT_EQ(code, CLICK_LEFT);
    EXPECT_GE(fe.now_ms, 40u);
    EXPECT_LT(fe.now_ms, 60u);
}

TEST_F(ConsoleTest, ReleaseWaitAcrossMidnightLastsUntilTheRelease) {
    // Given 23:59:59.98 and the left button held until 500 ms later
    fe.time_of_day_start_cs = CENTISECONDS_PER_DAY - 2;
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true);
    append(fe, {button_up(pc::BUTTON_LEFT, 500)});
    // When waiting
    const KeyCode code = wait_for_input(INPUT_WAIT, &x, &y);
    // Then the deadline never passes: the wait ends with the release
    EXPECT_EQ(code, CLICK_LEFT);
    EXPECT_GE(fe.now_ms, 500u);
}

TEST_F(ConsoleTest, WaitButtonsReleasedReturnsOnReleaseOrAtOnceForZero) {
    // Given the left button held, released 20 ms on
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true);
    // When asked to wait 0 ms, then nothing is polled
    wait_buttons_released(0);
    EXPECT_EQ(fe.polls, 0);
    // When asked to wait 1000 ms, then it returns with the release
    append(fe, {button_up(pc::BUTTON_LEFT, 20)});
    wait_buttons_released(1000);
    EXPECT_GE(fe.now_ms, 20u);
    EXPECT_LT(fe.now_ms, 30u);
}

TEST_F(ConsoleTest, FlushInputDiscardsKeysAndWaitsForRelease) {
    // Given a key buffered and the right button held until 30 ms on
    pc::keyboard_push(m.keyboard, 0x1E61);
    pc::mouse_button(m.mouse, pc::BUTTON_RIGHT, true);
    append(fe, {button_up(pc::BUTTON_RIGHT, 30)});
    // When flushing
    flush_input();
    // Then
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 0);
    EXPECT_EQ(m.mouse.buttons, 0);
    EXPECT_GE(fe.now_ms, 30u);
}

TEST_F(ConsoleTest, PeekKeyTranslatesWithoutRemoving) {
    // Given nothing buffered, then 0
    EXPECT_EQ(peek_key(), 0);
    // Given Ctrl+Break and then F4 buffered
    pc::keyboard_push(m.keyboard, 0);
    pc::keyboard_push(m.keyboard, 0x3E00);
    // When peeking, then F4 is seen and stays for the next read
    EXPECT_EQ(peek_key(), KEY_F4);
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 1);
    EXPECT_EQ(wait_for_input(INPUT_WAIT, &x, &y), KEY_F4);
}

TEST_F(ConsoleTest, BeepSoundsTheDivisorForTheDuration) {
    // When beeping 100 ms at 1600 Hz
    beep(100, 1600);
    // Then the speaker plays 1193180 / 1600 and stops, and the time has passed
    EXPECT_EQ(fe.speaker_divisors, (std::vector<uint32_t>{745, 0}));
    EXPECT_EQ(fe.now_ms, 100u);
    EXPECT_EQ(fe.waits, 0);
}

TEST_F(ConsoleTest, SilentBeepStillTakesTheDuration) {
    beep(250, 0);

    EXPECT_TRUE(fe.speaker_divisors.empty());
    EXPECT_EQ(fe.now_ms, 250u);
}

TEST_F(ConsoleTest, DelayLetsTheTimePassWithoutWaitingForInput) {
    delay_ms(65535);

    EXPECT_EQ(fe.now_ms, 65535u);
    EXPECT_EQ(fe.waits, 0);
}

}  // namespace
