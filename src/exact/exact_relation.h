// Exact plotting: proves the state of a whole block of pixels from one
// evaluation of the relation code over enclosures, instead of sampling it.
// A block is proven true, false or undefined only when every pixel of it
// would be sampled so by evaluate_relation; anything else is left unproven,
// and the renderer splits it down to pixels that it samples as usual.
//
//   const PixelCoordinates at = pixel_coordinates(640, 480);   // once per plot
//   int16_t state = exact_block_state(relation_code, settings.variables,
//                                     settings.horizontal_variable,
//                                     settings.vertical_variable, at, 0, 0, 15, 11);
//   if (state != BLOCK_UNPROVEN) fill_whole_block(state);
#pragma once

#include "exact/enclosure.h"
#include "expr/relation_code.h"
#include "expr/variables.h"

#include <cstdint>
#include <vector>

// The states of a block; the first three have the values of the renderer's
// point states.
inline constexpr int16_t BLOCK_TRUE = 1;
inline constexpr int16_t BLOCK_FALSE = 0;
inline constexpr int16_t BLOCK_UNDEFINED = -1;
inline constexpr int16_t BLOCK_UNPROVEN = 2;

// The ranges of the two axis variables over a box of points.
struct AxisBox {
    double x_lo = 0.0;
    double x_hi = 0.0;
    double y_lo = 0.0;
    double y_hi = 0.0;
};

// How many times enclose_relation has run since the program started, and
// how many steps of prepared code those runs walked (the end steps too);
// benchmarks and tests read the difference across a plot.
extern thread_local uint64_t enclosure_runs;
extern thread_local uint64_t enclosure_steps;

// An enclosure of every result and definedness of evaluate_relation(code,
// variables) with the horizontal variable anywhere in [x_lo, x_hi] and the
// vertical one anywhere in [y_lo, y_hi] (stored in that order, as the
// renderer does), the other variables at their values.
Enclosure enclose_relation(const RelationCode& code, const Variable* variables,
                           uint8_t horizontal_variable, uint8_t vertical_variable, const AxisBox& box);

// BLOCK_TRUE when every result is defined and greater than zero, BLOCK_FALSE
// when every one is defined and not, BLOCK_UNDEFINED when none is defined,
// else BLOCK_UNPROVEN.
int16_t proven_state(const Enclosure& result);

// The window coordinates (get_window_coord) of the columns and rows of a
// screen, or of one part of it, taken once per plot: x follows the column,
// y the row; the first column is left_px, the first row top_px.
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
PixelCoordinates pixel_coordinates(int16_t width_px, int16_t height_px);
// The same for the inclusive pixel rectangle (left, top)-(right, bottom) only.
PixelCoordinates pixel_coordinates_of(int16_t left, int16_t top, int16_t right, int16_t bottom);

// The box of the coordinates of the pixel block (left, top)-(right, bottom),
// inclusive, inside the rectangle of the coordinates.
AxisBox pixel_block_box(const PixelCoordinates& at, int16_t left, int16_t top, int16_t right,
                        int16_t bottom);

// The proven state of the pixel block.
int16_t exact_block_state(const RelationCode& code, const Variable* variables,
                          uint8_t horizontal_variable, uint8_t vertical_variable,
                          const PixelCoordinates& at, int16_t left, int16_t top, int16_t right,
                          int16_t bottom);
