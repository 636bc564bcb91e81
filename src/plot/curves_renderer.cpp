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
    for (int i = 0; i < batch.count; ++i) {
        const auto px = static_cast<int16_t>(first_col + i);
        const size_t c = size_t(px - plan.left_px);
        uint32_t hits = 0;
        for (size_t k = 0; k < plan.cells.size(); ++k) {
            const CornerRow& upper = rows.rows[2 * k];
            const CornerRow& lower = rows.rows[2 * k + 1];
            const SquareCorners corners{{upper.value[c], upper.value[c + 1], lower.value[c], lower.value[c + 1]},
                                        {upper.undefined[c] != 0, upper.undefined[c + 1] != 0,
                                         lower.undefined[c] != 0, lower.undefined[c + 1] != 0}};
            if (may_cross(corners) &&
                square_holds_solution(plan, int(k), job.variables, job.horizontal_variable,
                                      job.vertical_variable, px, row, corners))
                hits |= uint32_t(1) << k;
        }
        if (hits != 0)
            batch.state[size_t(i)] = decided_state(plan, hits, job.variables, job.horizontal_variable,
                                                   job.vertical_variable, batch.x[size_t(i)], batch.y[size_t(i)]);
    }
}

}  // namespace render_internal
