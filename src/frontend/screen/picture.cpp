/*
 * Turns the adapter's video memory or text cells into 32-bit pixels in a caller's frame, which is
 * reused from call to call. A full render expands the visible palette, sizes the frame, then takes
 * either the graphics path, which picks a fast or a per-pixel reader by the memory layout, or the
 * text path, which draws cell by cell. Redrawing a single text row relies on an earlier full
 * render of the same size. The cursor box and the pointer picture are worked out separately, so
 * that they can be laid over a frame without repainting it.
 */
#include "frontend/screen/picture.h"

#include "frontend/screen/geometry.h"
#include "pc/mouse_driver.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// The pointer arrow, 12 x 19 pixels, most significant bit leftmost:
// OUTLINE rows are drawn black, then FILL rows white over them.
constexpr int ARROW_ROWS = 19;
// The width of the bit words, not of the arrow: the last four columns are blank in each row.
constexpr int ARROW_W_PX = 16;
constexpr std::array<uint16_t, ARROW_ROWS> ARROW_OUTLINE = {
    0x8000, 0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00, 0xFF80, 0xFFC0,
    0xFFE0, 0xFFF0, 0xFE00, 0xEF00, 0xCF00, 0x8780, 0x0780, 0x03C0, 0x0300};
constexpr std::array<uint16_t, ARROW_ROWS> ARROW_FILL = {
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7FC0,
    0x7E00, 0x7600, 0x6600, 0x4300, 0x0300, 0x0180, 0x0180, 0x0000, 0x0000};
constexpr uint32_t BLACK = 0xFF000000u;
constexpr uint32_t WHITE = 0xFFFFFFFFu;
// Alpha 0, so the pointer picture is transparent around the arrow.
constexpr uint32_t CLEAR = 0x00000000u;

// The mouse driver's text pointer: the cell's attribute with both colours
// inverted.
constexpr uint8_t TEXT_POINTER_XOR = 0x77;

// Cursor shapes come in 8-line units, as a CGA BIOS sets them; the adapter
// stretches them over its 16-line cells. Bit 5 of the first line hides it.
constexpr uint8_t CURSOR_HIDDEN_BIT = 0x20;
constexpr int CGA_CELL_LINES = 8;

// Every render writes every pixel of its frame: only a frame of a new size
// is cleared first.
void resize(Frame& frame, FrameSize size) {
    // The pixel count is compared as well as the two sides, so a frame whose vector does not match
    // its stated size is rebuilt too. A frame that already fits keeps its old pixels.
    const size_t count = static_cast<size_t>(size.w_px) * static_cast<size_t>(size.h_px);
    if (frame.w_px != size.w_px || frame.h_px != size.h_px || frame.pixels.size() != count) {
        frame.pixels.assign(count, BLACK);
    }
    frame.w_px = size.w_px;
    frame.h_px = size.h_px;
}

// Slow path for any layout: one pixel at a time through the adapter.
void render_by_pixel(const pc::VideoAdapter& v, const Palette32& palette, Frame& frame) {
    for (int y = 0; y < frame.h_px; ++y) {
        uint32_t* row = &frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.w_px)];
        for (int x = 0; x < frame.w_px; ++x) row[x] = palette[pc::video_get_pixel(v, x, y)];
    }
}

