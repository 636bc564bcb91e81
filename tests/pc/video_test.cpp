// The adapter: mode table, memory layouts, default colours, refused modes.
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override { pc::video_power_on(v); }
    pc::VideoAdapter v;
};

struct ModeFacts {
    int mode;
    bool planar;
    int across, down, columns, rows, colours, bits, char_height;
    size_t memory_bytes;
    int picture_planes;
};

constexpr ModeFacts MODES[] = {
    {4, false, 320, 200, 40, 25, 4, 2, 8, 16000, 1},
    {5, false, 320, 200, 40, 25, 4, 2, 8, 16000, 1},
    {6, false, 640, 200, 80, 25, 2, 1, 8, 16000, 1},
    {8, false, 720, 348, 90, 24, 2, 1, 14, 90 * 348, 1},
    {13, true, 320, 200, 40, 25, 16, 4, 8, 4 * 8000, 4},
    {14, true, 640, 200, 80, 25, 16, 4, 8, 4 * 16000, 4},
    {15, true, 640, 350, 80, 25, 2, 4, 14, 4 * 28000, 2},
    {16, true, 640, 350, 80, 25, 16, 4, 14, 4 * 28000, 4},
    {17, false, 640, 480, 80, 30, 2, 1, 16, 38400, 1},
    {18, true, 640, 480, 80, 30, 16, 4, 16, 4 * 38400, 4},
    {19, false, 320, 200, 40, 25, 256, 8, 8, 64000, 1},
};

TEST_F(VideoTest, EveryGraphicsModeHasItsGeometryAndMemory) {
    for (const ModeFacts& f : MODES) {
        SCOPED_TRACE(f.mode);
        // given the power-on adapter, when the mode is set
        ASSERT_TRUE(pc::video_set_mode(v, f.mode));
        // then its facts and the size of video memory follow the table
        EXPECT_TRUE(v.info.graphics);
        EXPECT_EQ(v.info.planar, f.planar);
        EXPECT_EQ(v.info.pixels_across, f.across);
        EXPECT_EQ(v.info.pixels_down, f.down);
        EXPECT_EQ(v.info.text_columns, f.columns);
        EXPECT_EQ(v.info.text_rows, f.rows);
        EXPECT_EQ(v.info.colours, f.colours);
        EXPECT_EQ(v.info.bits_per_pixel, f.bits);
        EXPECT_EQ(v.info.char_height, f.char_height);
        EXPECT_EQ(v.memory.size(), f.memory_bytes);
        EXPECT_EQ(v.info.picture_planes, f.picture_planes);
    }
}

TEST_F(VideoTest, PowerOnIsTextModeWithTheDefaultCursor) {
    // given a fresh adapter, then it is a VGA in text mode 3 with the cursor at home
    EXPECT_EQ(v.adapter, pc::Adapter::VGA);
    EXPECT_EQ(v.info.mode, 3);
    EXPECT_FALSE(v.info.graphics);
    EXPECT_EQ(v.info.text_columns, 80);
    EXPECT_EQ(v.info.text_rows, 25);
    EXPECT_EQ(v.cursor_start, 6);
    EXPECT_EQ(v.cursor_end, 7);
    EXPECT_TRUE(v.cursor_visible);
    EXPECT_EQ(v.text[0].character, ' ');
    EXPECT_EQ(v.text[0].attribute, 0x07);
}

TEST_F(VideoTest, SettingAModeClearsEverythingAndHomesTheCursor) {
    // given a drawn screen, written text and a moved cursor
    ASSERT_TRUE(pc::video_set_mode(v, 17));
    pc::video_set_pixel(v, 5, 5, 1);
    v.text[10].character = 'X';
    v.cursor_row = 4;
    v.cursor_col = 9;
    v.cursor_visible = false;
    v.dac[1] = {1, 2, 3};
    v.changed = false;
    // when the mode is set again
    ASSERT_TRUE(pc::video_set_mode(v, 17));
    // then memory, text, cursor and DAC are back to their defaults
    EXPECT_EQ(pc::video_get_pixel(v, 5, 5), 0);
    EXPECT_EQ(v.text[10].character, ' ');
    EXPECT_EQ(v.cursor_row, 0);
    EXPECT_EQ(v.cursor_col, 0);
    EXPECT_TRUE(v.cursor_visible);
    EXPECT_EQ(v.dac[1], (std::array<uint8_t, 3>{63, 63, 63}));
    EXPECT_TRUE(v.changed);
}

