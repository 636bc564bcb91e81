// At 1 x 1 each pixel is a top-level block of one sample, polled for before
// it, so no time is kept for in-block polls. A row's pixels are evaluated in
// batches and each run of one state is filled at once, when the state
// changes, at the row's end, or when a poll ends the plot.
#include "plot/render_pass.h"

#include <algorithm>

namespace render_internal {

namespace {

// The batch's states, each pixel's decided by its own square as
// sample_point decides it. A pass that polls covers whole rows of the screen
// and decides them from whole corner rows (decide_row_by_squares); a pass
// over a part of each row (a tile) would work out whole corner rows for it.
void decide_by_own_squares(RenderJob& job, PointBatch& batch, int16_t first_col, int16_t row) {
    for (int i = 0; i < batch.count; ++i) {
        job.variables[job.horizontal_variable].value = batch.x[size_t(i)];
        job.variables[job.vertical_variable].value = batch.y[size_t(i)];
        batch.state[size_t(i)] = curves_point_state(job, static_cast<int16_t>(first_col + i), row, batch.state[size_t(i)]);
    }
}

}  // namespace

void render_pixel_row(RenderPass& pass, PointBatch& batch, int16_t row, ColumnSpan columns) {
    RenderJob& job = pass.job;
    const PixelCoordinates& at = job.coordinates;
    const double row_y = at.y_of_row[size_t(row - at.top_px)];
    const int16_t end = std::min(columns.end_px, job.width_px);
    if (columns.first_px >= end) return;
    int16_t run_start = columns.first_px;
    int16_t run_state = POINT_UNDEFINED;  // the state of the pixel taken last
    int16_t col = columns.first_px;
    const bool curves = job.curves != nullptr;
    while (col < end) {
        // The batch's points lie side by side on one row.
        const int points = std::min<int>(batch.size_limit, end - col);
        batch.count = points;
        if (curves) {
            // The squares decide from the sample points and their states.
            const double* const xs = &at.x_of_column[size_t(col - at.left_px)];
            std::copy(xs, xs + points, batch.x.begin());
            std::fill_n(batch.y.begin(), points, row_y);
            evaluate_batch(job, batch);
            if (pass.polls.active)
                decide_row_by_squares(pass, row, col, batch);
            else
                decide_by_own_squares(job, batch, col, row);
        } else {
            evaluate_row_batch(job, batch, col, row_y);
        }
        // Counted in a register and stored before each poll, as sample_point
        // would have counted it (a pass that does not poll stores it once).
        uint64_t samples = sample_point_calls;
        for (int i = 0; i < points; ++i, ++col) {
            if (pass.polls.active) {
                sample_point_calls = samples;
                if (poll_ends_plot(pass.polls)) {
                    if (col > columns.first_px)
                        job.last = LastSample{true, static_cast<int16_t>(col - 1), row, run_state};
                    fill_block(pass, run_state, Block{run_start, row, static_cast<int16_t>(col - 1), row});
                    return;
                }
            }
            ++samples;
            const int16_t state =
                curves ? batch.state[size_t(i)] : state_of(batch.value[size_t(i)], batch.undefined[size_t(i)] != 0);
            if (state != run_state) {
                if (col > run_start)
                    fill_block(pass, run_state, Block{run_start, row, static_cast<int16_t>(col - 1), row});
                run_start = col;
                run_state = state;
            }
        }
        sample_point_calls = samples;
    }
    const auto last_col = static_cast<int16_t>(end - 1);
    job.last = LastSample{true, last_col, row, run_state};
    fill_block(pass, run_state, Block{run_start, row, last_col, row});
}

}  // namespace render_internal
