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

// A row's run of pixels of one state so far, filled when the state changes.
struct PixelRun {
    int16_t start_px = 0;
    int16_t state = POINT_UNDEFINED;  // the state of the pixel taken last
};

// Takes the state of the pixel at col into the row's runs, filling the run
// it ends.
inline void take_state(RenderPass& pass, int16_t state, int16_t col, int16_t row, PixelRun& run) {
    if (state == run.state) return;
    if (col > run.start_px) fill_block(pass, run.state, Block{run.start_px, row, static_cast<int16_t>(col - 1), row});
    run = PixelRun{col, state};
}

inline int16_t state_in_batch(const PointBatch& batch, int i, bool curves) {
    return curves ? batch.state[size_t(i)] : state_of(batch.value[size_t(i)], batch.undefined[size_t(i)] != 0);
}

// take_state for the batch's pixels [from, to), whose columns start at
// batch_col. None of these pixels polls for real, so this stays out of
// line, away from the polls that may suspend the program in a browser:
// there it is plain code, which a pixel loop must be. It is called from two
// places because the page's build inlines a function called from one,
// however large, before it instruments the code that may suspend.
[[gnu::noinline]] void take_states(RenderPass& pass, const PointBatch& batch, int from, int to, int16_t batch_col,
                                   int16_t row, bool curves, PixelRun& run) {
    for (int i = from; i < to; ++i)
        take_state(pass, state_in_batch(batch, i, curves), static_cast<int16_t>(batch_col + i), row, run);
}

}  // namespace

void render_pixel_row(RenderPass& pass, PointBatch& batch, int16_t row, ColumnSpan columns) {
    RenderJob& job = pass.job;
    const PixelCoordinates& at = job.coordinates;
    const double row_y = at.y_of_row[size_t(row - at.top_px)];
    const int16_t end = std::min(columns.end_px, job.width_px);
    if (columns.first_px >= end) return;
    PixelRun run{columns.first_px, POINT_UNDEFINED};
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
        const int16_t batch_col = col;
        if (!pass.polls.active) {
            take_states(pass, batch, 0, points, batch_col, row, curves, run);
            sample_point_calls += static_cast<uint64_t>(points);
            col = static_cast<int16_t>(col + points);
            continue;
        }
        // Each pixel polls before it. The polls known to find nothing pass
        // at once, their pixels taken together; a poll that must look is
        // made for its own pixel, with the samples counted so far stored
        // first, as sample_point would have counted them.
        for (int i = 0; i < points;) {
            const auto quiet = static_cast<int>(std::min<uint32_t>(quiet_input_polls(), uint32_t(points - i)));
            if (quiet > 0) {
                pass_quiet_input_polls(static_cast<uint32_t>(quiet));
                take_states(pass, batch, i, i + quiet, batch_col, row, curves, run);
                sample_point_calls += static_cast<uint64_t>(quiet);
                i += quiet;
                col = static_cast<int16_t>(col + quiet);
                continue;
            }
            if (poll_ends_plot(pass.polls)) {
                if (col > columns.first_px) job.last = LastSample{true, static_cast<int16_t>(col - 1), row, run.state};
                fill_block(pass, run.state, Block{run.start_px, row, static_cast<int16_t>(col - 1), row});
                return;
            }
            take_state(pass, state_in_batch(batch, i, curves), col, row, run);
            ++sample_point_calls;
            ++i;
            ++col;
        }
    }
    const auto last_col = static_cast<int16_t>(end - 1);
    job.last = LastSample{true, last_col, row, run.state};
    fill_block(pass, run.state, Block{run.start_px, row, last_col, row});
}

}  // namespace render_internal