// A byte at a time: its pixels, most significant bits first, then what is
// left of a row that ends inside a byte. The depth is a constant, so that
// each byte's pixels come out of one unrolled loop.
template <int BPP>
void render_packed_at(const pc::VideoAdapter& v, const Palette32& palette, Frame& frame) {
    constexpr int PER_BYTE = 8 / BPP;
    constexpr unsigned MASK = (1u << BPP) - 1;
    // Pixels that fill complete bytes; at 2 bits a pixel a width of 322 gives 80 bytes and leaves
    // 2 pixels for the tail loop below.
    const int whole_bytes = frame.w_px / PER_BYTE;
    for (int y = 0; y < frame.h_px; ++y) {
        // Memory is indexed without a bounds check, which is why render_graphics calls
        // layout_is_whole first.
        const uint8_t* src = &v.memory[static_cast<size_t>(y) * static_cast<size_t>(v.bytes_per_row)];
        uint32_t* row = &frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.w_px)];
        for (int byte = 0; byte < whole_bytes; ++byte) {
            const unsigned bits = src[byte];
            uint32_t* out = row + PER_BYTE * byte;
            // The leftmost pixel sits in the top bits. At 2 bits a pixel the shifts are 6, 4, 2
            // and 0, so byte 0x1B gives colours 0, 1, 2, 3.
            for (int k = 0; k < PER_BYTE; ++k) out[k] = palette[(bits >> (8 - BPP * (k + 1))) & MASK];
        }
        for (int x = PER_BYTE * whole_bytes; x < frame.w_px; ++x) {
            // The same shift as above, taken from the pixel's place within its byte, so only the
            // leading bits of the last byte are used.
            row[x] = palette[(src[x / PER_BYTE] >> (8 - BPP * (1 + x % PER_BYTE))) & MASK];
        }
    }
}

// Depths 1, 2, 4 and 8 (layout_is_whole has made sure of it).
void render_packed(const pc::VideoAdapter& v, const Palette32& palette, Frame& frame) {
    switch (v.info.bits_per_pixel) {
    case 1: return render_packed_at<1>(v, palette, frame);
    case 2: return render_packed_at<2>(v, palette, frame);
    case 4: return render_packed_at<4>(v, palette, frame);
    default: return render_packed_at<8>(v, palette, frame);
    }
}

// Bit 7 - k of a plane byte moved to bit 4k: a byte of each of the four
// planes, spread and shifted by its plane, gives eight 4-bit colours at once.
constexpr std::array<uint32_t, 256> PLANE_BITS_SPREAD = [] {
    std::array<uint32_t, 256> spread{};
    for (uint32_t b = 0; b < 256; ++b) {
        // The leftmost pixel ends up in the lowest four bits: 0x80 becomes 0x00000001 and 0x01
        // becomes 0x10000000. The reader can then take the pixels from left to right by shifting
        // down.
        for (uint32_t k = 0; k < 8; ++k) spread[b] |= ((b >> (7 - k)) & 1u) << (4 * k);
    }
    return spread;
}();

// The four planes lie one after another in memory, plane_size bytes apart, and the byte at the
// same offset in each holds the same eight pixels. Plane p supplies bit p of the colour. Like the
// packed reader, this depends on layout_is_whole having passed.
void render_planar(const pc::VideoAdapter& v, const Palette32& palette, Frame& frame) {
    const auto plane_size = static_cast<size_t>(v.plane_size);
    const int whole_bytes = frame.w_px / 8;
    for (int y = 0; y < frame.h_px; ++y) {
        const uint8_t* src = &v.memory[static_cast<size_t>(y) * static_cast<size_t>(v.bytes_per_row)];
        uint32_t* row = &frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.w_px)];
        for (int byte = 0; byte < whole_bytes; ++byte) {
            const auto offset = static_cast<size_t>(byte);
            // With 0x80 in planes 0 and 2 and zero in the others, the sum is 1 | 4 = 5: the first
            // pixel has colour 5 and the other seven colour 0.
            const uint32_t colours = PLANE_BITS_SPREAD[src[offset]] | PLANE_BITS_SPREAD[src[plane_size + offset]] << 1 |
                                     PLANE_BITS_SPREAD[src[2 * plane_size + offset]] << 2 |
                                     PLANE_BITS_SPREAD[src[3 * plane_size + offset]] << 3;
            uint32_t* out = row + 8 * byte;
            for (int k = 0; k < 8; ++k) out[k] = palette[(colours >> (4 * k)) & 0xFu];
        }
        for (int x = 8 * whole_bytes; x < frame.w_px; ++x) {
            // A row whose width is no multiple of 8 ends inside a byte, so its last pixels are
            // gathered bit by bit, bit 7 being the leftmost.
            const int bit = 7 - (x & 7);
            const size_t offset = static_cast<size_t>(x >> 3);
            unsigned colour = 0;
            for (size_t p = 0; p < 4; ++p) colour |= ((src[p * plane_size + offset] >> bit) & 1u) << p;
            row[x] = palette[colour];
        }
    }
}

