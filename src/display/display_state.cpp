// The shared display state: defaults per mode, window factors, conversions.
#include "display/display_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace display_internal {

namespace {

// One per thread: threads drawing tiles of one picture on surfaces of their
// own keep their settings apart (see save_display_settings).
thread_local DisplayState the_state;

uint8_t pixel_mask_for(const pc::VideoModeInfo& info) {
    if (info.planar) return static_cast<uint8_t>((1u << info.picture_planes) - 1u);
    const int bits = info.bits_per_pixel > 0 && info.bits_per_pixel < 8 ? info.bits_per_pixel : 8;
    return static_cast<uint8_t>((1u << bits) - 1u);
}

}  // namespace

pc::VideoAdapter& video() { return pc::machine().video; }

void reset_state(DisplayState& s) {
    const pc::VideoAdapter& v = video();
    s = DisplayState{};
    s.initialised = true;
    s.mode = v.info.mode;
    s.info = v.info;
    s.pixel_mask = pixel_mask_for(v.info);
    s.colour = static_cast<int16_t>(v.info.colours > 0 ? v.info.colours - 1 : 0);
    if (v.info.graphics) {
        s.viewport = Rect{0, 0, v.info.pixels_across - 1, v.info.pixels_down - 1};
        s.clip = s.viewport;
    }
    s.text_window = screen_text_cells(s);
    update_window_factors(s);
}

Rect screen_text_cells(const DisplayState& s) {
    int columns = s.info.text_columns;
    int rows = s.info.text_rows;
    if (s.info.graphics) {
        const int char_height = s.info.char_height > 0 ? s.info.char_height : 8;
        if (columns <= 0) columns = s.info.pixels_across / 8;
        if (rows <= 0) rows = s.info.pixels_down / char_height;
    } else {
        // The text buffer holds 80 x 25 cells whatever the mode claims.
        columns = columns > 0 ? std::min(columns, pc::TEXT_COLUMNS) : pc::TEXT_COLUMNS;
        rows = rows > 0 ? std::min(rows, pc::TEXT_ROWS) : pc::TEXT_ROWS;
    }
    return Rect{1, 1, std::max(1, columns), std::max(1, rows)};
}

DisplayState& state() {
    const pc::VideoModeInfo& info = video().info;
    // A memory surface of another size is another mode too.
    if (!the_state.initialised || the_state.mode != info.mode || the_state.info.pixels_across != info.pixels_across ||
        the_state.info.pixels_down != info.pixels_down)
        reset_state(the_state);
    return the_state;
}

void set_state(const DisplayState& saved) {
    the_state = saved;
    // Settings saved for another mode or size make way for the defaults.
    state();
}

void update_window_factors(DisplayState& s) {
    WindowMapping& w = s.window;
    if (!w.active) {
        w.units_per_px_x = w.units_per_px_y = 1;
        w.px_per_unit_x = w.px_per_unit_y = 1;
        return;
    }
    // A viewport one pixel wide or high maps every window value onto its
    // only column or row; there is no span to divide by.
    const int last_col = s.viewport.right - s.viewport.left;
    const int last_row = s.viewport.bottom - s.viewport.top;
    const double x_span = w.x_max - w.x_min;
    const double y_span = w.y_max - w.y_min;
    w.units_per_px_x = last_col > 0 ? x_span / last_col : 0;
    w.units_per_px_y = last_row > 0 ? y_span / last_row : 0;
    w.px_per_unit_x = last_col > 0 ? last_col / x_span : 0;
    w.px_per_unit_y = last_row > 0 ? last_row / y_span : 0;
}

int16_t clamp_int16(long long value) {
    if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(value);
}

int16_t round_to_int16(double value) {
    if (std::isnan(value)) return std::numeric_limits<int16_t>::min();
    const double rounded = std::floor(value + 0.5);
    if (rounded <= std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    if (rounded >= std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(rounded);
}

}  // namespace display_internal

std::shared_ptr<const DisplaySettings> save_display_settings() {
    return std::make_shared<const DisplaySettings>(DisplaySettings{display_internal::state()});
}

void restore_display_settings(const DisplaySettings& saved) { display_internal::set_state(saved.state); }
