// Column and row tables of the window mapping, and the boxes of pixel blocks
// that the exact mode proves over.
#include "plot/pixel_coordinates.h"

#include "display/display.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Non-decreasing or non-increasing all along, no NaN in it.
bool monotone(const std::vector<double>& table) {
    bool rising = true;
    bool falling = true;
    for (size_t i = 0; i < table.size(); ++i) {
        if (std::isnan(table[i])) return false;
        if (i == 0) continue;
        rising = rising && table[i - 1] <= table[i];
        falling = falling && table[i - 1] >= table[i];
    }
    return rising || falling;
}

}  // namespace

PixelCoordinates pixel_coordinates(int16_t width_px, int16_t height_px) {
    return pixel_coordinates_of(0, 0, static_cast<int16_t>(width_px - 1), static_cast<int16_t>(height_px - 1));
}

PixelCoordinates pixel_coordinates_of(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    PixelCoordinates at;
    at.left_px = left;
    at.top_px = top;
    for (int px = left; px <= right; ++px) at.x_of_column.push_back(get_window_coord(int16_t(px), 0).x);
    for (int py = top; py <= bottom; ++py) at.y_of_row.push_back(get_window_coord(0, int16_t(py)).y);
    at.columns_monotone = monotone(at.x_of_column);
    at.rows_monotone = monotone(at.y_of_row);
    return at;
}

// The mapping is linear, but its rounding is not promised to be monotone:
// a table that is not is looked at whole for each block.
AxisBox pixel_block_box(const PixelCoordinates& at, int16_t left, int16_t top, int16_t right,
                        int16_t bottom) {
    const double* xs = at.x_of_column.data() - at.left_px;
    const double* ys = at.y_of_row.data() - at.top_px;
    AxisBox box{std::min(xs[left], xs[right]), std::max(xs[left], xs[right]), std::min(ys[top], ys[bottom]),
                std::max(ys[top], ys[bottom])};
    bool unordered = false;  // a NaN coordinate: nothing can be proven
    if (!at.columns_monotone) {
        for (int px = left; px <= right; ++px) {
            unordered = unordered || std::isnan(xs[px]);
            box.x_lo = std::min(box.x_lo, xs[px]);
            box.x_hi = std::max(box.x_hi, xs[px]);
        }
    }
    if (!at.rows_monotone) {
        for (int py = top; py <= bottom; ++py) {
            unordered = unordered || std::isnan(ys[py]);
            box.y_lo = std::min(box.y_lo, ys[py]);
            box.y_hi = std::max(box.y_hi, ys[py]);
        }
    }
    if (unordered) box.x_lo = std::numeric_limits<double>::quiet_NaN();
    return box;
}