// Does the memory hold every byte the fast paths read?
bool layout_is_whole(const pc::VideoAdapter& v) {
    const int bpp = v.info.bits_per_pixel;
    // Checked before the casts to size_t below, which would turn a negative value into a huge one
    // that passes the comparisons.
    if (v.bytes_per_row <= 0 || v.plane_size <= 0) return false;
    const auto rows = static_cast<size_t>(v.info.pixels_down);
    const auto row_bytes = static_cast<size_t>(v.bytes_per_row);
    if (v.info.planar) {
        // A row needs one bit per pixel in each plane, a plane must hold all the rows, and memory
        // must hold four planes.
        return row_bytes * 8 >= static_cast<size_t>(v.info.pixels_across) &&
               static_cast<size_t>(v.plane_size) >= rows * row_bytes &&
               v.memory.size() >= static_cast<size_t>(v.plane_size) * 4;
    }
    // Other depths have no packed reader and go through the per-pixel path. For a known depth the
    // row must hold all its bits: 320 pixels at 2 bits need 640 bits, or 80 bytes.
    const bool known_depth = bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8;
    return known_depth && row_bytes * 8 >= static_cast<size_t>(v.info.pixels_across * bpp) &&
           v.memory.size() >= rows * row_bytes;
}

// The scan lines of a 16-line cell the cursor covers: [first, last], empty
// when first > last.
struct CursorLines {
    int first = 0;
    int last = -1;
};
CursorLines cursor_lines(const pc::VideoAdapter& v) {
    // The default result is the empty range 0 to -1, so callers need no separate flag for a hidden
    // cursor.
    if (!v.cursor_visible || (v.cursor_start & CURSOR_HIDDEN_BIT) != 0) return {};
    int first = v.cursor_start & 0x1F;
    int last = v.cursor_end & 0x1F;
    // Both lines must be below 8 to count as 8-line units; otherwise they are taken as lines of
    // the 16-line cell already. Start 6 and end 7 become 12 and 7 * 2 + 1 = 15, so the last line
    // covers both halves of its stretched pair.
    if (first < CGA_CELL_LINES && last < CGA_CELL_LINES) {
        const int stretch = TEXT_CELL_H_PX / CGA_CELL_LINES;
        first *= stretch;
        last = last * stretch + stretch - 1;
    }
    // The end can be as high as 31 after masking, so it is held to the last line of the cell. A
    // start beyond the end stays as it is and means no cursor.
    return {first, std::min(last, TEXT_CELL_H_PX - 1)};
}

// The default of -1 matches no row or column, so a default Cell stands for no pointer.
struct Cell {
    int row = -1;
    int col = -1;
};

// One text cell's 8 x 16 pixels in the given attribute, the cursor lines
// drawn solid, at out with rows stride_px apart.
void render_cell(const pc::TextCell& cell, uint8_t attribute, const Palette32& palette, CursorLines cursor,
                 uint32_t* out, size_t stride_px) {
    const uint8_t* font = pc::rom_font(TEXT_CELL_H_PX);
    const uint32_t fg = palette[attribute & 0x0F];
    // All four high bits choose the background, so there are 16 background colours and none of the
    // bits means blinking.
    const uint32_t bg = palette[attribute >> 4];
    for (int line = 0; line < TEXT_CELL_H_PX; ++line) {
        // The font holds 16 bytes per character, one per line. Without a font the cell shows only
        // its background and the cursor lines.
        uint8_t bits = font ? font[cell.character * TEXT_CELL_H_PX + line] : 0;
        // Setting all the bits draws the cursor in the cell's foreground colour, so it follows the
        // pointer's inversion as well.
        if (line >= cursor.first && line <= cursor.last) bits = 0xFF;
        uint32_t* row = out + static_cast<size_t>(line) * stride_px;
        for (int x = 0; x < TEXT_CELL_W_PX; ++x) row[x] = (bits & (0x80 >> x)) ? fg : bg;
    }
}

