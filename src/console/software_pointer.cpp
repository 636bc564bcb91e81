// The pointer velmora draws itself when no mouse driver is installed: two
// 16 x 16 masks drawn once on the graphics screen and captured as images.

#include "console/mouse.h"

#include "display/display.h"

#include <new>

const uint16_t POINTER_SCREEN_MASK[16] = {
    0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF, 0x807F, 0x803F,
    0x801F, 0x800F, 0x80FF, 0x887F, 0x987F, 0xFC3F, 0xFC3F, 0xFE3F,
};
const uint16_t POINTER_SHAPE_MASK[16] = {
    0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00, 0x3F00, 0x3F80,
    0x3FC0, 0x3E00, 0x3600, 0x2300, 0x0300, 0x0180, 0x0180, 0x0000,
};

uint8_t* pointer_mask_image = nullptr;
uint8_t* pointer_shape_image = nullptr;
uint8_t* pointer_save_image = nullptr;

namespace {

constexpr int16_t POINTER_SIZE_PX = 16;
constexpr int16_t POINTER_LAST_PX = POINTER_SIZE_PX - 1;

void draw_mask(const uint16_t mask[16]) {
    for (int16_t row = 0; row < POINTER_SIZE_PX; ++row) {
        for (int16_t col = 0; col < POINTER_SIZE_PX; ++col) {
            if (mask[row] & (0x8000u >> col)) set_pixel(col, row);
        }
    }
}

// Replaces *image by a fresh buffer of one pointer cell, null when it cannot
// be had (no memory, or a mode without images).
void reallocate_cell_image(uint8_t** image) {
    delete[] *image;
    *image = nullptr;
    const uint32_t size = image_size(0, 0, POINTER_LAST_PX, POINTER_LAST_PX);
    if (size != 0) *image = new (std::nothrow) uint8_t[size];
}

void capture_mask(const uint16_t mask[16], uint8_t** image) {
    clear_screen(CLEAR_SCREEN);
    draw_mask(mask);
    reallocate_cell_image(image);
    if (*image) get_image(0, 0, POINTER_LAST_PX, POINTER_LAST_PX, *image);
}

}  // namespace

void build_software_pointer() {
    VideoConfig config;
    get_video_config(&config);
    set_color(static_cast<int16_t>(config.colours - 1));
    capture_mask(POINTER_SCREEN_MASK, &pointer_mask_image);
    capture_mask(POINTER_SHAPE_MASK, &pointer_shape_image);
    reallocate_cell_image(&pointer_save_image);
    clear_screen(CLEAR_SCREEN);
}
