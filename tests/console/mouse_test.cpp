// The mouse driver layer and the software pointer.

#include "console/mouse.h"

#include "console_fixture.h"
#include "display/display.h"

#include <array>

namespace {

TEST_F(ConsoleTest, ResetAnswersMinusOneWithADriverAndZeroWithout) {
    // Given a driver, when resetting, then -1 and the pointer hidden
    EXPECT_EQ(mouse_reset(), -1);
    EXPECT_FALSE(pc::mouse_pointer_visible(m.mouse));
    EXPECT_EQ(init_mouse(), -1);
    EXPECT_EQ(mouse_present, -1);
    // Given no driver, then 0 everywhere and mouse_present cleared
    m.mouse.installed = false;
    EXPECT_EQ(mouse_reset(), 0);
    EXPECT_EQ(mouse_software_reset(), 0);
    EXPECT_EQ(init_mouse(), 0);
    EXPECT_EQ(mouse_present, 0);
}

TEST_F(ConsoleTest, ShowAndHideAreCounted) {
    // Given a freshly reset driver (pointer hidden)
    mouse_reset();
    // When shown once, then visible; when hidden again, then hidden
    mouse_show_pointer();
    EXPECT_TRUE(pc::mouse_pointer_visible(m.mouse));
    mouse_hide_pointer();
    EXPECT_FALSE(pc::mouse_pointer_visible(m.mouse));
}

TEST_F(ConsoleTest, StateAndPositionWithinTheRanges) {
    // Given the horizontal range 100..200 and the vertical range 20..30
    mouse_set_x_range(100, 200);
    mouse_set_y_range(20, 30);
    pc::mouse_button(m.mouse, pc::BUTTON_RIGHT, true);
    // When the pointer is put outside both
    mouse_set_position(0, 199);
    uint16_t buttons = 0;
    int16_t at_x = 0, at_y = 0;
    const uint16_t mask = mouse_get_state(&buttons, &at_x, &at_y);
    // Then it stays inside, and the buttons come back both ways
    EXPECT_EQ(mask, pc::BUTTON_RIGHT);
    EXPECT_EQ(buttons, pc::BUTTON_RIGHT);
    EXPECT_EQ(at_x, 100);
    EXPECT_EQ(at_y, 30);
    EXPECT_EQ(mouse_get_state(nullptr, nullptr, nullptr), pc::BUTTON_RIGHT);
}

TEST_F(ConsoleTest, PressInfoCountsPressesAndKeepsTheLastPosition) {
    // Given two left presses, the second at (300, 150)
    pc::mouse_move(m.mouse, 10, 10);
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true);
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, false);
    pc::mouse_move(m.mouse, 300, 150);
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true);
    uint16_t status = 0, count = 0;
    int16_t at_x = 0, at_y = 0;
    // When asked
    const uint16_t returned = mouse_get_press_info(0, &status, &count, &at_x, &at_y);
    // Then two presses, the last one's position, the button still down
    EXPECT_EQ(returned, 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(status, pc::BUTTON_LEFT);
    EXPECT_EQ(at_x, 300);
    EXPECT_EQ(at_y, 150);
    // And the count starts again
    EXPECT_EQ(mouse_get_press_info(0, &status, &count, &at_x, &at_y), 0);
}

// The pixels of a 16 x 16 image put at (0, 0) on a cleared screen, one word per row.
std::array<uint16_t, 16> read_cell() {
    std::array<uint16_t, 16> rows{};
    for (int16_t row = 0; row < 16; ++row) {
        for (int16_t col = 0; col < 16; ++col) {
            if (get_pixel(col, row) != 0) rows[row] |= static_cast<uint16_t>(0x8000u >> col);
        }
    }
    return rows;
}

std::array<uint16_t, 16> as_array(const uint16_t mask[16]) {
    std::array<uint16_t, 16> rows{};
    for (int i = 0; i < 16; ++i) rows[i] = mask[i];
    return rows;
}

TEST_F(ConsoleTest, SoftwarePointerCapturesBothMasksAndLeavesTheScreenClear) {
    // Given the plotting mode 17
    ASSERT_NE(set_video_mode(17), 0);
    // When the pointer is built
    build_software_pointer();
    // Then the three images exist and the screen is clear
    ASSERT_NE(pointer_mask_image, nullptr);
    ASSERT_NE(pointer_shape_image, nullptr);
    ASSERT_NE(pointer_save_image, nullptr);
    EXPECT_EQ(read_cell(), (std::array<uint16_t, 16>{}));
    // And each image, put back, shows its mask
    put_image(0, 0, pointer_mask_image, IMAGE_COPY);
    EXPECT_EQ(read_cell(), as_array(POINTER_SCREEN_MASK));
    put_image(0, 0, pointer_shape_image, IMAGE_COPY);
    EXPECT_EQ(read_cell(), as_array(POINTER_SHAPE_MASK));
}

TEST_F(ConsoleTest, SoftwarePointerDrawsInTheForegroundColour) {
    // Given a 4-colour mode, when the pointer is built
    ASSERT_NE(set_video_mode(4), 0);
    build_software_pointer();
    ASSERT_NE(pointer_shape_image, nullptr);
    // Then the arrow's pixels take the highest colour
    clear_screen(CLEAR_SCREEN);
    put_image(0, 0, pointer_shape_image, IMAGE_COPY);
    EXPECT_EQ(get_pixel(2, 1), 3);
    EXPECT_EQ(get_pixel(0, 0), 0);
}

}  // namespace