// Text rows first_row .. last_row of the frame, which has the mode's size.
void render_text(const pc::VideoAdapter& v, const Palette32& palette, bool cursor_on,
                 Cell pointer, int first_row, int last_row, Frame& frame) {
    // Held to the size of the text buffer, the same limits frame_size applies, so that cells and
    // frame agree. The frame must already have been sized for this mode.
    const int rows = std::min<int>(v.info.text_rows, pc::TEXT_ROWS);
    const int cols = std::min<int>(v.info.text_columns, pc::TEXT_COLUMNS);
    const CursorLines cursor = cursor_on ? cursor_lines(v) : CursorLines{};
    const auto stride = static_cast<size_t>(frame.w_px);
    // Rows outside the mode are skipped, so an out-of-range request draws nothing.
    for (int r = std::max(first_row, 0); r < rows && r <= last_row; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Buffer rows are TEXT_COLUMNS cells apart even when the mode shows fewer columns.
            const pc::TextCell& cell = v.text[static_cast<size_t>(r * pc::TEXT_COLUMNS + c)];
            uint8_t attribute = cell.attribute;
            // Grey on black, 0x07, becomes 0x70, black on grey.
            if (r == pointer.row && c == pointer.col) attribute ^= TEXT_POINTER_XOR;
            const bool cursor_here = r == v.cursor_row && c == v.cursor_col;
            uint32_t* out = &frame.pixels[static_cast<size_t>(r * TEXT_CELL_H_PX) * stride +
                                          static_cast<size_t>(c * TEXT_CELL_W_PX)];
            render_cell(cell, attribute, palette, cursor_here ? cursor : CursorLines{}, out, stride);
        }
    }
}

// The arrow's tip is at (x_px, y_px). Each pixel is checked against the frame, so an arrow at the
// right or bottom edge is cut off there and does not wrap into the next row.
void draw_arrow(Frame& frame, int x_px, int y_px) {
    const auto paint = [&](const std::array<uint16_t, ARROW_ROWS>& shape, uint32_t colour) {
        for (int dy = 0; dy < ARROW_ROWS; ++dy) {
            const int y = y_px + dy;
            if (y < 0 || y >= frame.h_px) continue;
            for (int dx = 0; dx < ARROW_W_PX; ++dx) {
                const int x = x_px + dx;
                if (x < 0 || x >= frame.w_px || !(shape[static_cast<size_t>(dy)] & (0x8000 >> dx))) continue;
                frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.w_px) + static_cast<size_t>(x)] = colour;
            }
        }
    };
    // The outline has to come first: it also covers the inside of the arrow, which the white fill
    // then overwrites.
    paint(ARROW_OUTLINE, BLACK);
    paint(ARROW_FILL, WHITE);
}

// Where the pointer of the options lands: a pixel in graphics modes, a cell
// (x column, y row) in text modes.
VirtualPoint pointer_spot(const pc::VideoAdapter& v, const FrameOptions& options, FrameSize size) {
    const pc::VirtualScreen screen = pc::mouse_virtual_screen(v.info.mode);
    if (v.info.graphics) {
        return virtual_to_picture(options.pointer_x, options.pointer_y, screen.width, screen.height, size.w_px,
                                  size.h_px);
    }
    return virtual_to_picture(options.pointer_x, options.pointer_y, screen.width, screen.height,
                              v.info.text_columns, v.info.text_rows);
}

// The text cell under the pointer, none when it is hidden.
Cell pointer_cell(const pc::VideoAdapter& v, const FrameOptions& options) {
    if (!options.pointer_shown) return {};
    const VirtualPoint cell = pointer_spot(v, options, frame_size(v.info));
    // The point is x, y but a Cell is row, column, hence the swap.
    return {cell.y, cell.x};
}

}  // namespace

