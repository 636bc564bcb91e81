// The mouse driver services.
#include "pc/machine.h"

#include <gtest/gtest.h>

namespace {

class MouseDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::reset_machine(m);
        m.host.context = &polls;
        m.host.poll = [](pc::Machine&, void* c) { ++*static_cast<int*>(c); };
    }
    pc::Machine m;
    int polls = 0;
};

TEST_F(MouseDriverTest, VirtualScreenFollowsTheVideoMode) {
    struct Case {
        int mode, width, height;
    };
    const Case cases[] = {{3, 640, 200}, {0, 640, 200}, {6, 640, 200}, {13, 640, 200}, {14, 640, 200},
                          {19, 640, 200}, {15, 640, 350}, {16, 640, 350}, {17, 640, 480}, {18, 640, 480},
                          {8, 720, 348}};
    for (const Case& c : cases) {
        const pc::VirtualScreen s = pc::mouse_virtual_screen(c.mode);
        EXPECT_EQ(s.width, c.width) << c.mode;
        EXPECT_EQ(s.height, c.height) << c.mode;
    }
}

TEST_F(MouseDriverTest, ResetHidesCentresAndSetsTheRangesOfTheMode) {
    // given mode 17 and a pointer that was shown, moved and clicked
    ASSERT_TRUE(pc::video_set_mode(m.video, 17));
    pc::mouse_show(m);
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true);
    // when the driver is reset
    ASSERT_TRUE(pc::mouse_reset(m));
    // then the pointer is hidden, centred, and confined to 640 x 480
    EXPECT_EQ(m.mouse.visibility, -1);
    EXPECT_FALSE(pc::mouse_pointer_visible(m.mouse));
    EXPECT_EQ(m.mouse.x, 320);
    EXPECT_EQ(m.mouse.y, 240);
    pc::mouse_set_position(m, 5000, 5000);
    EXPECT_EQ(m.mouse.x, 639);
    EXPECT_EQ(m.mouse.y, 479);
    pc::ButtonEvents e;
    pc::mouse_press_info(m, 0, &e);
    EXPECT_EQ(e.count, 0);
}

TEST_F(MouseDriverTest, NoDriverAnswersNoToReset) {
    m.mouse.installed = false;
    EXPECT_FALSE(pc::mouse_reset(m));
    pc::mouse_show(m);
    EXPECT_FALSE(pc::mouse_pointer_visible(m.mouse));
}

TEST_F(MouseDriverTest, ShowAndHideCountAndShowStopsAtZero) {
    ASSERT_TRUE(pc::mouse_reset(m));
    // when hidden twice more, then it takes three shows to see the pointer
    pc::mouse_hide(m);
    pc::mouse_hide(m);
    pc::mouse_show(m);
    pc::mouse_show(m);
    EXPECT_FALSE(pc::mouse_pointer_visible(m.mouse));
    pc::mouse_show(m);
    EXPECT_TRUE(pc::mouse_pointer_visible(m.mouse));
    // and extra shows do not raise the counter above 0: one hide hides again
    pc::mouse_show(m);
    EXPECT_EQ(m.mouse.visibility, 0);
    pc::mouse_hide(m);
    EXPECT_FALSE(pc::mouse_pointer_visible(m.mouse));
}

TEST_F(MouseDriverTest, StateIsAPollAndReportsButtonsAndPosition) {
    ASSERT_TRUE(pc::mouse_reset(m));
    pc::mouse_move(m.mouse, 100, 50);
    pc::mouse_button(m.mouse, pc::BUTTON_RIGHT, true);
    int16_t x = 0;
    int16_t y = 0;
    EXPECT_EQ(pc::mouse_state(m, &x, &y), pc::BUTTON_RIGHT);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(polls, 1);
}

