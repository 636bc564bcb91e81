// Palette remapping: colour values 0x00BBGGRR with 6-bit components.
#include "display_fixture.h"

namespace {

using PaletteTest = DisplayTest;

TEST_F(PaletteTest, RemapReturnsTheOldColourAndSetsTheShownOne) {
    // Given a 16-colour mode
    ASSERT_NE(set_video_mode(18), 0);
    const auto& shown = adapter().dac[adapter().palette_registers[4]];
    const int32_t old = shown[0] | (shown[1] << 8) | (shown[2] << 16);
    // when colour 4 is remapped
    EXPECT_EQ(remap_palette(4, 0x003F2010), old);
    // then the viewer sees the new colour, and a second remap reports it
    EXPECT_EQ(adapter().dac[adapter().palette_registers[4]], (std::array<uint8_t, 3>{0x10, 0x20, 0x3F}));
    EXPECT_EQ(remap_palette(4, 0), 0x003F2010);
    // and components are kept to 6 bits
    remap_palette(4, 0x00FFFFFF);
    EXPECT_EQ(remap_palette(4, 0), 0x003F3F3F);
}

TEST_F(PaletteTest, IndexesOutsideTheModeAreRefused) {
    ASSERT_NE(set_video_mode(17), 0);
    EXPECT_EQ(remap_palette(2, 0x3F), -1);
    EXPECT_EQ(remap_palette(-1, 0x3F), -1);
    EXPECT_NE(remap_palette(1, 0x3F), -1);
}

TEST_F(PaletteTest, RemapAllSetsEveryColourOfTheMode) {
    ASSERT_NE(set_video_mode(13), 0);
    int32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = i | (i << 8) | ((63 - i) << 16);
    EXPECT_NE(remap_all_palette(colours), 0);
    for (int16_t i = 0; i < 16; ++i) EXPECT_EQ(remap_palette(i, 0), colours[i]);
    EXPECT_EQ(remap_all_palette(nullptr), 0);
}

}  // namespace