TEST_F(VideoTest, UnknownAndRefusedModesChangeNothing) {
    // given mode 17 set, and mode 6 refused as on a lesser card
    ASSERT_TRUE(pc::video_set_mode(v, 17));
    pc::video_set_pixel(v, 0, 0, 1);
    v.mode_allowed[6] = false;
    // when unknown or refused modes are asked for
    for (int mode : {-1, 0, 7, 9, 12, 20, 255, 6}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(pc::video_set_mode(v, mode));
    }
    // then mode 17 stays with its picture
    EXPECT_EQ(v.info.mode, 17);
    EXPECT_EQ(pc::video_get_pixel(v, 0, 0), 1);
    EXPECT_EQ(pc::video_mode_info(7), nullptr);
}

TEST_F(VideoTest, PixelsRoundTripInEveryMode) {
    for (const ModeFacts& f : MODES) {
        SCOPED_TRACE(f.mode);
        ASSERT_TRUE(pc::video_set_mode(v, f.mode));
        const int max_value = f.mode == 15 ? 3 : (f.planar ? 15 : (1 << f.bits) - 1);
        const int points[][2] = {{0, 0}, {1, 0}, {7, 3}, {8, 3}, {f.across - 1, f.down - 1}, {f.across / 2 + 3, 17}};
        // when pixels of different values are set, neighbours included
        int n = 0;
        for (const auto& p : points) pc::video_set_pixel(v, p[0], p[1], static_cast<uint8_t>((++n * 5) & max_value));
        // then each reads back its own value
        n = 0;
        for (const auto& p : points) EXPECT_EQ(pc::video_get_pixel(v, p[0], p[1]), (++n * 5) & max_value);
        // and pixels off the screen read 0 and write nothing
        pc::video_set_pixel(v, f.across, 0, 1);
        pc::video_set_pixel(v, -1, 0, 1);
        pc::video_set_pixel(v, 0, f.down, 1);
        EXPECT_EQ(pc::video_get_pixel(v, f.across, 0), 0);
        EXPECT_EQ(pc::video_get_pixel(v, 0, -1), 0);
    }
}

