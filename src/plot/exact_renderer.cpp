// Exact plotting: a block is filled whole when exact/ proves its state for
// every pixel, else split into quarters. Blocks of a few pixels, and blocks
// of a size whose proofs have stopped paying (exact/proof_credit.h), are
// sampled in batches instead, which costs less than a proof there. A row of
// top-level blocks is first tried as one run of blocks, halved where the
// proof fails; blocks that no proof would try wait and are sampled together.
// Every top-level block is still polled for, and each enclosure run counts
// as some samples against the in-block poll time. Where nothing polls (the
// tiles), the small blocks of a whole span gather into full batches.
//
// No proof depends on a sample, so the pixels are sampled in the order a
// walk pixel by pixel meets them: the last sample is that walk's last.
#include "plot/render_pass.h"

#include "exact/exact_relation.h"
#include "exact/proof_credit.h"
#include "expr/expr.h"

#include <algorithm>

namespace render_internal {

namespace {

constexpr int EXACT_SAMPLED_PIXELS = 12;
static_assert(BLOCK_TRUE == POINT_TRUE && BLOCK_FALSE == POINT_FALSE &&
              BLOCK_UNDEFINED == POINT_UNDEFINED);

// Points of one batch with the pixels they sample.
struct PixelBatch {
    PointBatch points;
    std::array<int16_t, MAX_BATCH_POINTS> px{};
    std::array<int16_t, MAX_BATCH_POINTS> py{};
};

// The small blocks of a top-level block, gathered in the order they are
// met and sampled as one batch, each filled by its rows' runs.
struct SmallBlocks {
    PixelBatch batch;
    std::array<Block, MAX_BATCH_POINTS> blocks{};
    int count = 0;
};

// What the exact mode keeps for one pass: the record of its proofs, the
// small blocks waiting and the batch that samples whole blocks; whether the
// small blocks wait past their top-level block (nothing polls).
struct ExactPass {
    ProofRecord proofs;
    SmallBlocks small;
    PixelBatch sampled;
    bool gather_across_blocks = false;
};

void add_pixel(PixelBatch& batch, const PixelCoordinates& at, int16_t px, int16_t py) {
    const auto i = size_t(batch.points.count++);
    batch.points.x[i] = at.x_of_column[size_t(px - at.left_px)];
    batch.points.y[i] = at.y_of_row[size_t(py - at.top_px)];
    batch.px[i] = px;
    batch.py[i] = py;
}

// Evaluates the batch into its states as sample() would have found them
// (with curves of equations each pixel's square decides too), counted as
// samples and the last point kept as the last sample.
void evaluate_pixels(RenderPass& pass, PixelBatch& batch) {
    RenderJob& job = pass.job;
    PointBatch& points = batch.points;
    evaluate_batch(job, points);
    sample_point_calls += uint64_t(points.count);
    if (job.curves) {
        for (int i = 0; i < points.count; ++i) {
            job.variables[job.horizontal_variable].value = points.x[size_t(i)];
            job.variables[job.vertical_variable].value = points.y[size_t(i)];
            points.state[size_t(i)] = curves_point_state(job, batch.px[size_t(i)], batch.py[size_t(i)],
                                                         points.state[size_t(i)]);
        }
    }
    if (points.count > 0) {
        const auto last = size_t(points.count - 1);
        job.last = LastSample{true, batch.px[last], batch.py[last], points.state[last]};
    }
}

// The record of the job's proofs. With curves of equations a sampled pixel
// also evaluates each comparison's a - b at its square's four corners, so a
// run costs fewer of those samples.
ProofRecord proof_record_of(const RenderJob& job) {
    ProofRecord record = proof_record_for(*job.code);
    if (job.curves) {
        const auto evaluations_per_sample = static_cast<int32_t>(1 + 4 * job.curves->cells.size());
        record.run_samples = std::max<int32_t>(1, record.run_samples / evaluations_per_sample);
    }
    return record;
}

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

// A proof of the block of `pixels`, noted in the record and counted as the
// samples' worth one run costs; BLOCK_UNPROVEN too when that poll ends the plot.
int16_t try_proof(RenderPass& pass, ExactPass& exact, const Block& b, int pixels) {
    const int16_t proven = proven_block_state(pass.job, b);
    note_proof(exact.proofs, pixels, proven != BLOCK_UNPROVEN);
    // An enclosure run costs some samples' time, and may be slow.
    count_samples(pass.polls, exact.proofs.run_samples);
    return proven;
}

int pixels_of(const Block& b) { return (b.right - b.left + 1) * (b.bottom - b.top + 1); }

// Full rows of one state sampled so far, filled as one rectangle when a row
// differs or the block ends.
struct PendingRows {
    int16_t top = 0;
    int16_t bottom = -1;
    int16_t state = POINT_UNDEFINED;
};

// Fills the pending rows, if any, and starts afresh.
void flush_rows(RenderPass& pass, PendingRows& rows, int16_t left, int16_t right) {
    if (rows.bottom >= rows.top) fill_block(pass, rows.state, Block{left, rows.top, right, rows.bottom});
    rows = PendingRows{};
}

// Fills the batch's states, points of the block (left..right) in row order
// from (col, row) on: each run of one state in a row at once, and rows that
// are one run of the same state together.
void fill_sampled(RenderPass& pass, const PointBatch& batch, int16_t col, int16_t row, int16_t left,
                  int16_t right, PendingRows& rows) {
    int i = 0;
    while (i < batch.count) {
        const int16_t run_start = col;
        const int16_t state = batch.state[size_t(i)];
        while (i < batch.count && col <= right && batch.state[size_t(i)] == state) {
            ++i;
            ++col;
        }
        const bool whole_row = run_start == left && col > right;
        if (!whole_row || state != rows.state) flush_rows(pass, rows, left, right);
        if (whole_row) {
            if (rows.bottom < rows.top) rows = PendingRows{row, row, state};
            rows.bottom = row;
        } else {
            fill_block(pass, state, Block{run_start, row, static_cast<int16_t>(col - 1), row});
        }
        if (col > right) {
            col = left;
            ++row;
        }
    }
}

// Samples and fills the small blocks gathered so far; nothing is filled
// when a poll on the way ends the plot.
void sample_small_blocks(RenderPass& pass, ExactPass& exact) {
    SmallBlocks& pending = exact.small;
    if (pending.count == 0) return;
    const PointBatch& points = pending.batch.points;
    evaluate_pixels(pass, pending.batch);
    const int blocks = pending.count;
    pending.count = 0;
    count_samples(pass.polls, points.count);
    if (pass.polls.stopped) return;
    int i = 0;
    for (int n = 0; n < blocks; ++n) {
        const Block& block = pending.blocks[size_t(n)];
        for (int16_t py = block.top; py <= block.bottom; ++py) {
            int16_t run_start = block.left;
            for (int16_t px = block.left; px <= block.right; ++px, ++i) {
                const bool run_ends = px == block.right || points.state[size_t(i)] != points.state[size_t(i + 1)];
                if (!run_ends) continue;
                fill_block(pass, points.state[size_t(i)], Block{run_start, py, px, py});
                run_start = static_cast<int16_t>(px + 1);
            }
        }
    }
}

// Samples every pixel of the block in batches, counted against the in-block
// poll time; the pixels of a batch past a poll that ends the plot stay
// unfilled.
void sample_block(RenderPass& pass, ExactPass& exact, const Block& b) {
    sample_small_blocks(pass, exact);
    if (pass.polls.stopped) return;
    PixelBatch& batch = exact.sampled;
    const PixelCoordinates& at = pass.job.coordinates;
    PendingRows rows;
    int16_t col = b.left;
    int16_t row = b.top;
    while (row <= b.bottom) {
        const int16_t first_col = col;
        const int16_t first_row = row;
        PointBatch& points = batch.points;
        points.count = 0;
        // Pieces of rows, each copied from the column and row tables.
        while (row <= b.bottom && points.count < points.size_limit) {
            const int count = std::min(points.size_limit - points.count, b.right - col + 1);
            const double* const xs = &at.x_of_column[size_t(col - at.left_px)];
            std::copy(xs, xs + count, points.x.begin() + points.count);
            std::fill_n(points.y.begin() + points.count, count, at.y_of_row[size_t(row - at.top_px)]);
            for (int i = 0; i < count; ++i) {
                batch.px[size_t(points.count + i)] = static_cast<int16_t>(col + i);
                batch.py[size_t(points.count + i)] = row;
            }
            points.count += count;
            col = static_cast<int16_t>(col + count);
            if (col > b.right) {
                col = b.left;
                ++row;
            }
        }
        evaluate_pixels(pass, batch);
        count_samples(pass.polls, points.count);
        if (pass.polls.stopped) break;
        fill_sampled(pass, points, first_col, first_row, b.left, b.right, rows);
    }
    flush_rows(pass, rows, b.left, b.right);
}

// Gathers the block's pixels with those waiting, sampling the waiting ones
// first when the batch would overflow.
void add_small_block(RenderPass& pass, ExactPass& exact, const Block& b) {
    SmallBlocks& pending = exact.small;
    PointBatch& points = pending.batch.points;
    if (pending.count > 0 && points.count + pixels_of(b) > std::max(points.size_limit, EXACT_SAMPLED_PIXELS))
        sample_small_blocks(pass, exact);
    if (pass.polls.stopped) return;
    if (pending.count == 0) points.count = 0;
    pending.blocks[size_t(pending.count++)] = b;
    for (int16_t py = b.top; py <= b.bottom; ++py)
        for (int16_t px = b.left; px <= b.right; ++px) add_pixel(pending.batch, pass.job.coordinates, px, py);
}

// A block proven or split into quarters, its small parts gathered for one
// batch and blocks whose proofs do not pay sampled.
void render_exact(RenderPass& pass, ExactPass& exact, Block b) {
    b = clipped(pass.job, b);
    const int pixels = pixels_of(b);
    if (pixels <= EXACT_SAMPLED_PIXELS) {
        add_small_block(pass, exact, b);
        return;
    }
    if (!proof_pays(exact.proofs, pixels)) {
        note_sampled(exact.proofs, pixels);
        sample_block(pass, exact, b);
        return;
    }
    const int16_t proven = try_proof(pass, exact, b, pixels);
    if (pass.polls.stopped) return;
    if (proven != BLOCK_UNPROVEN) {
        fill_block(pass, proven, b);
        return;
    }
    // Quarters that would not be tried are sampled with the block, at once.
    const auto mid_x = static_cast<int16_t>((b.left + b.right) >> 1);
    const auto mid_y = static_cast<int16_t>((b.top + b.bottom) >> 1);
    const int quarter_pixels = (mid_x - b.left + 1) * (mid_y - b.top + 1);
    if (quarter_pixels > EXACT_SAMPLED_PIXELS && !proof_pays(exact.proofs, quarter_pixels)) {
        for (int quarter = 0; quarter < 4; ++quarter) note_sampled(exact.proofs, quarter_pixels);
        sample_block(pass, exact, b);
        return;
    }
    for_each_quarter(pass, b, [&](const Block& quarter, int16_t) { render_exact(pass, exact, quarter); });
}

// Whether a top-level block of `pixels` would be sampled rather than proven.
bool sampled_unproven(const ExactPass& exact, int pixels) {
    return pixels <= EXACT_SAMPLED_PIXELS || !proof_pays(exact.proofs, pixels);
}

// One row of top-level blocks over a span's columns, and the blocks at its
// left that are waiting to be sampled together, as the pixels of one block.
struct ExactRow {
    int16_t top = 0;
    int16_t bottom = 0;
    ColumnSpan columns{};
    int16_t waiting_left = -1;  // none
    int16_t waiting_right = -1;
};

// Samples the blocks waiting in the row, if any.
void sample_waiting(RenderPass& pass, ExactPass& exact, ExactRow& r) {
    if (r.waiting_left < 0) return;
    sample_block(pass, exact, Block{r.waiting_left, r.top, r.waiting_right, r.bottom});
    r.waiting_left = -1;
}

// Whether no run of blocks that halving `count` blocks gives, and no block,
// would be tried: the blocks then wait for sampling without more ado.
bool no_part_pays(const RenderPass& pass, const ExactPass& exact, const ExactRow& r, int count) {
    const int block_pixels = pass.job.block_width_px * (r.bottom - r.top + 1);
    for (int part = count / 2; part >= 1; part /= 2)
        if (!sampled_unproven(exact, part * block_pixels)) return false;
    return true;
}

// The top-level blocks first to first + count - 1 of the row's span, clipped.
Block blocks_of(const RenderPass& pass, const ExactRow& r, int first, int count) {
    const int width_px = pass.job.block_width_px;
    const int end_px = std::min(int(r.columns.end_px), int(pass.job.width_px));
    return Block{static_cast<int16_t>(r.columns.first_px + first * width_px), r.top,
                 static_cast<int16_t>(std::min(r.columns.first_px + (first + count) * width_px, end_px) - 1), r.bottom};
}

// Puts the blocks with those waiting, each polled for. Blocks that are
// never tried earn no allowance.
void wait_blocks(RenderPass& pass, ExactPass& exact, ExactRow& r, int first, int count) {
    for (int block = first; block < first + count; ++block) {
        if (poll_ends_plot(pass.polls)) return;
        const Block b = blocks_of(pass, r, block, 1);
        const int pixels = pixels_of(b);
        if (pixels > EXACT_SAMPLED_PIXELS) note_sampled(exact.proofs, pixels);
        if (r.waiting_left < 0) r.waiting_left = b.left;
        r.waiting_right = b.right;
    }
}

// The blocks first to first + count - 1 of the row: proven together when a
// proof of that many pixels pays and succeeds (each block polled for, then
// one fill), else halved down to single blocks. A block is polled for, then
// proven, or put with the blocks waiting to be sampled.
void render_exact_blocks(RenderPass& pass, ExactPass& exact, ExactRow& r, int first, int count) {
    const Block run = blocks_of(pass, r, first, count);
    const int pixels = pixels_of(run);
    // A run of blocks not tried earns no allowance: its blocks do, when
    // they are sampled.
    if (count > 1) {
        if (proof_pays(exact.proofs, pixels)) {
            const int16_t proven = try_proof(pass, exact, run, pixels);
            if (pass.polls.stopped) return;
            if (proven != BLOCK_UNPROVEN) {
                for (int block = 0; block < count; ++block)
                    if (poll_ends_plot(pass.polls)) return;
                fill_block(pass, proven, run);
                return;
            }
        }
        if (no_part_pays(pass, exact, r, count)) {
            wait_blocks(pass, exact, r, first, count);
            return;
        }
        const int half = count / 2;
        render_exact_blocks(pass, exact, r, first, half);
        if (!pass.polls.stopped) render_exact_blocks(pass, exact, r, first + half, count - half);
        return;
    }
    // A block that waits is sampled later, its time counted then: its poll
    // needs no clock.
    if (sampled_unproven(exact, pixels)) {
        wait_blocks(pass, exact, r, first, 1);
        return;
    }
    if (poll_input_timed(pass.polls)) return;
    sample_waiting(pass, exact, r);
    if (pass.polls.stopped) return;
    render_exact(pass, exact, run);
    if (!exact.gather_across_blocks) sample_small_blocks(pass, exact);
}

// One row of top-level blocks over the span: every block is polled for,
// and filled, sampled or left unfilled by a poll that ends the plot.
void render_exact_row(RenderPass& pass, ExactPass& exact, int16_t row, ColumnSpan columns) {
    const RenderJob& job = pass.job;
    ExactRow r{row, static_cast<int16_t>(std::min(row + job.block_height_px - 1, job.height_px - 1)), columns};
    const int span_px = std::min(int(columns.end_px), int(job.width_px)) - columns.first_px;
    if (span_px <= 0) return;
    const int blocks = (span_px + job.block_width_px - 1) / job.block_width_px;
    render_exact_blocks(pass, exact, r, 0, blocks);
    if (!pass.polls.stopped) sample_waiting(pass, exact, r);
}

}  // namespace

void render_block_exactly(RenderPass& pass, Block b) {
    b = clipped(pass.job, b);
    // A block of a few pixels needs no record: it is sampled pixel by pixel
    // (velmora-render's 1 x 1 tiles come here for every pixel).
    if (pixels_of(b) <= EXACT_SAMPLED_PIXELS) {
        for (int16_t py = b.top; py <= b.bottom; ++py)
            for (int16_t px = b.left; px <= b.right; ++px) fill_block(pass, sample(pass, px, py), Block{px, py, px, py});
        return;
    }
    ExactPass exact;
    exact.proofs = proof_record_of(pass.job);
    render_exact(pass, exact, b);
    sample_small_blocks(pass, exact);
}

void render_exact_rows(RenderPass& pass, const PointBatch& batch, int16_t top, int16_t bottom, ColumnSpan columns) {
    ExactPass exact;
    exact.proofs = proof_record_of(pass.job);
    // The batches start as the pass's: where nothing polls, the largest.
    for (PointBatch* points : {&exact.small.batch.points, &exact.sampled.points}) {
        points->size_limit = batch.size_limit;
        points->paced = batch.paced;
    }
    exact.gather_across_blocks = !pass.polls.active;
    const int end_row = std::min(bottom + 1, int(pass.job.height_px));
    for (int row = top; row < end_row && !pass.polls.stopped; row += pass.job.block_height_px)
        render_exact_row(pass, exact, static_cast<int16_t>(row), columns);
    if (!pass.polls.stopped) sample_small_blocks(pass, exact);
}

}  // namespace render_internal
