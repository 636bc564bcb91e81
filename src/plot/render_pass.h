// The parts of one pass of the renderer that its three ways of rendering
// share (blocks split into quarters, pixel rows at 1 x 1, proven blocks in
// the exact mode): the job, the in-block polls, sampling, fills and the
// split into quarters. Private to plot/.
#pragma once

#include "console/input.h"
#include "display/display.h"
#include "plot/plot.h"
#include "plot/render_job.h"

#include <array>
#include <cstdint>
#include <vector>

namespace render_internal {

// Points per batch: at most this far ahead of the polls, growing from the
// first size while a whole batch takes under a millisecond.
inline constexpr int MAX_BATCH_POINTS = 256;
inline constexpr int FIRST_BATCH_POINTS = 8;

// The in-block polls of a plot. They go by the machine's clock, which in a
// headless run is virtual and moves only when the input is polled: sampling
// takes no time there, so a headless plot polls exactly once per top-level
// block, as repeatable as before.
struct PollTimer {
    bool active = false;   // only plot_relation's pass polls
    bool stopped = false;  // a key or click ended the plot
    uint32_t last_poll_ms = 0;
    uint32_t last_read_ms = 0;
    uint16_t samples_per_read = 1;
    uint16_t samples_to_read = 1;
};

// The corner values of each comparison's a - b on the two corner rows above
// and below one row of pixels (curves of equations at 1 x 1): comparison k's
// upper row is rows[2k], its lower row rows[2k + 1].
struct CornerRow {
    std::vector<double> value;
    std::vector<uint8_t> undefined;
    // Of corners c and c + 1 together: CORNER_ bits of curves_renderer.cpp.
    std::vector<uint8_t> pair_classes;
};
struct CurveCornerRows {
    int upper_row = -2;  // the corner row above pixel row upper_row
    std::vector<CornerRow> rows;
    std::vector<double> ys;
    std::vector<uint8_t> may_cross;  // of each pixel of the row: some comparison's corners cross
};

// One pass over the job: the fill mask set last (nothing else draws during a
// pass, so a mask is set only on change) and the in-block polls.
struct RenderPass {
    RenderJob& job;
    const uint8_t* fill_mask = nullptr;
    PollTimer polls{};
    CurveCornerRows corner_rows{};
};

// Points gathered for one batch and their states.
struct PointBatch {
    int count = 0;
    std::array<double, MAX_BATCH_POINTS> x{};
    std::array<double, MAX_BATCH_POINTS> y{};
    std::array<double, MAX_BATCH_POINTS> value{};
    std::array<uint8_t, MAX_BATCH_POINTS> undefined{};
    std::array<int16_t, MAX_BATCH_POINTS> state{};
    int size_limit = FIRST_BATCH_POINTS;  // grows and shrinks with their cost
    bool paced = true;  // false in a pass that never polls: always the largest batches
};

// The columns [first_px, end_px) of a row that a pass renders; first_px
// starts a top-level block.
struct ColumnSpan {
    int16_t first_px = 0;
    int16_t end_px = 0;
};

// An inclusive pixel block.
struct Block {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

// A block's four corner states, top-left, top-right, bottom-left, bottom-right.
struct Corners {
    int16_t top_left = POINT_FALSE;
    int16_t top_right = POINT_FALSE;
    int16_t bottom_left = POINT_FALSE;
    int16_t bottom_right = POINT_FALSE;
};

// The block cut down to the job's screen.
Block clipped(const RenderJob& job, Block b);

// Polls the input; true when a key or click ends the plot. A pass that does
// not poll (render_blocks) never ends. Inline, as the other small steps
// below: at 1 x 1 they run for every pixel.
inline bool poll_ends_plot(PollTimer& polls) {
    if (!polls.active) return false;
    int16_t mouse_x = 0;
    int16_t mouse_y = 0;
    polls.stopped = poll_input(&mouse_x, &mouse_y) != 0;
    return polls.stopped;
}
// Polls the input before a block that may sample inside it; the in-block
// time starts here. True when a key or click ends the plot.
bool poll_input_timed(PollTimer& polls);
// After `samples` more samples inside a block: polls when their time is up.
void count_samples(PollTimer& polls, int samples);

// sample_point, counted against the in-block poll time and kept as the last.
int16_t sample(RenderPass& pass, int16_t px, int16_t py);
// The state of an evaluation's result; an unordered comparison (NaN) is
// not greater, so it counts as false.
inline int16_t state_of(double value, bool undefined) {
    const int16_t state = value > 0.0 ? POINT_TRUE : POINT_FALSE;
    return undefined ? POINT_UNDEFINED : state;
}
// Evaluates the gathered points into batch.state; the size of a paced
// batch adapts to how long this took on the machine's clock.
void evaluate_batch(const RenderJob& job, PointBatch& batch);
// The values and flags (not the states) of the batch.count pixels of the
// row at y from column first_px on, through the job's row split when it
// has one; paced as evaluate_batch.
void evaluate_row_batch(const RenderJob& job, PointBatch& batch, int16_t first_px, double y);

// Fills the block with the texture of state; undefined blocks stay as they are.
inline void fill_block(RenderPass& pass, int16_t state, const Block& b) {
    if (state == POINT_UNDEFINED) return;
    const uint8_t* mask = state == POINT_TRUE ? TRUE_FILL_MASK : FALSE_FILL_MASK;
    if (mask != pass.fill_mask) {
        set_fill_mask(mask);
        pass.fill_mask = mask;
    }
    rectangle(RECT_FILL, b.left, b.top, b.right, b.bottom);
}

// The non-empty quarters of a block split at the floor of its middle, in
// the order they are rendered, each with the corner it shares with the
// block; `render_quarter(quarter, corner)` runs for each until the pass stops.
template <typename RenderQuarter>
void for_each_quarter(const RenderPass& pass, const Block& b, RenderQuarter render_quarter) {
    const auto mid_x = static_cast<int16_t>((b.left + b.right) >> 1);
    const auto mid_y = static_cast<int16_t>((b.top + b.bottom) >> 1);
    const auto right_half = static_cast<int16_t>(mid_x + 1);
    const auto lower_half = static_cast<int16_t>(mid_y + 1);
    render_quarter(Block{b.left, b.top, mid_x, mid_y}, CORNER_TOP_LEFT);
    if (right_half <= b.right && !pass.polls.stopped)
        render_quarter(Block{right_half, b.top, b.right, mid_y}, CORNER_TOP_RIGHT);
    if (lower_half <= b.bottom && !pass.polls.stopped)
        render_quarter(Block{b.left, lower_half, mid_x, b.bottom}, CORNER_BOTTOM_LEFT);
    if (right_half <= b.right && lower_half <= b.bottom && !pass.polls.stopped)
        render_quarter(Block{right_half, lower_half, b.right, b.bottom}, CORNER_BOTTOM_RIGHT);
}

// The three renderers. A block with one corner known, split down to pixels
// (block_renderer.cpp); the rows of top-level blocks from top to bottom with
// their corners batched, a batch running on into the next row; at 1 x 1 one
// row of pixels batched and filled run by run (pixel_row_renderer.cpp); in
// the exact mode one block proven, split or sampled, and the rows of
// top-level blocks from top to bottom with one record of the proofs for the
// pass (exact_renderer.cpp). The rows cover the span's columns and poll
// before each top-level block when the pass polls.
void render_split(RenderPass& pass, Block b, int16_t known_corner, int16_t known_state);
void render_block_rows(RenderPass& pass, PointBatch& batch, int16_t top, int16_t bottom, ColumnSpan columns);
void render_pixel_row(RenderPass& pass, PointBatch& batch, int16_t row, ColumnSpan columns);
void render_block_exactly(RenderPass& pass, Block b);
void render_exact_rows(RenderPass& pass, const PointBatch& batch, int16_t top, int16_t bottom, ColumnSpan columns);
// With curves of equations in blocks: each top-level block of the row over
// the span sampled point by point, each sample deciding its square.
void render_sampled_block_row(RenderPass& pass, int16_t row, ColumnSpan columns);

// Curves of equations (curves_renderer.cpp). The state of pixel (px, py),
// whose sample point gave `plain`, with each comparison also decided by the
// pixel's square; the axis variables end at the sample point.
int16_t curves_point_state(RenderJob& job, int16_t px, int16_t py, int16_t plain);
// The same for the batch of `row` from column first_col on, its states
// evaluated at the sample points, from the corner rows of the pass.
void decide_row_by_squares(RenderPass& pass, int16_t row, int16_t first_col, PointBatch& batch);

}  // namespace render_internal
