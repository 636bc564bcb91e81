// Blocks split into quarters: a block whose four corner pixels agree is
// filled with the texture of their state, one whose corners disagree is
// split down to single pixels, each quarter inheriting the corner it shares
// with its parent, so a split costs at most twelve new samples. The corners
// of the top-level blocks are evaluated as batches, row after row; what a batch found
// past a poll that ends the plot is dropped, so the picture, the polls and
// the last sample are those of sampling point by point.
#include "plot/render_pass.h"

#include <algorithm>

namespace render_internal {

namespace {

// Fills the block when its corners agree, else renders its quarters depth
// first, each handed the corner it shares with the block.
void render_corners(RenderPass& pass, const Block& b, const Corners& c) {
    if (c.top_left == c.top_right && c.top_left == c.bottom_left && c.top_left == c.bottom_right) {
        fill_block(pass, c.top_left, b);
        return;
    }
    const int16_t corner_states[] = {c.top_left, c.top_right, c.bottom_left, c.bottom_right};
    for_each_quarter(pass, b, [&](const Block& quarter, int16_t corner) {
        render_split(pass, quarter, corner, corner_states[corner]);
    });
}

void add_point(PointBatch& batch, const PixelCoordinates& at, int16_t px, int16_t py) {
    const auto i = size_t(batch.count++);
    batch.x[i] = at.x_of_column[size_t(px - at.left_px)];
    batch.y[i] = at.y_of_row[size_t(py - at.top_px)];
}

// A top-level block's corners in the order render_split samples them, with
// the pixels that degenerate blocks sample twice given twice.
void gather_corners(PointBatch& batch, const PixelCoordinates& at, const Block& b) {
    add_point(batch, at, b.left, b.top);
    if (b.left != b.right) add_point(batch, at, b.right, b.top);
    if (b.top != b.bottom) add_point(batch, at, b.left, b.bottom);
    if (b.left != b.right || b.top != b.bottom) add_point(batch, at, b.right, b.bottom);
}

// The corner states of a block gathered by gather_corners from index i on.
Corners corners_from(const PointBatch& batch, int i, bool one_column, bool one_row) {
    Corners c;
    c.top_left = batch.state[size_t(i++)];
    c.top_right = one_column ? c.top_left : batch.state[size_t(i++)];
    c.bottom_left = one_row ? c.top_left : batch.state[size_t(i++)];
    c.bottom_right = one_column && one_row ? c.top_left : batch.state[size_t(i++)];
    return c;
}

// The top-level block of the row starting at column col, clipped.
Block top_level_block(const RenderJob& job, int16_t col, int16_t row) {
    return clipped(job, Block{col, row, static_cast<int16_t>(col + job.block_width_px - 1),
                              static_cast<int16_t>(row + job.block_height_px - 1)});
}

}  // namespace

// At most nine levels deep for blocks of up to 255 pixels a side.
void render_split(RenderPass& pass, Block b, int16_t known_corner, int16_t known_state) {
    b = clipped(pass.job, b);
    const bool one_column = b.left == b.right;
    const bool one_row = b.top == b.bottom;
    Corners c;
    c.top_left = known_corner == CORNER_TOP_LEFT ? known_state : sample(pass, b.left, b.top);
    c.top_right = known_corner == CORNER_TOP_RIGHT ? known_state
                  : one_column                     ? c.top_left
                                                   : sample(pass, b.right, b.top);
    c.bottom_left = known_corner == CORNER_BOTTOM_LEFT ? known_state
                    : one_row                          ? c.top_left
                                                       : sample(pass, b.left, b.bottom);
    c.bottom_right = known_corner == CORNER_BOTTOM_RIGHT ? known_state
                     : one_column && one_row             ? c.top_left
                                                         : sample(pass, b.right, b.bottom);
    // A key or click during the samples ends the plot, this block unfilled.
    if (pass.polls.stopped) return;
    render_corners(pass, b, c);
}

void render_sampled_block_row(RenderPass& pass, int16_t row, ColumnSpan columns) {
    const RenderJob& job = pass.job;
    const int16_t end = std::min(columns.end_px, job.width_px);
    for (int16_t col = columns.first_px; col < end; col = static_cast<int16_t>(col + job.block_width_px)) {
        if (poll_input_timed(pass.polls)) return;
        render_split(pass, top_level_block(job, col, row), CORNER_NONE, POINT_FALSE);
        if (pass.polls.stopped) return;
    }
}

void render_block_rows(RenderPass& pass, PointBatch& batch, int16_t top, int16_t bottom, ColumnSpan columns) {
    RenderJob& job = pass.job;
    const int end_col = std::min(columns.end_px, job.width_px);
    const int end_row = std::min(bottom + 1, int(job.height_px));
    // The top-level blocks row by row, one batch running on into the next row.
    struct Position {
        int row;
        int col;
        bool operator==(const Position&) const = default;
    };
    const auto advance = [&](Position& p) {
        p.col += job.block_width_px;
        if (p.col < end_col) return;
        p.col = columns.first_px;
        p.row += job.block_height_px;
    };
    const auto block_at = [&](const Position& p) { return top_level_block(job, int16_t(p.col), int16_t(p.row)); };
    Position at{top, columns.first_px};
    if (at.col >= end_col) return;
    while (at.row < end_row) {
        batch.count = 0;
        Position next = at;
        // A batch of one block at the least.
        while (next.row < end_row && (next == at || batch.count + 4 <= batch.size_limit)) {
            gather_corners(batch, job.coordinates, block_at(next));
            advance(next);
        }
        evaluate_batch(job, batch);
        int i = 0;
        for (; !(at == next); advance(at)) {
            // Any key or click ends the plot: here before each top-level
            // block, and inside one once its sampling has taken a while.
            if (poll_input_timed(pass.polls)) return;
            const Block b = block_at(at);
            const bool one_column = b.left == b.right;
            const bool one_row = b.top == b.bottom;
            const Corners c = corners_from(batch, i, one_column, one_row);
            // Every corner gathered is one sample, the twice-sampled too.
            const int samples = 1 + !one_column + !one_row + !(one_column && one_row);
            i += samples;
            sample_point_calls += uint64_t(samples);
            job.last = LastSample{true, b.right, b.bottom, c.bottom_right};
            count_samples(pass.polls, samples);
            if (pass.polls.stopped) return;
            render_corners(pass, b, c);
            if (pass.polls.stopped) return;
        }
    }
}

}  // namespace render_internal
