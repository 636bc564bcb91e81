// Video modes, the configuration record, the defaults a mode change restores
// and the three forms of clearing.
#include "display_fixture.h"

namespace {

using ModesTest = DisplayTest;

TEST_F(ModesTest, EveryModeOfTheAdapterIsSetAndDescribed) {
    for (int mode = 0; mode < 20; ++mode) {
        const pc::VideoModeInfo* info = pc::video_mode_info(mode);
        if (info == nullptr) continue;
        SCOPED_TRACE(mode);
        // Given any mode the adapter knows; when it is set
        const int16_t rows = set_video_mode(static_cast<int16_t>(mode));
        // then it reports its text rows and describes itself
        EXPECT_EQ(rows, info->text_rows);
        VideoConfig vc;
        ASSERT_EQ(get_video_config(&vc), &vc);
        EXPECT_EQ(vc.mode, mode);
        EXPECT_EQ(vc.pixels_across, info->graphics ? info->pixels_across : 0);
        EXPECT_EQ(vc.pixels_down, info->graphics ? info->pixels_down : 0);
        EXPECT_EQ(vc.text_columns, info->text_columns);
        EXPECT_EQ(vc.text_rows, info->text_rows);
        EXPECT_EQ(vc.colours, info->colours);
        EXPECT_EQ(vc.bits_per_pixel, info->bits_per_pixel);
        EXPECT_EQ(vc.adapter, ADAPTER_VGA);
    }
}

TEST_F(ModesTest, RefusedModeReturnsZeroAndKeepsTheOldMode) {
    // Given mode 6 set and mode 17 not allowed (a lesser card)
    ASSERT_NE(set_video_mode(6), 0);
    adapter().mode_allowed[17] = false;
    // when 17, an unknown mode and a negative mode are asked for
    // then each is refused and mode 6 stays
    EXPECT_EQ(set_video_mode(17), 0);
    EXPECT_EQ(set_video_mode(2000), 0);
    EXPECT_EQ(set_video_mode(-5), 0);
    VideoConfig vc;
    EXPECT_EQ(get_video_config(&vc)->mode, 6);
}

TEST_F(ModesTest, DefaultModeIsTheTextMode) {
    ASSERT_NE(set_video_mode(17), 0);
    EXPECT_EQ(set_video_mode(MODE_DEFAULT), 25);
    VideoConfig vc;
    get_video_config(&vc);
    EXPECT_EQ(vc.mode, 3);
    EXPECT_EQ(vc.pixels_across, 0);
}

TEST_F(ModesTest, SettingAModeRestoresEveryDefault) {
    for (int mode : graphics_modes()) {
        SCOPED_TRACE(mode);
        // Given every setting changed
        ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
        const uint8_t checks[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        set_fill_mask(checks);
        set_line_style(0x00FF);
        set_write_mode(WRITE_XOR);
        set_color(0);
        set_viewport(10, 10, 20, 20);
        set_text_window(2, 2, 3, 3);
        // when the mode is set again
        ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
        // then colour, mask, style, write mode, viewport and text window are back to their defaults
        VideoConfig vc;
        get_video_config(&vc);
        EXPECT_EQ(get_color(), vc.colours - 1);
        uint8_t mask[8] = {};
        get_fill_mask(mask);
        for (uint8_t row : mask) EXPECT_EQ(row, 0xFF);
        EXPECT_EQ(get_line_style(), 0xFFFF);
        EXPECT_EQ(get_write_mode(), WRITE_PLAIN);
        EXPECT_EQ(get_phys_coord(0, 0).x, 0);
        EXPECT_EQ(set_pixel(static_cast<int16_t>(vc.pixels_across - 1), static_cast<int16_t>(vc.pixels_down - 1)), 0);
        EXPECT_EQ(pixel(vc.pixels_across - 1, vc.pixels_down - 1), (vc.colours - 1) & 0xFF);
        EXPECT_EQ(get_text_position().row, 1);
        EXPECT_EQ(get_text_position().col, 1);
    }
}

TEST_F(ModesTest, ClearingTheViewportLeavesTheRestOfTheScreen) {
    // Given a screen painted all over and a viewport
    ASSERT_NE(set_video_mode(13), 0);
    rectangle(RECT_FILL, 0, 0, 319, 199);
    set_viewport(10, 5, 19, 9);
    // when the viewport is cleared
    clear_screen(CLEAR_VIEWPORT);
    // then exactly its pixels are 0
    EXPECT_EQ(picture(9, 4, 20, 5), (std::vector<std::string>{"FFFFFFFFFFFF", "F..........F"}));
    EXPECT_EQ(picture(9, 9, 20, 10), (std::vector<std::string>{"F..........F", "FFFFFFFFFFFF"}));
    // and clearing the whole screen clears everything and homes the text position
    set_text_position(3, 4);
    clear_screen(CLEAR_SCREEN);
    EXPECT_EQ(picture(0, 0, 3, 0), (std::vector<std::string>{"...."}));
    EXPECT_EQ(pixel(319, 199), 0);
    EXPECT_EQ(get_text_position().row, 1);
}

TEST_F(ModesTest, ClearingTheTextWindowInTextModeBlanksOnlyItsCells) {
    // Given a text screen full of characters and a text window
    ASSERT_NE(set_video_mode(3), 0);
    for (auto& cell : adapter().text) cell = pc::TextCell{'x', 0x1E};
    set_text_window(2, 3, 3, 5);
    set_text_position(2, 2);
    // when the text window is cleared
    clear_screen(CLEAR_TEXT_WINDOW);
    // then its cells are blanks with the plain attribute, the others untouched, the position home
    auto cell = [](int row, int col) { return adapter().text[static_cast<size_t>((row - 1) * 80 + col - 1)]; };
    EXPECT_EQ(cell(2, 3).character, ' ');
    EXPECT_EQ(cell(2, 3).attribute, 0x07);
    EXPECT_EQ(cell(3, 5).character, ' ');
    EXPECT_EQ(cell(2, 2).character, 'x');
    EXPECT_EQ(cell(3, 6).character, 'x');
    EXPECT_EQ(cell(4, 3).character, 'x');
    EXPECT_EQ(get_text_position().row, 1);
    EXPECT_EQ(get_text_position().col, 1);
}

}  // namespace
