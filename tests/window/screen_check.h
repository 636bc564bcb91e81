// What a capture of the window shows, read back into the program's own
// terms: where the 4:3 picture sits, the 80 x 25 text cells in the 8 x 16
// font, and the graphics pixels, for comparison with headless snapshots.
//
//   Rect r = expected_picture(c.w_px, c.h_px, 640, 400);
//   TextCompare t = compare_text(c, r, snapshot_lines);
//   if (t.mismatches == 0) ...
#pragma once

#include "x_session.h"

#include <array>
#include <string>
#include <vector>

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Where a picture of source_w x source_h pixels belongs in a window, worked
// out here on its own: the largest whole multiple of (source_w x 3/4 of
// source_w) that fits, centred; a smaller window gets the largest 4:3 fit.
Rect expected_picture(int window_w, int window_h, int source_w, int source_h);

// The capture pixel that shows source pixel (sx, sy) of the picture in r.
uint32_t source_pixel(const Capture& c, const Rect& r, int source_w, int source_h, int sx, int sy);

// A text snapshot line (UTF-8) as code page 437 codes.
std::vector<int> cp437_line(const std::string& utf8);

enum class CellLook { GLYPH, INVERTED, CURSOR, OTHER };
// How a text cell of the capture shows the character code: as the font's
// glyph, as the glyph in inverted colours (the text-mode mouse pointer), as
// the glyph with some scan lines fully lit (the blinking cursor), or not at all.
CellLook cell_look(const Capture& c, const Rect& r, int row, int col, int code);

struct TextCompare {
    int mismatches = 0;   // cells that show something else
    int inverted = 0;     // cells shown inverted
    int cursor = 0;       // cells with the cursor in them
    int inverted_row = 0; // 1-based, of the last inverted cell
    int inverted_col = 0;
    std::string report;   // the first mismatching cells, for a failure message
};
// The picture is where expected_picture puts it, or in *picture when given.
TextCompare compare_text(const Capture& c, const std::vector<std::string>& lines,
                         const Rect* picture = nullptr);

// A graphics capture against an indexed snapshot (pixels and palette).
struct GraphicsCompare {
    int differing = 0;   // pixels of another colour
    Rect box;            // the smallest rectangle holding them
};
GraphicsCompare compare_graphics(const Capture& c, int width, int height,
                                 const std::vector<unsigned char>& pixels,
                                 const std::vector<std::array<unsigned char, 3>>& palette);

// Only the mouse pointer's arrow (at most 16 x 19 pixels) differs.
bool only_pointer_differs(const GraphicsCompare& g);

// The smallest rectangle of the capture holding every pixel brighter than
// dark grey; empty when there is none.
Rect lit_box(const Capture& c);
