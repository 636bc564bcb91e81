// Virtual-screen positions to text cells and pixels, and back. The virtual
// screen is the driver's for the current mode; a divisor of 0 (a pixel
// conversion asked in a text mode) gives the pair (0, 0).

#include "console/mouse_scaling.h"

#include "display/display.h"
#include "pc/mouse_driver.h"

namespace {

struct Scales {
    VideoConfig config;
    pc::VirtualScreen screen;
};

Scales current_scales() {
    Scales scales;
    get_video_config(&scales.config);
    scales.screen = pc::mouse_virtual_screen(scales.config.mode);
    return scales;
}

// value * numerator / denominator in 32 bits, truncated toward zero.
int16_t scale(int16_t value, int16_t numerator, int16_t denominator) {
    return static_cast<int16_t>(int32_t{value} * numerator / denominator);
}

}  // namespace

CellPosition mouse_to_text_cell(int16_t virtual_x, int16_t virtual_y) {
    const Scales s = current_scales();
    if (s.screen.width == 0 || s.screen.height == 0) return {};
    CellPosition cell;
    cell.row = static_cast<int16_t>(scale(virtual_y, s.config.text_rows, s.screen.height) + 1);
    cell.col = static_cast<int16_t>(scale(virtual_x, s.config.text_columns, s.screen.width) + 1);
    return cell;
}

PixelPosition mouse_to_pixel(int16_t virtual_x, int16_t virtual_y) {
    const Scales s = current_scales();
    if (s.screen.width == 0 || s.screen.height == 0) return {};
    PixelPosition pixel;
    pixel.x = scale(virtual_x, s.config.pixels_across, s.screen.width);
    pixel.y = scale(virtual_y, s.config.pixels_down, s.screen.height);
    return pixel;
}

PixelPosition pixel_to_mouse(int16_t pixel_x, int16_t pixel_y) {
    const Scales s = current_scales();
    if (s.config.pixels_across == 0 || s.config.pixels_down == 0) return {};
    PixelPosition position;
    position.x = scale(pixel_x, s.screen.width, s.config.pixels_across);
    position.y = scale(pixel_y, s.screen.height, s.config.pixels_down);
    return position;
}
