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

// Saves screen rectangles as byte images and draws them back. An image is two little-endian words,
// the width in bits of one plane row and the height in rows, followed by the rows from the top
// down. Sizing, capture and drawing all take the row layout from the current mode, so an image
// must be drawn under the layout it was captured in. A caller asks for the size first and supplies
// a buffer of at least that many bytes; capture then copies whole stored rows where it can and
// reads single pixels elsewhere.
constexpr int IMAGE_HEADER_BYTES = 4;
constexpr int PLANE_COUNT = 4;

// How the current mode lays out one image row.
struct ImageLayout {
    int bits_per_pixel = 1;  // per plane row
    int planes = 1;
};

// A planar row counts one bit per pixel in each plane. The floor of 1 keeps put_image from
// dividing by zero when a mode reports no bits per pixel.
ImageLayout layout_of(const DisplayState& s) {
    if (s.info.planar) return ImageLayout{1, PLANE_COUNT};
    return ImageLayout{std::max(1, static_cast<int>(s.info.bits_per_pixel)), 1};
}

uint16_t read_word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void write_word(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value & 0xFFu);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// Rounds up to whole bytes: 10 pixels at 2 bits are 20 bits, and (20 + 7) / 8 gives 3 bytes.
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
            // Plane p supplies bit p of the colour, so a pixel set in planes 0 and 2 only reads as
            // 5. The leftmost pixel of a byte is its bit 7.
            value = static_cast<uint8_t>(value | (((byte >> (7 - bit % 8)) & 1u) << p));
        }
        return value;
    }
    const uint8_t byte = row[bit / 8];
    // Pixel 1 at 2 bits per pixel starts at bit 2, so the shift is 8 - 2 - 2 = 4. This relies on a
    // pixel never straddling two bytes.
    const unsigned shift = 8u - static_cast<unsigned>(bit % 8) - static_cast<unsigned>(layout.bits_per_pixel);
    return static_cast<uint8_t>((byte >> shift) & ((1u << layout.bits_per_pixel) - 1u));
}

// Only sets bits and never clears them, so the row must be zeroed beforehand, as get_image does.
// In packed modes the value must fit the pixel's bits, or it would spill into the pixels to its
// left.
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
        // The inversion also sets the bits above the pixel's depth, and the mask removes them:
        // with mask 3, image value 1 becomes 2.
        case IMAGE_INVERSE_COPY: return static_cast<uint8_t>(~image & pixel_mask);
        case IMAGE_XOR: return static_cast<uint8_t>(screen ^ image);
        case IMAGE_COPY: break;
    }
    return image;
}

// A row that starts on a byte of video memory and lies wholly in the stored
// pixels is its stored bytes already (one plane row after another in planar
// modes): copied whole, with the bits past its right edge cleared. False when
// the row is not such a row (then it is read pixel by pixel).
bool copy_stored_row(const pc::VideoAdapter& v, const ImageLayout& layout, int left, int y, int width_px,
                     uint8_t* out) {
    if (left < 0 || left + width_px > v.info.pixels_across || y < v.stored_top_row ||
        y >= v.stored_top_row + v.stored_rows)
        return false;
    // The row must start on a byte boundary: at 1 bit per pixel left must be a multiple of 8, at 2
    // bits a multiple of 4.
    const long first_bit = static_cast<long>(left) * layout.bits_per_pixel;
    if (first_bit % 8 != 0) return false;
    // Stored rows may begin partway across the screen, so the offset is taken from their first
    // byte; a negative one means the row starts left of what is stored.
    const long first_byte = first_bit / 8 - v.stored_left_byte;
    const size_t bytes = row_bytes(width_px, layout);
    if (first_byte < 0 || static_cast<size_t>(first_byte) + bytes > static_cast<size_t>(v.bytes_per_row)) return false;
    const size_t row_start = static_cast<size_t>(y - v.stored_top_row) * static_cast<size_t>(v.bytes_per_row) +
                             static_cast<size_t>(first_byte);
    // Checking the last plane is enough, since the earlier planes' rows end lower in memory.
    const size_t last_plane_start = static_cast<size_t>(layout.planes - 1) * static_cast<size_t>(v.plane_size);
    if (last_plane_start + row_start + bytes > v.memory.size()) return false;
    const int tail_bits = static_cast<int>((static_cast<long>(width_px) * layout.bits_per_pixel) % 8);
    for (int p = 0; p < layout.planes; ++p) {
        uint8_t* plane_row = out + static_cast<size_t>(p) * bytes;
        std::memcpy(plane_row, v.memory.data() + static_cast<size_t>(p) * static_cast<size_t>(v.plane_size) + row_start,
                    bytes);
        // Ten pixels at 1 bit leave 2 tail bits, so the last byte keeps only 0xC0. This gives the
        // same bytes as the pixel path, whose padding stays zero.
        if (tail_bits != 0) plane_row[bytes - 1] &= static_cast<uint8_t>(0xFFu << (8 - tail_bits));
    }
    return true;
}

}  // namespace