TEST_F(MouseDriverTest, PressAndReleaseInfoCountPerButtonAndReset) {
    ASSERT_TRUE(pc::mouse_reset(m));
    // given two left presses at different places and one right press held
    pc::mouse_move(m.mouse, 10, 20);
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true);
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true);  // already down: no new press
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, false);
    pc::mouse_move(m.mouse, 30, 40);
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true);
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, false);
    pc::mouse_button(m.mouse, pc::BUTTON_RIGHT, true);
    // when the press information is asked for
    pc::ButtonEvents left;
    pc::ButtonEvents right;
    pc::ButtonEvents released;
    const uint16_t mask = pc::mouse_press_info(m, 0, &left);
    pc::mouse_press_info(m, 1, &right);
    pc::mouse_release_info(m, 0, &released);
    // then counts and last positions are per button, with the current mask
    EXPECT_EQ(mask, pc::BUTTON_RIGHT);
    EXPECT_EQ(left.count, 2);
    EXPECT_EQ(left.x, 30);
    EXPECT_EQ(left.y, 40);
    EXPECT_EQ(right.count, 1);
    EXPECT_EQ(released.count, 2);
    // and a second query finds the counts reset, the position kept
    pc::mouse_press_info(m, 0, &left);
    EXPECT_EQ(left.count, 0);
    EXPECT_EQ(left.x, 30);
    // an unknown button number gives nothing
    pc::ButtonEvents none{5, 5, 5};
    pc::mouse_press_info(m, 3, &none);
    EXPECT_EQ(none.count, 0);
}

TEST_F(MouseDriverTest, PressInfoKeepsThePositionOfThePressAfterMoves) {
    ASSERT_TRUE(pc::video_set_mode(m.video, 17));
    ASSERT_TRUE(pc::mouse_reset(m));
    // given moves, a left press that carries its own position, and a drag on
    pc::mouse_move(m.mouse, 10, 20);
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true, 200, 100);
    for (const int step : {1, 2, 3}) pc::mouse_move(m.mouse, 200 + 66 * step, 100 + 66 * step);
    // and a right press beyond the range, let go elsewhere
    pc::mouse_button(m.mouse, pc::BUTTON_RIGHT, true, 900, -5);
    pc::mouse_button(m.mouse, pc::BUTTON_RIGHT, false, 30, 40);
    // when the program asks, the state is where the pointer is now
    int16_t x = 0;
    int16_t y = 0;
    EXPECT_EQ(pc::mouse_state(m, &x, &y), pc::BUTTON_LEFT);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    // and the press information where each button went down, held in range
    pc::ButtonEvents left;
    pc::ButtonEvents right;
    pc::mouse_press_info(m, 0, &left);
    pc::mouse_press_info(m, 1, &right);
    EXPECT_EQ(left.count, 1);
    EXPECT_EQ(left.x, 200);
    EXPECT_EQ(left.y, 100);
    EXPECT_EQ(right.count, 1);
    EXPECT_EQ(right.x, 639);
    EXPECT_EQ(right.y, 0);
    pc::ButtonEvents released;
    pc::mouse_release_info(m, 1, &released);
    EXPECT_EQ(released.x, 30);
    EXPECT_EQ(released.y, 40);
}

TEST_F(MouseDriverTest, RangesAreOrderedAndHoldThePointer) {
    ASSERT_TRUE(pc::mouse_reset(m));
    // when ranges are given with minimum and maximum swapped
    pc::mouse_set_x_range(m, 300, 100);
    pc::mouse_set_y_range(m, 90, 10);
    // then they are put in order and the pointer moved inside
    EXPECT_EQ(m.mouse.min_x, 100);
    EXPECT_EQ(m.mouse.max_x, 300);
    EXPECT_EQ(m.mouse.min_y, 10);
    EXPECT_EQ(m.mouse.max_y, 90);
    EXPECT_EQ(m.mouse.y, 90);  // was 100, the centre
    pc::mouse_move(m.mouse, 0, 0);
    EXPECT_EQ(m.mouse.x, 100);
    EXPECT_EQ(m.mouse.y, 10);
    pc::mouse_set_position(m, 400, 50);
    EXPECT_EQ(m.mouse.x, 300);
    EXPECT_EQ(m.mouse.y, 50);
}

}  // namespace
