// Screen images: capture a rectangle into the image format and put one back
// with a combining action. Packed modes keep each row's pixels at the mode's
// bits per pixel; planar modes keep four one-bit plane rows per row.
#include "display/display.h"
#include "display/display_state.h"
#include "display/raster.h"

#include <algorithm>
#include <cstring>

using namespace display_internal;

namespace {

constexpr int IMAGE_HEADER_BYTES = 4;
constexpr int PLANE_COUNT = 4;

// How the current mode lays out one image row.
struct ImageLayout {
    int bits_per_pixel = 1;  // per plane row
    int planes = 1;
};

ImageLayout layout_of(const DisplayState& s) {
    if (s.info.planar) return ImageLayout{1, PLANE_COUNT};
    return ImageLayout{std::max(1, static_cast<int>(s.info.bits_per_pixel)), 1};
}

uint16_t read_word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void write_word(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value & 0xFFu);
    p[1] = static_cast<uint8_t>(value >> 8);
}

size_t row_bytes(int width_px, const ImageLayout& layout) {
    return (static_cast<size_t>(width_px) * static_cast<size_t>(layout.bits_per_pixel) + 7) / 8;
}

// The colour value of pixel i of one image row (all its plane rows).
uint8_t image_pixel(const uint8_t* row, size_t plane_row_bytes, int i, const ImageLayout& layout) {
    const size_t bit = static_cast<size_t>(i) * static_cast<size_t>(layout.bits_per_pixel);
    if (layout.planes > 1) {
        uint8_t value = 0;
        for (int p = 0; p < layout.planes; ++p) {
            const uint8_t byte = row[static_cast<size_t>(p) * plane_row_bytes + bit / 8];
            value = static_cast<uint8_t>(value | (((byte >> (7 - bit % 8)) & 1u) << p));
        }
        return value;
    }
    const uint8_t byte = row[bit / 8];
    const unsigned shift = 8u - static_cast<unsigned>(bit % 8) - static_cast<unsigned>(layout.bits_per_pixel);
    return static_cast<uint8_t>((byte >> shift) & ((1u << layout.bits_per_pixel) - 1u));
}

void set_image_pixel(uint8_t* row, size_t plane_row_bytes, int i, const ImageLayout& layout, uint8_t value) {
    const size_t bit = static_cast<size_t>(i) * static_cast<size_t>(layout.bits_per_pixel);
    if (layout.planes > 1) {
        for (int p = 0; p < layout.planes; ++p) {
            if ((value >> p) & 1u) row[static_cast<size_t>(p) * plane_row_bytes + bit / 8] |= static_cast<uint8_t>(0x80u >> (bit % 8));
        }
        return;
    }
    const unsigned shift = 8u - static_cast<unsigned>(bit % 8) - static_cast<unsigned>(layout.bits_per_pixel);
    row[bit / 8] |= static_cast<uint8_t>(value << shift);
}

uint8_t combine(ImageAction action, uint8_t screen, uint8_t image, uint8_t pixel_mask) {
    switch (action) {
        case IMAGE_OR: return static_cast<uint8_t>(screen | image);
        case IMAGE_AND: return static_cast<uint8_t>(screen & image);
        case IMAGE_INVERSE_COPY: return static_cast<uint8_t>(~image & pixel_mask);
        case IMAGE_XOR: return static_cast<uint8_t>(screen ^ image);
        case IMAGE_COPY: break;
    }
    return image;
}

