// Conversions between the driver's virtual screen and cells or pixels.

#include "console/mouse_scaling.h"

#include "console_fixture.h"
#include "display/display.h"

#include <string>

namespace {

// Runs a table of cases through the three conversions between mouse positions and text cells or
// pixels. The single test body sets the case's video mode, makes the one call its conversion
// selects and compares the pair of numbers that comes back. The calls take no mode argument, so
// the mode must be set before them.
enum class Conversion : uint8_t { TO_CELL, TO_PIXEL, TO_MOUSE };

struct ScalingCase {
    const char* name;
    int16_t mode;
    Conversion conversion;
    int16_t in_x, in_y;
    // Cells are compared row first, so the input's y decides out_first: (100, 50) in mode 3
    // expects row 7, column 13.
    int16_t out_first, out_second;  // row and column, or x and y
};

class Scaling : public ConsoleTest, public ::testing::WithParamInterface<ScalingCase> {};

// Given a video mode, when a position is converted, then the result follows
// the mode's text or pixel size over its virtual screen.
TEST_P(Scaling, ConvertsByTheModesVirtualScreen) {
    const ScalingCase& c = GetParam();
    // A refused mode ends the case here, as the expected numbers hold for that mode alone.
    ASSERT_NE(set_video_mode(c.mode), 0);
    int16_t first = 0, second = 0;
    switch (c.conversion) {
        case Conversion::TO_CELL: {
            const CellPosition cell = mouse_to_text_cell(c.in_x, c.in_y);
            first = cell.row;
            second = cell.col;
            break;
        }
        case Conversion::TO_PIXEL: {
            const PixelPosition p = mouse_to_pixel(c.in_x, c.in_y);
            first = p.x;
            second = p.y;
            break;
        }
        // Here the inputs are pixels and the results mouse units, the reverse of TO_PIXEL.
        case Conversion::TO_MOUSE: {
            const PixelPosition p = pixel_to_mouse(c.in_x, c.in_y);
            first = p.x;
            second = p.y;
            break;
        }
    }
    EXPECT_EQ(first, c.out_first);
    EXPECT_EQ(second, c.out_second);
}

// Cells count from 1 and are 8 units wide in mode 3: 100 / 8 gives 12, hence column 13. Mode 19
// has two mouse units per pixel across, so x 639 becomes 319 and pixel 160 becomes 320, while y is
// unchanged. Text mode 3 expects (0, 0) from both pixel conversions. Case names become test name
// suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Modes, Scaling,
    ::testing::Values(
        ScalingCase{"Text3Cell", 3, Conversion::TO_CELL, 100, 50, 7, 13},
        ScalingCase{"Text3RightmostIsColumn80", 3, Conversion::TO_CELL, 639, 199, 25, 80},
        ScalingCase{"Text3Origin", 3, Conversion::TO_CELL, 0, 0, 1, 1},
        ScalingCase{"Vga18Cell", 18, Conversion::TO_CELL, 639, 479, 30, 80},
        ScalingCase{"Cga6ToPixel", 6, Conversion::TO_PIXEL, 639, 199, 639, 199},
        ScalingCase{"Cga6ToMouse", 6, Conversion::TO_MOUSE, 123, 77, 123, 77},
        ScalingCase{"Ega15ToPixel", 15, Conversion::TO_PIXEL, 321, 349, 321, 349},
        ScalingCase{"Ega15ToMouse", 15, Conversion::TO_MOUSE, 321, 349, 321, 349},
        ScalingCase{"Vga17ToPixel", 17, Conversion::TO_PIXEL, 639, 479, 639, 479},
        ScalingCase{"Vga17ToMouse", 17, Conversion::TO_MOUSE, 5, 470, 5, 470},
        ScalingCase{"Mcga19HalvesX", 19, Conversion::TO_PIXEL, 639, 199, 319, 199},
        ScalingCase{"Mcga19DoublesX", 19, Conversion::TO_MOUSE, 160, 100, 320, 100},
        ScalingCase{"Hercules8ToPixel", 8, Conversion::TO_PIXEL, 719, 347, 719, 347},
        ScalingCase{"Hercules8ToMouse", 8, Conversion::TO_MOUSE, 360, 174, 360, 174},
        ScalingCase{"Text3ToMouseHasNoPixels", 3, Conversion::TO_MOUSE, 10, 10, 0, 0},
        ScalingCase{"Text3ToPixelHasNoPixels", 3, Conversion::TO_PIXEL, 320, 100, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
