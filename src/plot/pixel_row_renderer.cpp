// At 1 x 1 each pixel is a top-level block of one sample, polled for before
// it, so no time is kept for in-block polls. A row's pixels are evaluated in
// batches and each run of one state is filled at once, when the state
// changes, at the row's end, or when a poll ends the plot.
#include "plot/render_pass.h"

#include <algorithm>

namespace render_internal {

void render_pixel_row(RenderPass& pass, PointBatch& batch, int16_t row, ColumnSpan columns) {
    RenderJob& job = pass.job;
    const PixelCoordinates& at = job.coordinates;
    const double row_y = at.y_of_row[size_t(row - at.top_px)];
    const int16_t end = std::min(columns.end_px, job.width_px);
    if (columns.first_px >= end) return;
    int16_t run_start = columns.first_px;
    int16_t run_state = POINT_UNDEFINED;  // the state of the pixel taken last
    int16_t col = columns.first_px;
    while (col < end) {
        // The batch's points lie side by side on one row.
        const int points = std::min<int>(batch.size_limit, end - col);
        batch.count = points;
        evaluate_row_batch(job, batch, col, row_y);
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
            const int16_t state = state_of(batch.value[size_t(i)], batch.undefined[size_t(i)] != 0);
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