// A row of the memory surface that starts on a byte is its stored bytes
// already: copied whole, with the bits past the right edge cleared. False
// when the row is not such a row (then it is read pixel by pixel).
bool copy_surface_row(const pc::VideoAdapter& v, int left, int y, int width_px, uint8_t* out) {
    if (v.info.mode != pc::MODE_MEMORY_SURFACE || left < 0 || left % 8 != 0 || left + width_px > v.info.pixels_across)
        return false;
    const uint8_t* row = pc::video_stored_row(v, y);
    const int first_byte = left / 8 - v.stored_left_byte;
    const int bytes = (width_px + 7) / 8;
    if (row == nullptr || first_byte < 0 || first_byte + bytes > v.bytes_per_row) return false;
    std::memcpy(out, row + first_byte, static_cast<size_t>(bytes));
    if (width_px % 8 != 0) out[bytes - 1] &= static_cast<uint8_t>(0xFFu << (8 - width_px % 8));
    return true;
}

}  // namespace

uint32_t image_size(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const DisplayState& s = state();
    if (!s.info.graphics) return 0;
    const ImageLayout layout = layout_of(s);
    const int width_px = std::abs(x2 - x1) + 1;
    const int height_px = std::abs(y2 - y1) + 1;
    return static_cast<uint32_t>(row_bytes(width_px, layout) * static_cast<size_t>(layout.planes) *
                                     static_cast<size_t>(height_px) + IMAGE_HEADER_BYTES);
}

void get_image(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* image) {
    const DisplayState& s = state();
    if (!s.info.graphics || image == nullptr) return;
    const ImageLayout layout = layout_of(s);
    const int left = s.viewport.left + std::min(x1, x2);
    const int top = s.viewport.top + std::min(y1, y2);
    const int width_px = std::abs(x2 - x1) + 1;
    const int height_px = std::abs(y2 - y1) + 1;
    const size_t plane_row_bytes = row_bytes(width_px, layout);
    const size_t image_row_bytes = plane_row_bytes * static_cast<size_t>(layout.planes);
    write_word(image, static_cast<uint16_t>(width_px * layout.bits_per_pixel));
    write_word(image + 2, static_cast<uint16_t>(height_px));
    std::memset(image + IMAGE_HEADER_BYTES, 0, image_row_bytes * static_cast<size_t>(height_px));
    const pc::VideoAdapter& v = video();
    for (int row = 0; row < height_px; ++row) {
        uint8_t* out = image + IMAGE_HEADER_BYTES + static_cast<size_t>(row) * image_row_bytes;
        if (copy_surface_row(v, left, top + row, width_px, out)) continue;
        for (int i = 0; i < width_px; ++i) {
            // Pixels off the screen read as 0.
            const uint8_t value = pc::video_get_pixel(v, left + i, top + row);
            if (value != 0) set_image_pixel(out, plane_row_bytes, i, layout, value);
        }
    }
}

void put_image(int16_t x, int16_t y, const uint8_t* image, ImageAction action) {
    const DisplayState& s = state();
    if (!s.info.graphics || image == nullptr) return;
    const ImageLayout layout = layout_of(s);
    const int width_px = read_word(image) / layout.bits_per_pixel;
    const int height_px = read_word(image + 2);
    const size_t plane_row_bytes = row_bytes(width_px, layout);
    const size_t image_row_bytes = plane_row_bytes * static_cast<size_t>(layout.planes);
    const int left = s.viewport.left + x;
    const int top = s.viewport.top + y;
    // Only the part inside the viewport is written.
    const Rect r = intersect(Rect{left, top, left + width_px - 1, top + height_px - 1}, s.clip);
    if (rect_empty(r)) return;
    pc::VideoAdapter& v = video();
    for (int py = r.top; py <= r.bottom; ++py) {
        const uint8_t* in = image + IMAGE_HEADER_BYTES + static_cast<size_t>(py - top) * image_row_bytes;
        for (int px = r.left; px <= r.right; ++px) {
            const uint8_t value = image_pixel(in, plane_row_bytes, px - left, layout);
            const uint8_t screen = action == IMAGE_COPY || action == IMAGE_INVERSE_COPY
                                       ? uint8_t{0}
                                       : pc::video_get_pixel(v, px, py);
            pc::video_set_pixel(v, px, py, combine(action, screen, value, s.pixel_mask));
        }
    }
    v.changed = true;
}