uint32_t image_size(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const DisplayState& s = state();
    if (!s.info.graphics) return 0;
    const ImageLayout layout = layout_of(s);
    // Both corners belong to the rectangle and may come in either order, hence the absolute
    // difference plus 1.
    const int width_px = std::abs(x2 - x1) + 1;
    const int height_px = std::abs(y2 - y1) + 1;
    // A 10 by 5 rectangle in a planar mode takes 2 bytes * 4 planes * 5 rows + 4 = 44 bytes.
    return static_cast<uint32_t>(row_bytes(width_px, layout) * static_cast<size_t>(layout.planes) *
                                     static_cast<size_t>(height_px) + IMAGE_HEADER_BYTES);
}

void get_image(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* image) {
    const DisplayState& s = state();
    if (!s.info.graphics || image == nullptr) return;
    const ImageLayout layout = layout_of(s);
    // The corners are relative to the viewport origin, while the adapter is read in physical
    // coordinates.
    const int left = s.viewport.left + std::min(x1, x2);
    const int top = s.viewport.top + std::min(y1, y2);
    const int width_px = std::abs(x2 - x1) + 1;
    const int height_px = std::abs(y2 - y1) + 1;
    const size_t plane_row_bytes = row_bytes(width_px, layout);
    const size_t image_row_bytes = plane_row_bytes * static_cast<size_t>(layout.planes);
    write_word(image, static_cast<uint16_t>(width_px * layout.bits_per_pixel));
    write_word(image + 2, static_cast<uint16_t>(height_px));
    // The pixel path depends on this clearing, because it skips zero pixels and ORs in the others.
    std::memset(image + IMAGE_HEADER_BYTES, 0, image_row_bytes * static_cast<size_t>(height_px));
    const pc::VideoAdapter& v = video();
    for (int row = 0; row < height_px; ++row) {
        uint8_t* out = image + IMAGE_HEADER_BYTES + static_cast<size_t>(row) * image_row_bytes;
        // A refused copy has written nothing, so the row is still all zeros for the pixel loop.
        if (copy_stored_row(v, layout, left, top + row, width_px, out)) continue;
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
    // Undoes the header's scaling: a width word of 40 at 2 bits per pixel means 20 pixels.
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
        // Rows are counted from the unclipped top: with top at -3 and clipping at 0, drawing
        // starts with image row 3. The px - left below does the same for columns.
        const uint8_t* in = image + IMAGE_HEADER_BYTES + static_cast<size_t>(py - top) * image_row_bytes;
        for (int px = r.left; px <= r.right; ++px) {
            const uint8_t value = image_pixel(in, plane_row_bytes, px - left, layout);
            // The two copying actions ignore the old pixel, so its read is skipped.
            const uint8_t screen = action == IMAGE_COPY || action == IMAGE_INVERSE_COPY
                                       ? uint8_t{0}
                                       : pc::video_get_pixel(v, px, py);
            pc::video_set_pixel(v, px, py, combine(action, screen, value, s.pixel_mask));
        }
    }
    v.changed = true;
}
