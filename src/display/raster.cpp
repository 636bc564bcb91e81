// Pixels, styled lines and masked fills in physical coordinates.
#include "display/raster.h"

#include <algorithm>
#include <cstdlib>

namespace display_internal {

namespace {

// The two-colour packed modes keep eight pixels in a byte, pixel x in bit
// 7 - x mod 8, exactly where the mask keeps it; a row of a fill is then a
// few byte operations.
void fill_rect_1bpp(pc::VideoAdapter& v, const Rect& r, uint8_t colour,
                    const std::array<uint8_t, 8>& mask, WriteMode mode) {
    const bool ink = (colour & 1u) != 0;
    if (mode == WRITE_XOR && !ink) return;  // XOR with 0 changes nothing
    // Byte columns within the stored rows (a memory surface may hold a tile
    // that starts at byte column stored_left_byte).
    const int first_byte = (r.left >> 3) - v.stored_left_byte;
    const int last_byte = (r.right >> 3) - v.stored_left_byte;
    const auto left_edge = static_cast<uint8_t>(0xFFu >> (r.left & 7));
    const auto right_edge = static_cast<uint8_t>(0xFFu << (7 - (r.right & 7)));
    for (int y = r.top; y <= r.bottom; ++y) {
        const uint8_t row_mask = mask[static_cast<size_t>(y & 7)];
        if (row_mask == 0) continue;
        uint8_t* row = pc::video_stored_row(v, y);
        for (int b = first_byte; b <= last_byte; ++b) {
            uint8_t bits = row_mask;
            if (b == first_byte) bits &= left_edge;
            if (b == last_byte) bits &= right_edge;
            if (mode == WRITE_XOR) {
                row[b] ^= bits;
            } else if (ink) {
                row[b] |= bits;
            } else {
                row[b] &= static_cast<uint8_t>(~bits);
            }
        }
    }
}

bool packed_1bpp(const pc::VideoAdapter& v) {
    return v.info.graphics && !v.info.planar && v.info.bits_per_pixel == 1 && v.bytes_per_row > 0;
}

}  // namespace

Rect intersect(const Rect& r, const Rect& clip) {
    return Rect{std::max(r.left, clip.left), std::max(r.top, clip.top),
                std::min(r.right, clip.right), std::min(r.bottom, clip.bottom)};
}

void plot(pc::VideoAdapter& v, const Rect& clip, int x, int y, uint8_t colour, WriteMode mode) {
    if (!inside(clip, x, y)) return;
    if (mode == WRITE_XOR) colour = static_cast<uint8_t>(colour ^ pc::video_get_pixel(v, x, y));
    pc::video_set_pixel(v, x, y, colour);
}

void draw_line(const DisplayState& s, int x0, int y0, int x1, int y1) {
    pc::VideoAdapter& v = video();
    const auto colour = static_cast<uint8_t>(s.colour & s.pixel_mask);
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int step_x = x0 < x1 ? 1 : -1;
    const int step_y = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    int x = x0;
    int y = y0;
    unsigned pattern_bit = 15;
    for (;;) {
        if ((s.line_style >> pattern_bit) & 1u) plot(v, s.clip, x, y, colour, s.write_mode);
        pattern_bit = (pattern_bit + 15) & 15;  // next bit, wrapping from 0 to 15
        if (x == x1 && y == y1) break;
        const int twice_error = 2 * error;
        if (twice_error >= dy) {
            error += dy;
            x += step_x;
        }
        if (twice_error <= dx) {
            error += dx;
            y += step_y;
        }
    }
    v.changed = true;
}

void fill_rect(const DisplayState& s, Rect r, const Rect& clip, uint8_t colour,
               const std::array<uint8_t, 8>& mask, WriteMode mode) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    r = intersect(r, clip);
    if (rect_empty(r)) return;
    pc::VideoAdapter& v = video();
    colour = static_cast<uint8_t>(colour & s.pixel_mask);
    if (packed_1bpp(v)) {
        // A memory surface may hold one tile only: the rest takes no writes.
        r = intersect(r, pc::video_stored_rect(v));
        if (!rect_empty(r)) fill_rect_1bpp(v, r, colour, mask, mode);
    } else {
        for (int y = r.top; y <= r.bottom; ++y) {
            const uint8_t row_mask = mask[static_cast<size_t>(y & 7)];
            if (row_mask == 0) continue;
            for (int x = r.left; x <= r.right; ++x) {
                if ((row_mask >> (7 - (x & 7))) & 1u) plot(v, r, x, y, colour, mode);
            }
        }
    }
    v.changed = true;
}

}  // namespace display_internal
