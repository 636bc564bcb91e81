// Conversions between the mouse driver's virtual screen and text cells or
// pixels of the current video mode.
#pragma once

#include <cstdint>

struct CellPosition {
    int16_t row = 0;  // from 1
    int16_t col = 0;  // from 1
};
struct PixelPosition {
    int16_t x = 0;
    int16_t y = 0;
};

CellPosition mouse_to_text_cell(int16_t virtual_x, int16_t virtual_y);
PixelPosition mouse_to_pixel(int16_t virtual_x, int16_t virtual_y);
PixelPosition pixel_to_mouse(int16_t pixel_x, int16_t pixel_y);
