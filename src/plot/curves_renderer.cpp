// Curves of equations in the renderers: a sampled pixel evaluates its four
// corners for each comparison (curves_point_state); at 1 x 1 the corners
// come a whole corner row at a time, batched, each row evaluated once and
// kept for the pixel row below it (decide_row_by_squares). Both decide a
// square by the same two tests (curves.h) on the same corner values, so a
// pixel comes out the same either way. The continuity proof runs only where
// the corners hold a zero or both signs.
#include "plot/render_pass.h"

#include "expr/expr.h"

#include <algorithm>

namespace render_internal {

namespace {

// What a corner's value is, as bits, so that a square's four corners are
// told by two ORs of neighbouring pairs.
constexpr uint8_t CORNER_POSITIVE = 1;
constexpr uint8_t CORNER_NEGATIVE = 2;
constexpr uint8_t CORNER_ZERO = 4;
constexpr uint8_t CORNER_UNDEFINED = 8;

uint8_t corner_class(double value, bool undefined) {
    if (undefined) return CORNER_UNDEFINED;
    return value > 0.0 ? CORNER_POSITIVE : value < 0.0 ? CORNER_NEGATIVE : CORNER_ZERO;
}

// The classes of a square's corners: all defined, and a zero or both
// signs. Without branches, so that a row of them vectorises.
inline uint8_t classes_cross(uint8_t classes) {
    const bool defined = (classes & CORNER_UNDEFINED) == 0;
    const bool zero = (classes & CORNER_ZERO) != 0;
    const bool both_signs = (classes & (CORNER_POSITIVE | CORNER_NEGATIVE)) == (CORNER_POSITIVE | CORNER_NEGATIVE);
    return uint8_t(defined & (zero | both_signs));
}

// Whether the corners hold a zero or both signs and are all defined: the
// cheap test before the proof.
bool may_cross(const SquareCorners& c) {
    for (bool undefined : c.undefined)
        if (undefined) return false;
    const double lo = std::min(std::min(c.value[0], c.value[1]), std::min(c.value[2], c.value[3]));
    const double hi = std::max(std::max(c.value[0], c.value[1]), std::max(c.value[2], c.value[3]));
    return lo <= 0.0 && hi >= 0.0;
}

// Evaluates corner row `corner_row` (0 above the first pixel row) of each
// comparison's a - b into rows[2k + lower].
void evaluate_corner_row(RenderPass& pass, int corner_row, int lower) {
    const RenderJob& job = pass.job;
    const CurvesPlan& plan = *job.curves;
    CurveCornerRows& rows = pass.corner_rows;
    const size_t count = plan.corner_x.size();
    rows.ys.assign(count, plan.corner_y[size_t(corner_row - plan.top_px)]);
    for (size_t k = 0; k < plan.cells.size(); ++k) {
        CornerRow& r = rows.rows[2 * k + size_t(lower)];
        r.value.resize(count);
        r.undefined.resize(count);
        evaluate_relation_batch(plan.cells[k].difference, job.variables, job.horizontal_variable,
                                job.vertical_variable, plan.corner_x.data(), rows.ys.data(), int(count),
                                r.value.data(), r.undefined.data());
        r.pair_classes.resize(count);
        uint8_t right = corner_class(r.value[count - 1], r.undefined[count - 1] != 0);
        r.pair_classes[count - 1] = right;
        for (size_t c = count - 1; c-- > 0;) {
            const uint8_t left = corner_class(r.value[c], r.undefined[c] != 0);
            r.pair_classes[c] = uint8_t(left | right);
            right = left;
        }
    }
}

// The corner rows above and below pixel row `row`: the lower one of the
// row before becomes the upper one.
void corner_rows_for(RenderPass& pass, int16_t row) {
    CurveCornerRows& rows = pass.corner_rows;
    const size_t cells = pass.job.curves->cells.size();
    if (rows.upper_row == row) return;
    rows.rows.resize(2 * cells);
    if (rows.upper_row + 1 == row) {
        for (size_t k = 0; k < cells; ++k) std::swap(rows.rows[2 * k], rows.rows[2 * k + 1]);
    } else {
        evaluate_corner_row(pass, row, 0);
    }
    evaluate_corner_row(pass, row + 1, 1);
    rows.upper_row = row;
    // One pass over the row for all comparisons, so that the pixels where
    // no corners cross cost one test each.
    const size_t width = pass.job.curves->corner_x.size() - 1;
    rows.may_cross.assign(width, 0);
    uint8_t* const crossing = rows.may_cross.data();
    for (size_t k = 0; k < cells; ++k) {
        const uint8_t* const upper = rows.rows[2 * k].pair_classes.data();
        const uint8_t* const lower = rows.rows[2 * k + 1].pair_classes.data();
        for (size_t c = 0; c < width; ++c) crossing[c] = uint8_t(crossing[c] | classes_cross(uint8_t(upper[c] | lower[c])));
    }
}

}  // namespace

int16_t curves_point_state(RenderJob& job, int16_t px, int16_t py, int16_t plain) {
    const CurvesPlan& plan = *job.curves;
    Variable* variables = job.variables;
    const uint8_t h = job.horizontal_variable;
    const uint8_t v = job.vertical_variable;
    const double xs[2] = {plan.corner_x[size_t(px - plan.left_px)], plan.corner_x[size_t(px + 1 - plan.left_px)]};
    const double ys[2] = {plan.corner_y[size_t(py - plan.top_px)], plan.corner_y[size_t(py + 1 - plan.top_px)]};
    const double x = variables[h].value;
    const double y = variables[v].value;
    uint32_t hits = 0;
    for (size_t k = 0; k < plan.cells.size(); ++k) {
        SquareCorners corners;
        for (int corner = 0; corner < 4; ++corner) {
            variables[h].value = xs[corner & 1];
            variables[v].value = ys[corner >> 1];
            const PointValue d = evaluate_point(plan.cells[k].difference, variables);
            corners.value[corner] = d.value;
            corners.undefined[corner] = d.undefined;
        }
        variables[h].value = x;
        variables[v].value = y;
        if (may_cross(corners) && square_holds_solution(plan, int(k), variables, h, v, px, py, corners))
            hits |= uint32_t(1) << k;
    }
    return hits == 0 ? plain : decided_state(plan, hits, variables, h, v, x, y);
}

void decide_row_by_squares(RenderPass& pass, int16_t row, int16_t first_col, PointBatch& batch) {
    RenderJob& job = pass.job;
    const CurvesPlan& plan = *job.curves;
    corner_rows_for(pass, row);
    const CurveCornerRows& rows = pass.corner_rows;
    const uint8_t* const crossing = rows.may_cross.data() + (first_col - plan.left_px);
    for (int i = 0; i < batch.count; ++i) {
        if (crossing[i] == 0) continue;
        const auto px = static_cast<int16_t>(first_col + i);
        const size_t c = size_t(px - plan.left_px);
        uint32_t hits = 0;
        for (size_t k = 0; k < plan.cells.size(); ++k) {
            const CornerRow& upper = rows.rows[2 * k];
            const CornerRow& lower = rows.rows[2 * k + 1];
            if (!classes_cross(uint8_t(upper.pair_classes[c] | lower.pair_classes[c]))) continue;
            const SquareCorners corners{{upper.value[c], upper.value[c + 1], lower.value[c], lower.value[c + 1]},
                                        {upper.undefined[c] != 0, upper.undefined[c + 1] != 0,
                                         lower.undefined[c] != 0, lower.undefined[c + 1] != 0}};
            if (square_holds_solution(plan, int(k), job.variables, job.horizontal_variable,
                                      job.vertical_variable, px, row, corners))
                hits |= uint32_t(1) << k;
        }
        if (hits != 0)
            batch.state[size_t(i)] = decided_state(plan, hits, job.variables, job.horizontal_variable,
                                                   job.vertical_variable, batch.x[size_t(i)], batch.y[size_t(i)]);
    }
}

}  // namespace render_internal
