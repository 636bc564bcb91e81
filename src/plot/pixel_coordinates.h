// The window coordinates of a screen's columns and rows, taken once per
// plot from the window mapping (get_window_coord): x follows the column
// alone and y the row alone, so a table of each is the whole mapping.
//
//   const PixelCoordinates at = pixel_coordinates(640, 480);
//   double x = at.x_of_column[px - at.left_px];
//   AxisBox box = pixel_block_box(at, 0, 0, 15, 11);   // for exact/
#pragma once

#include "exact/exact_relation.h"

#include <cstdint>
#include <vector>

// The first column is left_px, the first row top_px.
struct PixelCoordinates {
    int16_t left_px = 0;
    int16_t top_px = 0;
    std::vector<double> x_of_column;
    std::vector<double> y_of_row;
    // Whether each table is monotone without NaN, so that a run of it is
    // bounded by its ends.
    bool columns_monotone = false;
    bool rows_monotone = false;
};

// The coordinates of a whole screen of width_px x height_px under the
// calling thread's window mapping.
PixelCoordinates pixel_coordinates(int16_t width_px, int16_t height_px);
// The same for the inclusive pixel rectangle (left, top)-(right, bottom) only.
PixelCoordinates pixel_coordinates_of(int16_t left, int16_t top, int16_t right, int16_t bottom);

// The box of the coordinates of the pixel block (left, top)-(right, bottom),
// inclusive, inside the rectangle of the coordinates; x_lo is NaN when a
// coordinate is, so that nothing is proven over it.
AxisBox pixel_block_box(const PixelCoordinates& at, int16_t left, int16_t top, int16_t right,
                        int16_t bottom);
