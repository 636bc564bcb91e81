// Exact plotting: proves the state of a whole block of pixels from one
// evaluation of the relation code over enclosures, instead of sampling it.
// A block is proven true, false or undefined only when every pixel of it
// would be sampled so by evaluate_relation; anything else is left unproven,
// and the renderer splits it down to pixels that it samples as usual.
//
//   const AxisBox box{x_lo, x_hi, y_lo, y_hi};   // the pixels' coordinates
//   int16_t state = proven_state(enclose_relation(code, variables, h, v, box));
//   if (state != BLOCK_UNPROVEN) fill_whole_block(state);
#pragma once

#include "exact/enclosure.h"
#include "expr/relation_code.h"
#include "expr/variables.h"

#include <cstdint>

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
// The same, and whether the result may be discontinuous somewhere on the box
// (operator_enclosures.h, may_jump); code with stack words always may.
struct Continuity {
    Enclosure range{};
    bool may_jump = true;
};
Continuity enclose_continuity(const RelationCode& code, const Variable* variables,
                              uint8_t horizontal_variable, uint8_t vertical_variable, const AxisBox& box);

// BLOCK_TRUE when every result is defined and greater than zero, BLOCK_FALSE
// when every one is defined and not, BLOCK_UNDEFINED when none is defined,
// else BLOCK_UNPROVEN.
int16_t proven_state(const Enclosure& result);
