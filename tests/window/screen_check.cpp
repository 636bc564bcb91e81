/*
 * Reads a window capture back as text cells or graphics pixels and compares it with what a
 * snapshot says should be there. Both comparisons first work out where the picture sits, then map
 * each source pixel to one capture pixel through source_pixel, so scaling is handled in one place.
 * Text goes on through cell_look, which judges a cell against the ROM font by brightness alone,
 * while graphics compares colours within a tolerance. Nothing is kept between calls.
 */
#include "screen_check.h"

#include "pc/utf8.h"
#include "pc/codepage437.h"
#include "pc/video.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int CELL_W = 8;
constexpr int CELL_H = 16;
constexpr int TEXT_W = 80 * CELL_W;
constexpr int TEXT_H = 25 * CELL_H;

// Sums the channels, so 0x404040 gives 192 and is not lit, while 0x0000FF gives 255 and is.
bool lit(uint32_t rgb) {
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    return r + g + b > 3 * 0x40;
}

int channel_distance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    }
    return most;
}

}  // namespace

Rect expected_picture(int window_w, int window_h, int source_w, int source_h) {
    if (window_w <= 0 || window_h <= 0 || source_w <= 0 || source_h <= 0) return {};
    // The height comes from the width, not from source_h: a 640 x 400 text screen is stretched to
    // 640 x 480. In a 1280 x 1024 window the scale is 2, giving 1280 x 960 at (0, 32).
    const int base_w = source_w, base_h = source_w * 3 / 4;
    const int scale = std::min(window_w / base_w, window_h / base_h);
    Rect r;
    if (scale >= 1) {
        r.w = base_w * scale;
        r.h = base_h * scale;
    } else {
        // A 600 x 300 window gets 400 x 300 at (100, 0).
        r.w = std::min(window_w, window_h * 4 / 3);
        r.h = std::min(window_h, r.w * 3 / 4);
    }
    r.x = (window_w - r.w) / 2;
    r.y = (window_h - r.h) / 2;
    return r;
}

uint32_t source_pixel(const Capture& c, const Rect& r, int source_w, int source_h, int sx, int sy) {
    // The centre of the source pixel's span: whatever the rounding of a
    // nearest-pixel stretch, the capture pixel there shows that source pixel.
    const int x = r.x + int((2LL * sx + 1) * r.w / (2LL * source_w));
    const int y = r.y + int((2LL * sy + 1) * r.h / (2LL * source_h));
    // A point outside the capture reads as black instead of indexing past its pixels.
    if (x < 0 || y < 0 || x >= c.w_px || y >= c.h_px) return 0;
    return c.at(x, y);
}

std::vector<int> cp437_line(const std::string& utf8) {
    std::vector<int> codes;
    for (const char32_t ch : decode_utf8(utf8)) {
        // A character without a code still takes one place, which keeps the later columns aligned.
        const int code = unicode_to_cp437(ch);
        codes.push_back(code < 0 ? '?' : code);
    }
    return codes;
}

// Row and col count from 1, and code indexes the font directly, so it must be 0 to 255. The three
// flags start true and each pixel or scan line can only clear them.
CellLook cell_look(const Capture& c, const Rect& r, int row, int col, int code) {
    const uint8_t* font = pc::rom_font(CELL_H);
    bool glyph = true, inverted = true, cursor = true;
    for (int line = 0; line < CELL_H; ++line) {
        const uint8_t bits = font[code * CELL_H + line];
        bool line_glyph = true, line_full = true;
        for (int x = 0; x < CELL_W; ++x) {
            const bool on = lit(source_pixel(c, r, TEXT_W, TEXT_H, (col - 1) * CELL_W + x,
                                             (row - 1) * CELL_H + line));
            const bool set = (bits & (0x80 >> x)) != 0;
            line_glyph = line_glyph && on == set;
            line_full = line_full && on;
            inverted = inverted && on != set;
        }
        glyph = glyph && line_glyph;
        cursor = cursor && (line_glyph || line_full);
    }
    if (glyph) return CellLook::GLYPH;
    // The order matters: a fully lit cell whose glyph is blank satisfies both inverted and cursor,
    // and counts as inverted.
    if (inverted) return CellLook::INVERTED;
    return cursor ? CellLook::CURSOR : CellLook::OTHER;
}

TextCompare compare_text(const Capture& c, const std::vector<std::string>& lines,
                         const Rect* picture) {
    TextCompare t;
    const Rect r = picture ? *picture : expected_picture(c.w_px, c.h_px, TEXT_W, TEXT_H);
    // Without a usable snapshot or picture every cell counts as wrong, so the comparison cannot
    // pass by having nothing to compare.
    if (lines.size() != 25 || r.w == 0) {
        t.mismatches = 80 * 25;
        t.report = "no text snapshot or no picture";
        return t;
    }
    for (int row = 1; row <= 25; ++row) {
        const std::vector<int> codes = cp437_line(lines[size_t(row - 1)]);
        for (int col = 1; col <= 80; ++col) {
            // Lines shorter than 80 characters are treated as padded with spaces.
            const int code = col <= int(codes.size()) ? codes[size_t(col - 1)] : ' ';
            const CellLook look = cell_look(c, r, row, col, code);
            if (look == CellLook::INVERTED) {
                ++t.inverted;
                t.inverted_row = row;
                t.inverted_col = col;
            } else if (look == CellLook::CURSOR) {
                ++t.cursor;
            } else if (look == CellLook::OTHER) {
                // Counting goes on past 8; only the report stops growing.
                if (++t.mismatches <= 8) {
                    char cell[64];
                    std::snprintf(cell, sizeof cell, " (%d,%d) not 0x%02X;", row, col, code);
                    t.report += cell;
                }
            }
        }
    }
    return t;
}

GraphicsCompare compare_graphics(const Capture& c, int width, int height,
                                 const std::vector<unsigned char>& pixels,
                                 const std::vector<std::array<unsigned char, 3>>& palette) {
    GraphicsCompare g;
    const Rect r = expected_picture(c.w_px, c.h_px, width, height);
    // The box starts inside out, so the first differing pixel sets all four edges.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char index = pixels[size_t(y) * size_t(width) + size_t(x)];
            // An index beyond the palette falls back to entry 0, so the palette must not be empty.
            const auto& rgb = index < palette.size() ? palette[index] : palette[0];
            const uint32_t want = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
            if (channel_distance(want, source_pixel(c, r, width, height, x, y)) <= 8) continue;
            ++g.differing;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    if (g.differing > 0) g.box = {left, top, right - left + 1, bottom - top + 1};
    return g;
}

// Judges the extent of the box, not the arrow's shape: differences at x 10 and x 30 make it 21
// wide and fail.
bool only_pointer_differs(const GraphicsCompare& g) {
    return g.differing == 0 || (g.box.w <= 16 && g.box.h <= 19);
}

Rect lit_box(const Capture& c) {
    int left = c.w_px, top = c.h_px, right = -1, bottom = -1;
    for (int y = 0; y < c.h_px; ++y) {
        for (int x = 0; x < c.w_px; ++x) {
            if (!lit(c.at(x, y))) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    // right is still -1 only if no pixel was lit.
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}
