// Pixel access for every memory layout, and the colours a viewer sees.
#include "pc/video.h"

#include <cstddef>

namespace pc {

namespace {

// The byte of a row (of a plane row in planar modes) that holds pixel x.
int byte_column(const VideoAdapter& v, int x) { return v.info.planar ? x >> 3 : (x * v.info.bits_per_pixel) >> 3; }

// On the screen and held in memory (a memory surface may hold a tile only).
bool on_screen(const VideoAdapter& v, int x, int y) {
    // The sign and size tests come before the byte column is compared with the stored window. For
    // a one-bit tile with stored_left_byte 2 and bytes_per_row 3, columns 2 to 4 pass, which are
    // pixels 16 to 39. The accessors below index memory without further checks and rely on this
    // test.
    return v.info.graphics && x >= 0 && y >= 0 && x < v.info.pixels_across && y < v.info.pixels_down &&
           !v.memory.empty() && y >= v.stored_top_row && y < v.stored_top_row + v.stored_rows &&
           byte_column(v, x) >= v.stored_left_byte && byte_column(v, x) < v.stored_left_byte + v.bytes_per_row;
}

// The row must be a stored one: a y above stored_top_row would turn into a huge unsigned offset.
size_t row_start_of(const VideoAdapter& v, int y) {
    return static_cast<size_t>(y - v.stored_top_row) * static_cast<size_t>(v.bytes_per_row);
}

// Copying the top two bits into the low end makes the range reach both limits: 0 stays 0, 21
// becomes 85, 42 becomes 170 and 63 becomes 255.
uint8_t scale_component(uint8_t six_bit) {
    const auto c = static_cast<uint8_t>(six_bit & 0x3F);
    return static_cast<uint8_t>((c << 2) | (c >> 4));
}

}  // namespace

uint8_t video_get_pixel(const VideoAdapter& v, int x, int y) {
    if (!on_screen(v, x, y)) return 0;
    const size_t row_start = row_start_of(v, y);
    if (v.info.planar) {
        // No stored_left_byte is subtracted here, since planar modes hold whole rows that start at
        // byte column 0.
        const size_t offset = row_start + static_cast<size_t>(x >> 3);
        const int bit = 7 - (x & 7);
        uint8_t colour = 0;
        // Plane p supplies bit p of the result, so a pixel set in planes 0 and 2 reads as 5.
        for (int p = 0; p < 4; ++p) {
            const uint8_t byte = v.memory[static_cast<size_t>(p) * static_cast<size_t>(v.plane_size) + offset];
            colour = static_cast<uint8_t>(colour | (((byte >> bit) & 1) << p));
        }
        return colour;
    }
    const int bpp = v.info.bits_per_pixel;
    const int bit_index = x * bpp;
    const uint8_t byte = v.memory[row_start + static_cast<size_t>((bit_index >> 3) - v.stored_left_byte)];
    // The leftmost pixel sits in the highest bits. In mode 4, x = 5 starts at bit 10, which is
    // byte 1, and the shift is 8 - 2 - 2 = 4, so the pixel is in bits 5 and 4.
    const int shift = 8 - bpp - (bit_index & 7);
    return static_cast<uint8_t>((byte >> shift) & ((1 << bpp) - 1));
}

void video_set_pixel(VideoAdapter& v, int x, int y, uint8_t colour) {
    if (!on_screen(v, x, y)) return;
    const size_t row_start = row_start_of(v, y);
    if (v.info.planar) {
        const size_t offset = row_start + static_cast<size_t>(x >> 3);
        const auto mask = static_cast<uint8_t>(0x80 >> (x & 7));
        // In mode 15 only planes 0 and 1 are written, so bits 2 and 3 of the colour are dropped
        // there.
        const int planes = v.info.picture_planes;
        for (int p = 0; p < planes; ++p) {
            uint8_t& byte = v.memory[static_cast<size_t>(p) * static_cast<size_t>(v.plane_size) + offset];
            byte = ((colour >> p) & 1) != 0 ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
        }
    } else {
        const int bpp = v.info.bits_per_pixel;
        const int bit_index = x * bpp;
        uint8_t& byte = v.memory[row_start + static_cast<size_t>((bit_index >> 3) - v.stored_left_byte)];
        const int shift = 8 - bpp - (bit_index & 7);
        const auto value_mask = static_cast<uint8_t>(((1 << bpp) - 1) << shift);
        // Only this pixel's bits change, and colour bits beyond the pixel's depth are cut off:
        // with two bits per pixel, colour 7 is stored as 3.
        byte = static_cast<uint8_t>((byte & ~value_mask) | ((colour << shift) & value_mask));
    }
    // Set even when the pixel already had this colour; a write that on_screen rejects has returned
    // before this point.
    v.changed = true;
}

std::array<std::array<uint8_t, 3>, 256> video_visible_palette(const VideoAdapter& v) {
    std::array<std::array<uint8_t, 3>, 256> rgb{};
    for (size_t value = 0; value < rgb.size(); ++value) {
        // Values below 16 pass through the palette registers, as on a VGA.
        const size_t dac_index = value < v.palette_registers.size() ? v.palette_registers[value] : value;
        for (size_t c = 0; c < 3; ++c) rgb[value][c] = scale_component(v.dac[dac_index][c]);
    }
    return rgb;
}

}  // namespace pc
