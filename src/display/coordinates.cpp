// The viewport (origin and clipping of view coordinates) and the window
// mapping between window coordinates and view pixels.
#include "display/display.h"
#include "display/display_state.h"
#include "display/raster.h"

#include <algorithm>
#include <cmath>

using namespace display_internal;

void set_viewport(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    DisplayState& s = state();
    if (!s.info.graphics) return;
    s.viewport = Rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    s.clip = intersect(s.viewport, Rect{0, 0, s.info.pixels_across - 1, s.info.pixels_down - 1});
    update_window_factors(s);
}

ViewPoint get_phys_coord(int16_t view_x, int16_t view_y) {
    const DisplayState& s = state();
    return ViewPoint{clamp_int16(static_cast<long long>(view_x) + s.viewport.left),
                     clamp_int16(static_cast<long long>(view_y) + s.viewport.top)};
}

ViewPoint get_view_coord(int16_t phys_x, int16_t phys_y) {
    const DisplayState& s = state();
    return ViewPoint{clamp_int16(static_cast<long long>(phys_x) - s.viewport.left),
                     clamp_int16(static_cast<long long>(phys_y) - s.viewport.top)};
}

int16_t set_window(bool invert_y, double x1, double y1, double x2, double y2) {
    DisplayState& s = state();
    const double x_span = std::fabs(x2 - x1);
    const double y_span = std::fabs(y2 - y1);
    // An empty or unbounded window has no mapping; the old one stays.
    if (!std::isfinite(x_span) || !std::isfinite(y_span) || x_span == 0.0 || y_span == 0.0) return 0;
    WindowMapping& w = s.window;
    w.active = true;
    w.invert_y = invert_y;
    w.x_min = std::min(x1, x2);
    w.x_max = std::max(x1, x2);
    w.y_min = std::min(y1, y2);
    w.y_max = std::max(y1, y2);
    update_window_factors(s);
    return 1;
}

namespace {

// The window value of pixel `at` of a span whose pixels run 0..last, from
// `first` at pixel 0 to `end` at pixel last, `step` apart: first plus `at`
// steps, except that the last pixel is `end` itself and no pixel before it
// passes `end`. The sum alone can miss the far end by rounding
// (1 - 479 * (1 / 479.0) is 1.1e-16, not 0); the cap keeps the values in
// order up to it. A span of one pixel is its first value.
double window_value(double first, double end, double step, int at, int last) {
    if (last <= 0) return first;
    if (at == last) return end;
    const double value = first + at * step;
    const bool short_of_end = (at < last) == (first < end);
    return short_of_end ? std::min(value, end) : std::max(value, end);
}

}  // namespace

WindowPoint get_window_coord(int16_t view_x, int16_t view_y) {
    const DisplayState& s = state();
    const WindowMapping& w = s.window;
    if (!w.active) return WindowPoint{static_cast<double>(view_x), static_cast<double>(view_y)};
    const int last_col = s.viewport.right - s.viewport.left;
    const int last_row = s.viewport.bottom - s.viewport.top;
    const double wx = window_value(w.x_min, w.x_max, w.units_per_px_x, view_x, last_col);
    const double wy = w.invert_y
                          ? window_value(w.y_max, w.y_min, -w.units_per_px_y, view_y, last_row)
                          : window_value(w.y_min, w.y_max, w.units_per_px_y, view_y, last_row);
    return WindowPoint{wx, wy};
}

ViewPoint get_view_coord_w(double wx, double wy) {
    const WindowMapping& w = state().window;
    if (!w.active) return ViewPoint{round_to_int16(wx), round_to_int16(wy)};
    const double vy = w.invert_y ? (w.y_max - wy) * w.px_per_unit_y : (wy - w.y_min) * w.px_per_unit_y;
    return ViewPoint{round_to_int16((wx - w.x_min) * w.px_per_unit_x), round_to_int16(vy)};
}
