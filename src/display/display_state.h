// The settings the display services keep between calls (colour, styles,
// viewport, window mapping, positions, text window), shared by the files of
// this folder and by nothing else.
//
//   DisplayState& s = display_internal::state();   // fresh for the adapter's mode
//   if (!s.info.graphics) return 0;
//   pc::VideoAdapter& v = display_internal::video();
#pragma once

#include "display/display.h"
#include "pc/machine.h"
#include "pc/video.h"

#include <array>
#include <cstdint>

namespace display_internal {

// Inclusive pixel or cell rectangle; empty when right < left or bottom < top.
using Rect = pc::PixelRect;

inline bool rect_empty(const Rect& r) { return r.right < r.left || r.bottom < r.top; }

// The window mapping as set, and the factors derived from it and the
// viewport, so that converting a point costs a multiply and an add.
struct WindowMapping {
    bool active = false;
    bool invert_y = false;
    double x_min = 0;
    double y_min = 0;
    double x_max = 0;
    double y_max = 0;
    double units_per_px_x = 1;  // window units of one view column
    double units_per_px_y = 1;
    double px_per_unit_x = 1;   // view columns of one window unit
    double px_per_unit_y = 1;
};

struct DisplayState {
    bool initialised = false;
    int mode = -1;                       // the adapter mode this state belongs to
    pc::VideoModeInfo info{};
    int16_t colour = 0;
    uint8_t pixel_mask = 0;              // colour bits the mode holds
    uint16_t line_style = 0xFFFF;
    WriteMode write_mode = WRITE_PLAIN;
    std::array<uint8_t, 8> fill_mask{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    bool fill_solid = true;
    Rect viewport{};                     // physical, as given: its corner is view (0, 0)
    Rect clip{};                         // viewport within the screen
    WindowMapping window{};
    int position_x = 0;                  // graphics position, view coordinates
    int position_y = 0;
    Rect text_window{};                  // screen columns (left/right) and rows (top/bottom), from 1
    int text_row = 1;                    // within the text window, from 1
    int text_col = 1;                    // may be one past the last column: wrap pending
};

// The calling thread's state, set back to the defaults first if the adapter
// changed mode or size behind our back (or nothing initialised it yet).
DisplayState& state();
// Replaces the calling thread's state with a saved one.
void set_state(const DisplayState& saved);
// Defaults for the adapter's current mode: whole-screen viewport and text
// window, highest colour, solid styles, plain writes, no window mapping.
void reset_state(DisplayState& s);
pc::VideoAdapter& video();

// The character cells of the current mode, screen rows and columns from 1.
Rect screen_text_cells(const DisplayState& s);

// Recomputes the window factors after the window or the viewport changed.
void update_window_factors(DisplayState& s);

// Saturating conversions: coordinates beyond 16 bits never wrap around.
int16_t clamp_int16(long long value);
int16_t round_to_int16(double value);

}  // namespace display_internal

// The saved form of one thread's settings (display.h).
struct DisplaySettings {
    display_internal::DisplayState state{};
};