// BLACK supplies the opaque alpha. The colour 0x12, 0x34, 0x56 becomes 0xFF123456 in ARGB order
// and 0xFF563412 in the other.
Palette32 expand_palette(const std::array<std::array<uint8_t, 3>, 256>& rgb, PixelOrder order) {
    // The shifts of red and blue; green and alpha stay where they are.
    const int red_shift = order == PixelOrder::ARGB ? 16 : 0;
    const int blue_shift = 16 - red_shift;
    Palette32 out{};
    for (size_t i = 0; i < rgb.size(); ++i) {
        out[i] = BLACK | static_cast<uint32_t>(rgb[i][0]) << red_shift | static_cast<uint32_t>(rgb[i][1]) << 8 |
                 static_cast<uint32_t>(rgb[i][2]) << blue_shift;
    }
    return out;
}

FrameSize frame_size(const pc::VideoModeInfo& info) {
    if (info.graphics) return {std::max<int>(info.pixels_across, 0), std::max<int>(info.pixels_down, 0)};
    // Text sizes are held to the buffer's dimensions and negative ones to 0, so render_text can
    // index cells and pixels from the same limits.
    return {std::clamp<int>(info.text_columns, 0, pc::TEXT_COLUMNS) * TEXT_CELL_W_PX,
            std::clamp<int>(info.text_rows, 0, pc::TEXT_ROWS) * TEXT_CELL_H_PX};
}

void render_graphics(const pc::VideoAdapter& v, const Palette32& palette, Frame& frame) {
    resize(frame, frame_size(v.info));
    // Memory that fails the layout test is still drawn, only more slowly, through the adapter's
    // own pixel reads.
    if (!layout_is_whole(v)) {
        render_by_pixel(v, palette, frame);
    } else if (v.info.planar) {
        render_planar(v, palette, frame);
    } else {
        render_packed(v, palette, frame);
    }
}

void render_frame(const pc::VideoAdapter& v, const FrameOptions& options, Frame& frame) {
    const Palette32 palette = expand_palette(pc::video_visible_palette(v), options.order);
    if (v.info.graphics) {
        render_graphics(v, palette, frame);
        // The arrow is painted into the frame itself, so moving it takes a new render of the
        // picture beneath.
        if (options.pointer_shown) {
            const VirtualPoint at = pointer_spot(v, options, frame_size(v.info));
            draw_arrow(frame, at.x, at.y);
        }
        return;
    }
    resize(frame, frame_size(v.info));
    // The text pointer needs no drawing step of its own: it is an inverted attribute applied while
    // its cell is rendered.
    render_text(v, palette, options.cursor_on, pointer_cell(v, options), 0, pc::TEXT_ROWS - 1, frame);
}

bool render_text_row(const pc::VideoAdapter& v, const FrameOptions& options, int text_row, Frame& frame) {
    const FrameSize size = frame_size(v.info);
    // A frame of another size has no valid picture around the row, so the caller is told to do a
    // full render instead. Only this row is repainted; after a palette change the others would
    // keep their old colours.
    if (v.info.graphics || frame.w_px != size.w_px || frame.h_px != size.h_px) return false;
    const Palette32 palette = expand_palette(pc::video_visible_palette(v), options.order);
    render_text(v, palette, options.cursor_on, pointer_cell(v, options), text_row, text_row, frame);
    return true;
}

