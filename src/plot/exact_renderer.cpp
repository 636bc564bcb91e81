// Exact plotting: a block is filled whole when exact/ proves its state for
// every pixel, else split into quarters down to pixels, each sampled. Blocks
// of a few pixels are sampled at once, which costs less than a proof.
//
// A top-level block is walked first: the proofs decide which blocks are
// filled and which pixels are sampled, and no proof depends on a sample. The
// walk's steps are then taken in order, the sampled pixels evaluated in
// batches ahead of them, so the fills, the polls, the count of samples and
// the last sample are those of sampling pixel by pixel during the walk.
#include "plot/render_pass.h"

#include "exact/exact_relation.h"

#include <algorithm>

namespace render_internal {

namespace {

constexpr int EXACT_SAMPLED_PIXELS = 12;
static_assert(BLOCK_TRUE == POINT_TRUE && BLOCK_FALSE == POINT_FALSE &&
              BLOCK_UNDEFINED == POINT_UNDEFINED);

// The proven state of the block under the job's variables.
// With curves of equations the box holds the pixels' squares: a square that
// decides an = has a - b of both signs (or 0) at its corners, so a and b
// overlap over the box and the enclosure of = already holds 1 (of <>, 0).
// Where a - b excludes 0 over the box, no square decides, and the sample
// points alone tell the block's state.
int16_t proven_block_state(const RenderJob& job, const Block& b) {
    const AxisBox box = job.curves ? squares_box(*job.curves, b.left, b.top, b.right, b.bottom)
                                   : pixel_block_box(job.coordinates, b.left, b.top, b.right, b.bottom);
    return proven_state(
        enclose_relation(*job.code, job.variables, job.horizontal_variable, job.vertical_variable, box));
}

// Appends the steps of the block: a proven block, or its pixels to sample,
// or the steps of its quarters.
void walk_exact(const RenderPass& pass, Block b, ExactSteps& steps) {
    b = clipped(pass.job, b);
    if ((b.right - b.left + 1) * (b.bottom - b.top + 1) <= EXACT_SAMPLED_PIXELS) {
        for (int16_t py = b.top; py <= b.bottom; ++py)
            for (int16_t px = b.left; px <= b.right; ++px) steps.push_back({Block{px, py, px, py}, true, POINT_FALSE});
        return;
    }
    const int16_t proven = proven_block_state(pass.job, b);
    if (proven != BLOCK_UNPROVEN) {
        steps.push_back({b, false, proven});
        return;
    }
    for_each_quarter(pass, b, [&](const Block& quarter, int16_t) { walk_exact(pass, quarter, steps); });
}

// Evaluates the pixels of the sampling steps from `first` on, up to a batch
// of them, into their states; returns the index past the last one.
size_t evaluate_samples(const RenderJob& job, PointBatch& batch, ExactSteps& steps, size_t first) {
    const PixelCoordinates& at = job.coordinates;
    size_t end = first;
    batch.count = 0;
    for (; end < steps.size() && batch.count < batch.size_limit; ++end) {
        if (!steps[end].sampled) continue;
        const auto i = size_t(batch.count++);
        batch.x[i] = at.x_of_column[size_t(steps[end].block.left - at.left_px)];
        batch.y[i] = at.y_of_row[size_t(steps[end].block.top - at.top_px)];
    }
    evaluate_batch(job, batch);
    int i = 0;
    for (size_t k = first; k < end; ++k)
        if (steps[k].sampled) steps[k].state = batch.state[size_t(i++)];
    return end;
}

// Takes the walk's steps in order: a sampled pixel as sample() takes it,
// its state from a batch evaluated ahead; then the fill. Sampled pixels side
// by side in a row with one state are filled as one run (the same pixels
// and texture, fewer calls).
void take_steps(RenderPass& pass, PointBatch& batch, ExactSteps& steps) {
    size_t evaluated = 0;  // the steps before it have their states
    Block run{};
    int16_t run_state = POINT_UNDEFINED;  // nothing pending
    for (size_t k = 0; k < steps.size(); ++k) {
        const ExactStep& step = steps[k];
        if (!step.sampled) {
            fill_block(pass, step.state, step.block);
            continue;
        }
        int16_t state = POINT_FALSE;
        if (pass.job.curves) {
            // A pixel on a curve is decided by its square, from its own sample.
            state = sample(pass, step.block.left, step.block.top);
        } else {
            if (k >= evaluated) evaluated = evaluate_samples(pass.job, batch, steps, k);
            state = step.state;
            ++sample_point_calls;
            pass.job.last = LastSample{true, step.block.left, step.block.top, state};
            count_samples(pass.polls, 1);
        }
        if (pass.polls.stopped) break;
        if (state == run_state && step.block.top == run.top && step.block.left == run.right + 1) {
            run.right = step.block.right;
            continue;
        }
        fill_block(pass, run_state, run);
        run = step.block;
        run_state = state;
    }
    fill_block(pass, run_state, run);
}

}  // namespace

void render_exact(RenderPass& pass, PointBatch& batch, ExactSteps& steps, Block b) {
    steps.clear();
    walk_exact(pass, b, steps);
    take_steps(pass, batch, steps);
}

void render_exact_rows(RenderPass& pass, PointBatch& batch, int16_t top, int16_t bottom, ColumnSpan columns) {
    const RenderJob& job = pass.job;
    const int end_col = std::min(columns.end_px, job.width_px);
    const int end_row = std::min(bottom + 1, int(job.height_px));
    const auto top_level_block = [&](int left, int row) {
        return Block{int16_t(left), int16_t(row), int16_t(left + job.block_width_px - 1),
                     int16_t(row + job.block_height_px - 1)};
    };
    ExactSteps steps;
    if (!pass.polls.active) {
        // Nothing polls, so the whole span is walked at once and the batches
        // gather the samples of all its blocks.
        for (int row = top; row < end_row; row += job.block_height_px)
            for (int left = columns.first_px; left < end_col; left += job.block_width_px)
                walk_exact(pass, top_level_block(left, row), steps);
        take_steps(pass, batch, steps);
        return;
    }
    for (int row = top; row < end_row; row += job.block_height_px) {
        for (int left = columns.first_px; left < end_col; left += job.block_width_px) {
            if (poll_input_timed(pass.polls)) return;
            steps.clear();
            walk_exact(pass, top_level_block(left, row), steps);
            take_steps(pass, batch, steps);
            if (pass.polls.stopped) return;
        }
    }
}

}  // namespace render_internal
