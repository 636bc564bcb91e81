// Pixel-level drawing in physical coordinates for the display services:
// single pixels under a write mode, styled lines and masked rectangle fills,
// all clipped. The public operations in drawing.cpp, text_output.cpp and
// modes.cpp convert their coordinates and call these.
//
//   Rect r{10, 10, 40, 20};
//   display_internal::fill_rect(s, r, s.clip, s.colour, s.fill_mask, s.write_mode);
//   display_internal::draw_line(s, 0, 0, 639, 479);
#pragma once

#include "display/display_state.h"

#include <array>
#include <cstdint>

namespace display_internal {

inline bool inside(const Rect& r, int x, int y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Writes colour at (x, y) (physical) if it lies in clip: replaced in plain
// mode, combined by exclusive or in XOR mode.
void plot(pc::VideoAdapter& v, const Rect& clip, int x, int y, uint8_t colour, WriteMode mode);

// A line from (x0, y0) to (x1, y1), both ends drawn, in the state's colour,
// line style (restarting at the first pixel) and write mode, clipped to the viewport.
void draw_line(const DisplayState& s, int x0, int y0, int x1, int y1);

// Fills r (physical, inclusive) within clip: pixels under the 1 bits of the
// screen-anchored mask take colour (or are XORed with it), the others stay.
void fill_rect(const DisplayState& s, Rect r, const Rect& clip, uint8_t colour,
               const std::array<uint8_t, 8>& mask, WriteMode mode);

// r cut down to clip.
Rect intersect(const Rect& r, const Rect& clip);

}  // namespace display_internal