// Gives the cursor as a solid rectangle in frame pixels. It does not look at options.cursor_on, so
// the box is the same in both phases of a blink and the caller decides when to show it.
CursorBox text_cursor_box(const pc::VideoAdapter& v, const FrameOptions& options) {
    const int rows = std::min<int>(v.info.text_rows, pc::TEXT_ROWS);
    const int cols = std::min<int>(v.info.text_columns, pc::TEXT_COLUMNS);
    // The limits are tested before v.text is indexed with the cursor's position.
    if (v.info.graphics || v.cursor_row >= rows || v.cursor_col >= cols) return {};
    const CursorLines lines = cursor_lines(v);
    if (lines.first > lines.last) return {};
    uint8_t attribute = v.text[static_cast<size_t>(v.cursor_row * pc::TEXT_COLUMNS + v.cursor_col)].attribute;
    const Cell pointer = pointer_cell(v, options);
    // The cursor takes the foreground colour the cell is shown in, which changes when the pointer
    // inverts it.
    if (pointer.row == v.cursor_row && pointer.col == v.cursor_col) attribute ^= TEXT_POINTER_XOR;
    const Palette32 palette = expand_palette(pc::video_visible_palette(v));
    return {v.cursor_col * TEXT_CELL_W_PX, v.cursor_row * TEXT_CELL_H_PX + lines.first, TEXT_CELL_W_PX,
            lines.last - lines.first + 1, palette[attribute & 0x0F]};
}

// Renders the pointer alone into a small frame with its position in the picture: a transparent
// arrow in graphics modes, the whole inverted cell in text modes. The result is meant to match
// what render_frame would show at that spot, so changes to the pointer belong in both.
PointerPicture render_pointer(const pc::VideoAdapter& v, const FrameOptions& options) {
    PointerPicture out;
    if (!options.pointer_shown) return out;
    const FrameSize size = frame_size(v.info);
    const VirtualPoint at = pointer_spot(v, options, size);
    if (v.info.graphics) {
        out.x_px = at.x;
        out.y_px = at.y;
        resize(out.frame, {ARROW_W_PX, ARROW_ROWS});
        // resize fills a new frame with opaque black, which would show as a box around the arrow.
        std::fill(out.frame.pixels.begin(), out.frame.pixels.end(), CLEAR);
        draw_arrow(out.frame, 0, 0);
    } else {
        const int rows = std::min<int>(v.info.text_rows, pc::TEXT_ROWS);
        const int cols = std::min<int>(v.info.text_columns, pc::TEXT_COLUMNS);
        // Checked before v.text is read, because the spot is held to the mode's own size, which
        // may exceed the buffer's.
        if (at.y < 0 || at.y >= rows || at.x < 0 || at.x >= cols) return out;
        const pc::TextCell& cell = v.text[static_cast<size_t>(at.y * pc::TEXT_COLUMNS + at.x)];
        // The cell replaces the one beneath it, so it has to carry the cursor lines too.
        const bool cursor_here = options.cursor_on && at.y == v.cursor_row && at.x == v.cursor_col;
        out.x_px = at.x * TEXT_CELL_W_PX;
        out.y_px = at.y * TEXT_CELL_H_PX;
        resize(out.frame, {TEXT_CELL_W_PX, TEXT_CELL_H_PX});
        render_cell(cell, static_cast<uint8_t>(cell.attribute ^ TEXT_POINTER_XOR),
                    expand_palette(pc::video_visible_palette(v)), cursor_here ? cursor_lines(v) : CursorLines{},
                    out.frame.pixels.data(), TEXT_CELL_W_PX);
    }
    // What lies outside the picture is not drawn.
    const int right = std::min(out.x_px + out.frame.w_px, size.w_px);
    const int bottom = std::min(out.y_px + out.frame.h_px, size.h_px);
    // Only the right and bottom edges need clipping, as pointer_spot never gives a negative
    // position.
    if (right <= out.x_px || bottom <= out.y_px) return PointerPicture{};
    // An arrow at x 630 in a 640-pixel picture would end at 646, so its frame is cut from 16 to 10
    // pixels wide.
    if (right - out.x_px < out.frame.w_px || bottom - out.y_px < out.frame.h_px) {
        Frame clipped;
        resize(clipped, {right - out.x_px, bottom - out.y_px});
        for (int y = 0; y < clipped.h_px; ++y) {
            // Copied row by row because the narrower frame has a shorter stride.
            std::copy_n(&out.frame.pixels[static_cast<size_t>(y * out.frame.w_px)], clipped.w_px,
                        &clipped.pixels[static_cast<size_t>(y * clipped.w_px)]);
        }
        out.frame = std::move(clipped);
    }
    return out;
}