TEST_F(VideoTest, PackedLayoutsPutThePixelsMostSignificantFirst) {
    struct Case {
        int mode, x, y;
        uint8_t colour;
        size_t byte;
        uint8_t value;
    };
    const Case cases[] = {
        {6, 9, 1, 1, 80 + 1, 0x40},
        {17, 0, 2, 1, 160, 0x80},
        {8, 719, 0, 1, 89, 0x01},
        {4, 1, 0, 3, 0, 0x30},
        {5, 4, 1, 2, 80 + 1, 0x80},
        {19, 10, 2, 0xAB, 2 * 320 + 10, 0xAB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(pc::video_set_mode(v, c.mode));
        pc::video_set_pixel(v, c.x, c.y, c.colour);
        EXPECT_EQ(v.memory[c.byte], c.value);
    }
}

TEST_F(VideoTest, PlanarLayoutsKeepOneBitPlaneAfterAnother) {
    // given mode 18, when colour 5 (planes 0 and 2) is set at (3, 2)
    ASSERT_TRUE(pc::video_set_mode(v, 18));
    pc::video_set_pixel(v, 3, 2, 5);
    const size_t offset = 2 * 80;
    const auto plane = static_cast<size_t>(v.plane_size);
    // then bit 4 of that byte is set in planes 0 and 2 only
    EXPECT_EQ(v.bytes_per_row, 80);
    EXPECT_EQ(v.memory[offset], 0x10);
    EXPECT_EQ(v.memory[plane + offset], 0);
    EXPECT_EQ(v.memory[2 * plane + offset], 0x10);
    EXPECT_EQ(v.memory[3 * plane + offset], 0);
}

TEST_F(VideoTest, MonochromeMode15UsesPlanesZeroAndOne) {
    // given mode 15, when a pixel gets every plane bit
    ASSERT_TRUE(pc::video_set_mode(v, 15));
    pc::video_set_pixel(v, 0, 0, 15);
    const auto plane = static_cast<size_t>(v.plane_size);
    // then only planes 0 and 1 hold it
    EXPECT_EQ(v.memory[0], 0x80);
    EXPECT_EQ(v.memory[plane], 0x80);
    EXPECT_EQ(v.memory[2 * plane], 0);
    EXPECT_EQ(v.memory[3 * plane], 0);
    EXPECT_EQ(pc::video_get_pixel(v, 0, 0), 3);
}

using Rgb8 = std::array<uint8_t, 3>;

TEST_F(VideoTest, EachModeShowsItsDefaultColours) {
    struct Case {
        int mode;
        int value;
        Rgb8 rgb;
    };
    const Case cases[] = {
        {17, 0, {0, 0, 0}},       {17, 1, {255, 255, 255}}, {6, 1, {255, 255, 255}},
        {8, 1, {255, 255, 255}},  {15, 1, {255, 255, 255}}, {15, 3, {255, 255, 255}},
        {4, 1, {0, 255, 255}},    {5, 2, {255, 0, 255}},    {4, 3, {255, 255, 255}},
        {18, 1, {0, 0, 170}},     {16, 14, {255, 255, 85}}, {3, 7, {170, 170, 170}},
        {19, 15, {255, 255, 255}}, {19, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " value " << c.value);
        ASSERT_TRUE(pc::video_set_mode(v, c.mode));
        EXPECT_EQ(pc::video_visible_palette(v)[static_cast<size_t>(c.value)], c.rgb);
    }
}

TEST_F(VideoTest, VisiblePaletteGoesThroughThePaletteRegisters) {
    // given mode 16 with palette register 2 pointing at DAC entry 40
    ASSERT_TRUE(pc::video_set_mode(v, 16));
    v.palette_registers[2] = 40;
    v.dac[40] = {63, 0, 21};
    // then colour value 2 shows that entry, components scaled to 8 bits
    EXPECT_EQ(pc::video_visible_palette(v)[2], (Rgb8{255, 0, 85}));
}

TEST(MachineEnvironment, VideoModesAndMouseCanBeLimited) {
    // given a machine and the environment of a lesser card without a mouse
    pc::Machine m;
    pc::reset_machine(m);
    setenv("PC_VIDEO_MODES", "17,6", 1);
    setenv("PC_MOUSE", "none", 1);
    // when it is configured from the environment
    pc::configure_from_environment(m);
    unsetenv("PC_VIDEO_MODES");
    unsetenv("PC_MOUSE");
    // then only the listed modes and text mode 3 can be set, and no mouse answers
    EXPECT_FALSE(pc::video_set_mode(m.video, 18));
    EXPECT_FALSE(pc::video_set_mode(m.video, 19));
    EXPECT_TRUE(pc::video_set_mode(m.video, 6));
    EXPECT_TRUE(pc::video_set_mode(m.video, 17));
    EXPECT_TRUE(pc::video_set_mode(m.video, 3));
    EXPECT_FALSE(pc::mouse_reset(m));
}

TEST(MachineEnvironment, UnsetEnvironmentKeepsEveryMode) {
    pc::Machine m;
    pc::reset_machine(m);
    unsetenv("PC_VIDEO_MODES");
    unsetenv("PC_MOUSE");
    pc::configure_from_environment(m);
    for (int mode : {3, 4, 5, 6, 8, 13, 14, 15, 16, 17, 18, 19}) EXPECT_TRUE(pc::video_set_mode(m.video, mode)) << mode;
    EXPECT_TRUE(pc::mouse_reset(m));
}

}  // namespace
