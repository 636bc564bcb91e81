// Exact plotting: a block is filled whole when exact/ proves its state for
// every pixel, else split into quarters down to pixels, each sampled. Blocks
// of a few pixels are sampled at once, which costs less than a proof.
#include "plot/render_pass.h"

#include "exact/exact_relation.h"

#include <algorithm>

namespace render_internal {

namespace {

constexpr int EXACT_SAMPLED_PIXELS = 12;
static_assert(BLOCK_TRUE == POINT_TRUE && BLOCK_FALSE == POINT_FALSE &&
              BLOCK_UNDEFINED == POINT_UNDEFINED);

// The proven state of the block under the job's variables.
int16_t proven_block_state(const RenderJob& job, const Block& b) {
    const AxisBox box = pixel_block_box(job.coordinates, b.left, b.top, b.right, b.bottom);
    return proven_state(
        enclose_relation(*job.code, job.variables, job.horizontal_variable, job.vertical_variable, box));
}

}  // namespace

void render_exact(RenderPass& pass, Block b) {
    b = clipped(pass.job, b);
    if ((b.right - b.left + 1) * (b.bottom - b.top + 1) <= EXACT_SAMPLED_PIXELS) {
        for (int16_t py = b.top; py <= b.bottom; ++py) {
            for (int16_t px = b.left; px <= b.right; ++px) {
                const int16_t state = sample(pass, px, py);
                if (pass.polls.stopped) return;
                fill_block(pass, state, Block{px, py, px, py});
            }
        }
        return;
    }
    const int16_t proven = proven_block_state(pass.job, b);
    if (proven != BLOCK_UNPROVEN) {
        fill_block(pass, proven, b);
        return;
    }
    for_each_quarter(pass, b, [&](const Block& quarter, int16_t) { render_exact(pass, quarter); });
}

void render_exact_row(RenderPass& pass, int16_t row, ColumnSpan columns) {
    const RenderJob& job = pass.job;
    const int16_t end = std::min(columns.end_px, job.width_px);
    for (int16_t col = columns.first_px; col < end; col = static_cast<int16_t>(col + job.block_width_px)) {
        if (poll_input_timed(pass.polls)) return;
        render_exact(pass, Block{col, row, static_cast<int16_t>(col + job.block_width_px - 1),
                                 static_cast<int16_t>(row + job.block_height_px - 1)});
        if (pass.polls.stopped) return;
    }
}

}  // namespace render_internal
