// A relation's code taken apart for rows of points, where the vertical
// variable holds one value along a row and the horizontal one runs over a
// fixed set of columns: the parts of the code that read the horizontal
// variable and not the vertical one are worked out once at every column,
// the parts that read no axis variable or only the vertical one once per
// row, and each point runs only the steps that read both. A part's value is
// the same double wherever it is worked out, so every value and flag is the
// one evaluate_relation_batch gives, bit for bit.
//
//   const RowSplit split = split_for_rows(code, variables, h, v, xs, width);
//   evaluate_relation_row(code, split, variables, h, v, first_column, y, n, values, undefined);
#pragma once

#include "expr/relation_code.h"
#include "expr/variables.h"

#include <cstdint>
#include <vector>

// At most this many parts are worked out at every column; others stay in
// the steps each point runs.
inline constexpr int MAX_COLUMN_PARTS = 16;
// The columns' arrays run this far past the last column (copies of it), so
// that a pass of lanes may read a whole pass from any column.
inline constexpr int ROW_PADDING = 64;

// A part of the code worked out once per row: its own code, and the step of
// the row's steps that pushes its value.
struct RowPart {
    RelationCode code;
    size_t step = 0;
};

struct RowSplit {
    bool split = false;                // false: each point runs the whole code
    std::vector<double> xs;            // the columns' xs, padded
    double values_of[MAX_VARIABLES]{}; // the variables' values it was built for (axis ones aside)
    std::vector<PreparedStep> steps;   // what each point runs: every part one push
    std::vector<std::vector<double>> column_values;  // a part's value at each column, padded
    std::vector<RowPart> row_parts;
};

// The split of `code` for rows over the columns xs[0] .. xs[columns - 1],
// under the variables' values. Codes that rearrange the stack, codes that
// are not prepared and one variable on both axes are not split (split is
// false); their rows run the whole code.
RowSplit split_for_rows(const RelationCode& code, const Variable* variables, uint8_t horizontal, uint8_t vertical,
                        const double* xs, int columns);

// evaluate_relation_batch at the points (xs[first_column + i], y) for i <
// count, the xs the split was built for: the same values and flags.
// Variables other than the axis ones whose values differ from the split's
// make it run the whole code.
void evaluate_relation_row(const RelationCode& code, const RowSplit& split, const Variable* variables,
                           uint8_t horizontal, uint8_t vertical, int first_column, double y, int count,
                           double* values, uint8_t* undefined);
