// Curves of equations (FLAG_CURVES): each = of the relation (and <> as its
// negation) is decided for the pixel's square as well as its sample point.
// `a = b` also holds at a pixel whose square has a - b proven continuous
// (exact/'s enclosures) and whose four corner values are defined and hold a
// zero or both signs: by the intermediate value theorem the square then
// holds a solution. The corners lie half a step from the sample points, on
// one grid of (W + 1) x (H + 1) points shared by neighbouring pixels.
//
//   job.curves = curves_plan_of(code, job.coordinates);   // null: no = to draw
//   if (square_holds_solution(*job.curves, k, vars, h, v, px, py, corners)) hits |= 1u << k;
//   int16_t state = decided_state(*job.curves, hits, vars, h, v, x, y);
#pragma once

#include "exact/exact_relation.h"
#include "expr/relation_code.h"
#include "expr/variables.h"
#include "plot/pixel_coordinates.h"

#include <cstdint>
#include <memory>
#include <vector>

// One = or <> of the relation: its cell, the first cell of its operands, and
// the code of its a - b.
struct CurveCell {
    int cell = 0;
    int first_operand_cell = 0;
    bool negated = false;  // <>
    RelationCode difference{};
};

// The relation's comparisons and the corner grid of a screen. Built once per
// job and shared, read only, by every copy of it.
struct CurvesPlan {
    const RelationCode* code = nullptr;
    std::vector<CurveCell> cells;
    // For each cell, the relation with that one comparison decided by its
    // square: = as 1, <> as 0.
    std::vector<RelationCode> decided;
    int16_t left_px = 0;  // corner i lies left of (above) column (row) left_px + i
    int16_t top_px = 0;
    std::vector<double> corner_x;  // columns + 1
    std::vector<double> corner_y;  // rows + 1
};

// At most this many comparisons of a relation are decided by their squares
// (a hit is one bit of a mask); the others keep their sample-point meaning.
inline constexpr int MAX_CURVE_CELLS = 32;

// The plan for `code` over the screen of `at`; null when the code has no =
// or <> to decide, or has stack words (whose operands cannot be told
// apart). `code` must outlive the plan.
std::shared_ptr<const CurvesPlan> curves_plan_of(const RelationCode& code, const PixelCoordinates& at);

// The values of one comparison's a - b at the four corners of a pixel's
// square: top left, top right, bottom left, bottom right.
struct SquareCorners {
    double value[4] = {};
    bool undefined[4] = {};
};

// Whether comparison i's square at pixel (px, py) holds a proven solution of
// a - b = 0, given its corners; the variables hold the relation's values.
bool square_holds_solution(const CurvesPlan& plan, int i, const Variable* variables, uint8_t horizontal,
                           uint8_t vertical, int16_t px, int16_t py, const SquareCorners& corners);

// The pixel's state with the comparisons of `hits` (bit i: comparison i)
// decided by their squares, evaluated at the sample point (x, y).
int16_t decided_state(const CurvesPlan& plan, uint32_t hits, Variable* variables, uint8_t horizontal,
                      uint8_t vertical, double x, double y);

// The box of the squares of the pixel block (left, top)-(right, bottom).
AxisBox squares_box(const CurvesPlan& plan, int16_t left, int16_t top, int16_t right, int16_t bottom);
