// The relation renderer: the screen is cut into blocks of the settings'
// resolutions; a block whose four corner pixels agree is filled with the
// texture of their state, one whose corners disagree is split into quarters
// down to single pixels. Each quarter inherits the corner it shares with its
// parent, so a split costs at most twelve new samples.
//
// Points are evaluated in batches where they can be gathered: the corners of
// the top-level blocks of a row of blocks, and at 1 x 1 the pixels of a row,
// whose runs of one state are then filled as one rectangle each. A batch may
// reach ahead of the polls; what it found past a poll that ends the plot is
// dropped, so the picture, the polls and the axis variables' values after the
// plot are those of sampling point by point.
//
// With FLAG_EXACT a block is filled whole only when exact/ proves its state
// for every pixel; any other block is split, and its small parts, or the
// blocks where proofs stop paying, are sampled in batches.
#include "plot/plot.h"

#include "console/input.h"
#include "display/display.h"
#include "exact/exact_relation.h"
#include "exact/proof_credit.h"
#include "expr/expr.h"
#include "pc/machine.h"
#include "settings/relation_settings.h"

#include <algorithm>
#include <array>

thread_local uint64_t sample_point_calls = 0;

namespace {

// Inside a block the input is polled again once this much sampling time has
// passed since the last poll, so that a slow relation still answers a key
// within a tenth of a second.
constexpr uint32_t IN_BLOCK_POLL_MS = 50;
// The clock is read after every sample while samples are slow, and after up
// to this many while they take less than a millisecond together.
constexpr uint16_t MAX_SAMPLES_PER_CLOCK_READ = 16;
// A batch reaches at most this far ahead of the polls. It grows only while
// a whole batch takes under a millisecond, so a relation would have to turn
// some ten thousand times slower within one batch to delay a key by 0.05 s.
constexpr int MAX_BATCH_POINTS = 256;
// Batches grow while they take under a millisecond and shrink to one
// point when slower, so that work done past a key stays short.
constexpr int FIRST_BATCH_POINTS = 8;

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

// The pixel sampled last, whose window point the axis variables hold after
// the plot.
struct LastSample {
    bool taken = false;
    int16_t px = 0;
    int16_t py = 0;
};

// One pass of the renderer: the screen it clips to, the fill mask it set
// last (nothing else draws during a pass, so a mask is set only on change),
// the in-block polls, the last sample and the window coordinates of the
// columns and rows (read once per plot: the mapping takes x from the column
// alone and y from the row alone).
struct RenderPass {
    int16_t width_px = 0;
    int16_t height_px = 0;
    const uint8_t* fill_mask = nullptr;
    PollTimer polls{};
    LastSample last{};
    const PixelCoordinates* coordinates = nullptr;
    ProofRecord* proofs = nullptr;  // the exact mode's, kept by its caller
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
};

RenderPass start_pass() {
    VideoConfig config;
    get_video_config(&config);
    return RenderPass{config.pixels_across, config.pixels_down, nullptr, PollTimer{}, LastSample{}};
}

// Polls the input; true when a key or click ends the plot.
bool poll_ends_plot(PollTimer& polls) {
    int16_t mouse_x = 0;
    int16_t mouse_y = 0;
    polls.stopped = poll_input(&mouse_x, &mouse_y) != 0;
    return polls.stopped;
}

// Polls the input before a block that may sample inside it: the in-block
// time starts here.
bool poll_input_timed(PollTimer& polls) {
    if (poll_ends_plot(polls)) return true;
    polls.last_poll_ms = polls.last_read_ms = pc::clock_ms(pc::machine());
    polls.samples_per_read = polls.samples_to_read = 1;
    return false;
}

// After `samples` more samples inside a block: polls when their time is up.
void count_samples(PollTimer& polls, int samples) {
    if (!polls.active) return;
    if (polls.samples_to_read > samples) {
        polls.samples_to_read = static_cast<uint16_t>(polls.samples_to_read - samples);
        return;
    }
    const uint32_t now_ms = pc::clock_ms(pc::machine());
    if (now_ms - polls.last_poll_ms >= IN_BLOCK_POLL_MS) {
        poll_input_timed(polls);
        return;
    }
    // Cheap samples read the clock less often; a slow one reads it each time.
    polls.samples_per_read = now_ms == polls.last_read_ms
                                 ? std::min<uint16_t>(uint16_t(polls.samples_per_read * 2), MAX_SAMPLES_PER_CLOCK_READ)
                                 : uint16_t{1};
    polls.samples_to_read = polls.samples_per_read;
    polls.last_read_ms = now_ms;
}

// sample_point, counted against the in-block poll time. Kept out of line:
// inlined at render's four corners it made that recursion's frames larger
// and velmora-render's 1 x 1 tiles (a render_block per pixel) 7 % slower.
[[gnu::noinline]] int16_t sample(RenderPass& pass, int16_t px, int16_t py) {
    const int16_t state = sample_point(px, py);
    pass.last = LastSample{true, px, py};
    count_samples(pass.polls, 1);
    return state;
}

int16_t state_of(double value, bool undefined) {
    // An unordered comparison is not greater: NaN counts as false.
    const int16_t state = value > 0.0 ? POINT_TRUE : POINT_FALSE;
    return undefined ? POINT_UNDEFINED : state;
}

void add_point(PointBatch& batch, const PixelCoordinates& at, int16_t px, int16_t py) {
    const auto i = size_t(batch.count++);
    batch.x[i] = at.x_of_column[size_t(px - at.left_px)];
    batch.y[i] = at.y_of_row[size_t(py - at.top_px)];
}

// Evaluates the gathered points; the states land in batch.state. The batch
// size adapts to how long this took on the machine's clock.
void evaluate_batch(PointBatch& batch) {
    const uint32_t start_ms = pc::clock_ms(pc::machine());
    evaluate_relation_batch(relation_code, settings.variables, settings.horizontal_variable,
                            settings.vertical_variable, batch.x.data(), batch.y.data(), batch.count,
                            batch.value.data(), batch.undefined.data());
    for (int i = 0; i < batch.count; ++i)
        batch.state[size_t(i)] = state_of(batch.value[size_t(i)], batch.undefined[size_t(i)] != 0);
    const uint32_t spent_ms = pc::clock_ms(pc::machine()) - start_ms;
    batch.size_limit = spent_ms == 0 ? std::min(batch.size_limit * 2, MAX_BATCH_POINTS) : 1;
}

// Fills the block with the texture of state; undefined blocks stay as they are.
void fill_block(RenderPass& pass, int16_t state, int16_t left, int16_t top, int16_t right,
                int16_t bottom) {
    if (state == POINT_UNDEFINED) return;
    const uint8_t* mask = state == POINT_TRUE ? TRUE_FILL_MASK : FALSE_FILL_MASK;
    if (mask != pass.fill_mask) {
        set_fill_mask(mask);
        pass.fill_mask = mask;
    }
    rectangle(RECT_FILL, left, top, right, bottom);
}

// A block's four corner states, top-left, top-right, bottom-left, bottom-right.
struct Corners {
    int16_t top_left = POINT_FALSE;
    int16_t top_right = POINT_FALSE;
    int16_t bottom_left = POINT_FALSE;
    int16_t bottom_right = POINT_FALSE;
};

void render(RenderPass& pass, int16_t left, int16_t top, int16_t right, int16_t bottom,
            int16_t known_corner, int16_t known_state);

// Fills the block when its corners agree, else renders its quarters depth
// first, each handed the corner it shares with the block.
void render_corners(RenderPass& pass, int16_t left, int16_t top, int16_t right, int16_t bottom, Corners c) {
    if (c.top_left == c.top_right && c.top_left == c.bottom_left && c.top_left == c.bottom_right) {
        fill_block(pass, c.top_left, left, top, right, bottom);
        return;
    }

    const auto mid_x = static_cast<int16_t>((left + right) >> 1);
    const auto mid_y = static_cast<int16_t>((top + bottom) >> 1);
    const auto right_half = static_cast<int16_t>(mid_x + 1);
    const auto lower_half = static_cast<int16_t>(mid_y + 1);
    render(pass, left, top, mid_x, mid_y, CORNER_TOP_LEFT, c.top_left);
    if (right_half <= right && !pass.polls.stopped) {
        render(pass, right_half, top, right, mid_y, CORNER_TOP_RIGHT, c.top_right);
    }
    if (lower_half <= bottom && !pass.polls.stopped) {
        render(pass, left, lower_half, mid_x, bottom, CORNER_BOTTOM_LEFT, c.bottom_left);
    }
    if (right_half <= right && lower_half <= bottom && !pass.polls.stopped) {
        render(pass, right_half, lower_half, right, bottom, CORNER_BOTTOM_RIGHT, c.bottom_right);
    }
}

// Renders one block and, depth first, its quarters. At most nine levels deep
// for blocks of up to 255 pixels a side.
void render(RenderPass& pass, int16_t left, int16_t top, int16_t right, int16_t bottom,
            int16_t known_corner, int16_t known_state) {
    if (right >= pass.width_px) right = static_cast<int16_t>(pass.width_px - 1);
    if (bottom >= pass.height_px) bottom = static_cast<int16_t>(pass.height_px - 1);

    const bool one_column = left == right;
    const bool one_row = top == bottom;
    Corners c;
    c.top_left = known_corner == CORNER_TOP_LEFT ? known_state : sample(pass, left, top);
    c.top_right = known_corner == CORNER_TOP_RIGHT ? known_state
                  : one_column                     ? c.top_left
                                                   : sample(pass, right, top);
    c.bottom_left = known_corner == CORNER_BOTTOM_LEFT ? known_state
                    : one_row                          ? c.top_left
                                                       : sample(pass, left, bottom);
    c.bottom_right = known_corner == CORNER_BOTTOM_RIGHT ? known_state
                     : one_column && one_row             ? c.top_left
                                                         : sample(pass, right, bottom);
    // A key or click during the samples ends the plot, this block unfilled.
    if (pass.polls.stopped) return;
    render_corners(pass, left, top, right, bottom, c);
}

// A top-level block's corners in the order render samples them, with the
// pixels that degenerate blocks sample twice given twice.
void gather_corners(PointBatch& batch, const PixelCoordinates& at, int16_t left, int16_t top, int16_t right,
                    int16_t bottom) {
    add_point(batch, at, left, top);
    if (left != right) add_point(batch, at, right, top);
    if (top != bottom) add_point(batch, at, left, bottom);
    if (left != right || top != bottom) add_point(batch, at, right, bottom);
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

// One row of top-level blocks: the corners of several blocks at a time are
// evaluated as one batch, then each block is polled for and rendered.
void render_block_row(RenderPass& pass, PointBatch& batch, int16_t row, int16_t block_width_px,
                      int16_t block_height_px) {
    const auto bottom = static_cast<int16_t>(std::min(row + block_height_px - 1, pass.height_px - 1));
    int16_t col = 0;
    while (col < pass.width_px) {
        batch.count = 0;
        int16_t next = col;
        while (next < pass.width_px && batch.count + 4 <= batch.size_limit) {
            const auto right = static_cast<int16_t>(std::min(next + block_width_px - 1, pass.width_px - 1));
            gather_corners(batch, *pass.coordinates, next, row, right, bottom);
            next = static_cast<int16_t>(next + block_width_px);
        }
        if (next == col) {  // a batch of one block at the least
            const auto right = static_cast<int16_t>(std::min(col + block_width_px - 1, pass.width_px - 1));
            gather_corners(batch, *pass.coordinates, col, row, right, bottom);
            next = static_cast<int16_t>(col + block_width_px);
        }
        evaluate_batch(batch);
        int i = 0;
        for (; col < next; col = static_cast<int16_t>(col + block_width_px)) {
            // Any key or click ends the plot: here before each top-level
            // block, and inside one once its sampling has taken a while.
            if (poll_input_timed(pass.polls)) return;
            const auto right = static_cast<int16_t>(std::min(col + block_width_px - 1, pass.width_px - 1));
            const bool one_column = col == right;
            const bool one_row = row == bottom;
            const Corners c = corners_from(batch, i, one_column, one_row);
            // Every corner gathered is one sample, the twice-sampled too.
            const int samples = 1 + !one_column + !one_row + !(one_column && one_row);
            i += samples;
            sample_point_calls += uint64_t(samples);
            pass.last = LastSample{true, right, bottom};
            count_samples(pass.polls, samples);
            if (pass.polls.stopped) return;
            render_corners(pass, col, row, right, bottom, c);
            if (pass.polls.stopped) return;
        }
    }
}

// At 1 x 1 each pixel is a top-level block of one sample, polled for before
// it, so no time is kept for in-block polls. A row's pixels are
// evaluated in batches and each run of one state is filled at once, when the
// state changes, at the row's end, or when a poll ends the plot.
void render_pixel_row(RenderPass& pass, PointBatch& batch, int16_t row) {
    const PixelCoordinates& at = *pass.coordinates;
    const double row_y = at.y_of_row[size_t(row - at.top_px)];
    int16_t run_start = 0;
    int16_t run_state = POINT_UNDEFINED;
    int16_t col = 0;
    while (col < pass.width_px) {
        // The batch's points lie side by side on one row.
        const int points = std::min<int>(batch.size_limit, pass.width_px - col);
        const double* const xs = &at.x_of_column[size_t(col - at.left_px)];
        std::copy(xs, xs + points, batch.x.begin());
        std::fill_n(batch.y.begin(), points, row_y);
        batch.count = points;
        evaluate_batch(batch);
        // Counted before each poll, as sample_point would have counted it, and
        // stored rather than incremented so the loop keeps it in a register.
        uint64_t samples = sample_point_calls;
        for (int i = 0; i < points; ++i, ++col) {
            if (poll_ends_plot(pass.polls)) {
                if (col > 0) pass.last = LastSample{true, static_cast<int16_t>(col - 1), row};
                fill_block(pass, run_state, run_start, row, static_cast<int16_t>(col - 1), row);
                return;
            }
            sample_point_calls = ++samples;
            const int16_t state = batch.state[size_t(i)];
            if (state != run_state) {
                if (col > run_start) fill_block(pass, run_state, run_start, row, static_cast<int16_t>(col - 1), row);
                run_start = col;
                run_state = state;
            }
        }
    }
    pass.last = LastSample{true, static_cast<int16_t>(pass.width_px - 1), row};
    fill_block(pass, run_state, run_start, row, static_cast<int16_t>(pass.width_px - 1), row);
}

// Exact plotting: a block is filled whole when its state is proven for every
// pixel, else split into quarters. Blocks of a few pixels, and blocks of a
// size whose proofs have stopped paying (exact/proof_credit.h), are sampled
// in batches instead, which costs less than a proof there.
constexpr int EXACT_SAMPLED_PIXELS = 12;
static_assert(BLOCK_TRUE == POINT_TRUE && BLOCK_FALSE == POINT_FALSE &&
              BLOCK_UNDEFINED == POINT_UNDEFINED);

// Full rows of one state sampled so far, filled as one rectangle when a row
// differs or the block ends.
struct PendingRows {
    int16_t top = 0;
    int16_t bottom = -1;
    int16_t state = POINT_UNDEFINED;
};

// Fills the pending rows, if any, and starts afresh.
void flush_rows(RenderPass& pass, PendingRows& rows, int16_t left, int16_t right) {
    if (rows.bottom >= rows.top) fill_block(pass, rows.state, left, rows.top, right, rows.bottom);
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
            fill_block(pass, state, run_start, row, static_cast<int16_t>(col - 1), row);
        }
        if (col > right) {
            col = left;
            ++row;
        }
    }
}

// Samples every pixel of the block in batches, counted against the in-block
// poll time; the pixels of a batch past a poll that ends the plot stay
// unfilled.
void sample_block(RenderPass& pass, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    static thread_local PointBatch batch;
    const PixelCoordinates& at = *pass.coordinates;
    PendingRows rows;
    int16_t col = left;
    int16_t row = top;
    while (row <= bottom) {
        const int16_t first_col = col;
        const int16_t first_row = row;
        batch.count = 0;
        // Pieces of rows, each copied from the column and row tables.
        while (row <= bottom && batch.count < batch.size_limit) {
            const int points = std::min(batch.size_limit - batch.count, right - col + 1);
            const double* const xs = &at.x_of_column[size_t(col - at.left_px)];
            std::copy(xs, xs + points, batch.x.begin() + batch.count);
            std::fill_n(batch.y.begin() + batch.count, points, at.y_of_row[size_t(row - at.top_px)]);
            batch.count += points;
            col = static_cast<int16_t>(col + points);
            if (col > right) {
                col = left;
                ++row;
            }
        }
        evaluate_batch(batch);
        sample_point_calls += uint64_t(batch.count);
        pass.last = col == left ? LastSample{true, right, static_cast<int16_t>(row - 1)}
                                : LastSample{true, static_cast<int16_t>(col - 1), row};
        count_samples(pass.polls, batch.count);
        if (pass.polls.stopped) break;
        fill_sampled(pass, batch, first_col, first_row, left, right, rows);
    }
    flush_rows(pass, rows, left, right);
}

// The small blocks of a top-level block, gathered in the order they are
// met and sampled as one batch, each filled by its rows' runs.
struct SmallBlock {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};
struct SmallBlocks {
    PointBatch batch;
    std::array<SmallBlock, MAX_BATCH_POINTS> blocks{};
    int count = 0;
};
// The calling thread's small blocks (render threads plot at once).
SmallBlocks& small_blocks() {
    static thread_local SmallBlocks pending;
    return pending;
}

// Samples and fills the small blocks gathered so far; nothing is filled
// when a poll on the way ends the plot.
void sample_small_blocks(RenderPass& pass) {
    SmallBlocks& pending = small_blocks();
    if (pending.count == 0) return;
    PointBatch& batch = pending.batch;
    evaluate_batch(batch);
    sample_point_calls += uint64_t(batch.count);
    const SmallBlock& last = pending.blocks[size_t(pending.count - 1)];
    pass.last = LastSample{true, last.right, last.bottom};
    const int blocks = pending.count;
    pending.count = 0;
    count_samples(pass.polls, batch.count);
    if (pass.polls.stopped) return;
    int i = 0;
    for (int b = 0; b < blocks; ++b) {
        const SmallBlock& block = pending.blocks[size_t(b)];
        for (int16_t py = block.top; py <= block.bottom; ++py) {
            int16_t run_start = block.left;
            for (int16_t px = block.left; px <= block.right; ++px, ++i) {
                const bool run_ends = px == block.right || batch.state[size_t(i)] != batch.state[size_t(i + 1)];
                if (!run_ends) continue;
                fill_block(pass, batch.state[size_t(i)], run_start, py, px, py);
                run_start = static_cast<int16_t>(px + 1);
            }
        }
    }
}

// Gathers the block's pixels with those waiting, sampling the waiting ones
// first when the batch would overflow.
void add_small_block(RenderPass& pass, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    SmallBlocks& pending = small_blocks();
    const int pixels = (right - left + 1) * (bottom - top + 1);
    if (pending.count > 0 && pending.batch.count + pixels > std::max(pending.batch.size_limit, EXACT_SAMPLED_PIXELS))
        sample_small_blocks(pass);
    if (pass.polls.stopped) return;
    if (pending.count == 0) pending.batch.count = 0;
    pending.blocks[size_t(pending.count++)] = SmallBlock{left, top, right, bottom};
    for (int16_t py = top; py <= bottom; ++py)
        for (int16_t px = left; px <= right; ++px) add_point(pending.batch, *pass.coordinates, px, py);
}

void render_exact(RenderPass& pass, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (right >= pass.width_px) right = static_cast<int16_t>(pass.width_px - 1);
    if (bottom >= pass.height_px) bottom = static_cast<int16_t>(pass.height_px - 1);
    const int pixels = (right - left + 1) * (bottom - top + 1);
    if (pixels <= EXACT_SAMPLED_PIXELS) {
        add_small_block(pass, left, top, right, bottom);
        return;
    }
    if (!proof_pays(*pass.proofs, pixels)) {
        note_sampled(*pass.proofs, pixels);
        sample_block(pass, left, top, right, bottom);
        return;
    }
    const int16_t proven = exact_block_state(relation_code, settings.variables, settings.horizontal_variable,
                                             settings.vertical_variable, *pass.coordinates, left, top, right,
                                             bottom);
    note_proof(*pass.proofs, pixels, proven != BLOCK_UNPROVEN);
    // An enclosure run costs some samples' time, and may be slow.
    count_samples(pass.polls, pass.proofs->run_samples);
    if (pass.polls.stopped) return;
    if (proven != BLOCK_UNPROVEN) {
        fill_block(pass, proven, left, top, right, bottom);
        return;
    }
    const auto mid_x = static_cast<int16_t>((left + right) >> 1);
    const auto mid_y = static_cast<int16_t>((top + bottom) >> 1);
    // Quarters that would not be tried are sampled with the block, at once.
    const int quarter_pixels = (mid_x - left + 1) * (mid_y - top + 1);
    if (quarter_pixels > EXACT_SAMPLED_PIXELS && !proof_pays(*pass.proofs, quarter_pixels)) {
        for (int quarter = 0; quarter < 4; ++quarter) note_sampled(*pass.proofs, quarter_pixels);
        sample_block(pass, left, top, right, bottom);
        return;
    }
    render_exact(pass, left, top, mid_x, mid_y);
    if (mid_x < right && !pass.polls.stopped) render_exact(pass, static_cast<int16_t>(mid_x + 1), top, right, mid_y);
    if (mid_y < bottom && !pass.polls.stopped) render_exact(pass, left, static_cast<int16_t>(mid_y + 1), mid_x, bottom);
    if (mid_x < right && mid_y < bottom && !pass.polls.stopped)
        render_exact(pass, static_cast<int16_t>(mid_x + 1), static_cast<int16_t>(mid_y + 1), right, bottom);
}

// Whether a top-level block of `pixels` would be sampled rather than proven.
bool sampled_unproven(const RenderPass& pass, int pixels) {
    return pixels <= EXACT_SAMPLED_PIXELS || !proof_pays(*pass.proofs, pixels);
}

// One row of top-level blocks in the exact mode, and the blocks at its
// left that are waiting to be sampled together, as the pixels of one block.
struct ExactRow {
    int16_t top = 0;
    int16_t bottom = 0;
    int16_t block_width_px = 0;
    int16_t waiting_left = -1;  // none
    int16_t waiting_right = -1;
};

// Samples the blocks waiting in the row, if any.
void sample_waiting(RenderPass& pass, ExactRow& r) {
    if (r.waiting_left < 0) return;
    sample_block(pass, r.waiting_left, r.top, r.waiting_right, r.bottom);
    r.waiting_left = -1;
}

// Whether no run of blocks that halving `count` blocks gives, and no block,
// would be tried: the blocks then wait for sampling without more ado.
bool no_part_pays(const RenderPass& pass, const ExactRow& r, int count) {
    const int block_pixels = r.block_width_px * (r.bottom - r.top + 1);
    for (int part = count / 2; part >= 1; part /= 2)
        if (!sampled_unproven(pass, part * block_pixels)) return false;
    return true;
}

// Puts the blocks with those waiting, each polled for. Blocks that are
// never tried earn no allowance.
void wait_blocks(RenderPass& pass, ExactRow& r, int first, int count) {
    const int height_px = r.bottom - r.top + 1;
    for (int block = first; block < first + count; ++block) {
        if (poll_ends_plot(pass.polls)) return;
        const auto left = static_cast<int16_t>(block * r.block_width_px);
        const auto right = static_cast<int16_t>(std::min(left + r.block_width_px, int(pass.width_px)) - 1);
        const int pixels = (right - left + 1) * height_px;
        if (pixels > EXACT_SAMPLED_PIXELS) note_sampled(*pass.proofs, pixels);
        if (r.waiting_left < 0) r.waiting_left = left;
        r.waiting_right = right;
    }
}

// The blocks first to first + count - 1 of the row: proven together when a
// proof of that many pixels pays and succeeds (each block polled for, then
// one fill), else halved down to single blocks. A block is polled for, then
// proven, or put with the blocks waiting to be sampled.
void render_exact_blocks(RenderPass& pass, ExactRow& r, int first, int count) {
    const auto left = static_cast<int16_t>(first * r.block_width_px);
    const auto right = static_cast<int16_t>(std::min((first + count) * r.block_width_px, int(pass.width_px)) - 1);
    const int pixels = (right - left + 1) * (r.bottom - r.top + 1);
    // A run of blocks not tried earns no allowance: its blocks do, when
    // they are sampled.
    if (count > 1) {
        if (proof_pays(*pass.proofs, pixels)) {
            const int16_t proven = exact_block_state(relation_code, settings.variables, settings.horizontal_variable,
                                                     settings.vertical_variable, *pass.coordinates, left, r.top,
                                                     right, r.bottom);
            note_proof(*pass.proofs, pixels, proven != BLOCK_UNPROVEN);
            count_samples(pass.polls, pass.proofs->run_samples);
            if (pass.polls.stopped) return;
            if (proven != BLOCK_UNPROVEN) {
                for (int block = 0; block < count; ++block)
                    if (poll_ends_plot(pass.polls)) return;
                fill_block(pass, proven, left, r.top, right, r.bottom);
                return;
            }
        }
        if (no_part_pays(pass, r, count)) {
            wait_blocks(pass, r, first, count);
            return;
        }
        const int half = count / 2;
        render_exact_blocks(pass, r, first, half);
        if (!pass.polls.stopped) render_exact_blocks(pass, r, first + half, count - half);
        return;
    }
    // A block that waits is sampled later, its time counted then: its poll
    // needs no clock.
    if (sampled_unproven(pass, pixels)) {
        wait_blocks(pass, r, first, 1);
        return;
    }
    if (poll_input_timed(pass.polls)) return;
    sample_waiting(pass, r);
    if (pass.polls.stopped) return;
    render_exact(pass, left, r.top, right, r.bottom);
    sample_small_blocks(pass);
}

// One row of top-level blocks in the exact mode: every block is polled for,
// and filled, sampled or left unfilled by a poll that ends the plot.
void render_exact_row(RenderPass& pass, int16_t row, int16_t block_width_px, int16_t block_height_px) {
    ExactRow r{row, static_cast<int16_t>(std::min(row + block_height_px - 1, pass.height_px - 1)), block_width_px};
    const int blocks = (pass.width_px + block_width_px - 1) / block_width_px;
    render_exact_blocks(pass, r, 0, blocks);
    if (!pass.polls.stopped) sample_waiting(pass, r);
}

// render_block in the exact mode. A function of its own, kept out of
// render_block: velmora-render calls that for every block, at 1 x 1 for
// every pixel.
[[gnu::noinline]] void render_block_exactly(RenderPass& pass, int16_t left, int16_t top, int16_t right,
                                           int16_t bottom) {
    // Proofs need no known corner; they need the block's coordinates only.
    const auto clipped_right = std::min<int16_t>(right, static_cast<int16_t>(pass.width_px - 1));
    const auto clipped_bottom = std::min<int16_t>(bottom, static_cast<int16_t>(pass.height_px - 1));
    const PixelCoordinates coordinates = pixel_coordinates_of(left, top, clipped_right, clipped_bottom);
    pass.coordinates = &coordinates;
    ProofRecord proofs = proof_record_for(relation_code);
    pass.proofs = &proofs;
    small_blocks().count = 0;
    render_exact(pass, left, top, clipped_right, clipped_bottom);
    sample_small_blocks(pass);
}

}  // namespace

int16_t sample_point(int16_t px, int16_t py) {
    ++sample_point_calls;
    const WindowPoint at = get_window_coord(px, py);
    settings.variables[settings.horizontal_variable].value = at.x;
    settings.variables[settings.vertical_variable].value = at.y;
    const double result = evaluate_relation(relation_code, settings.variables);
    return state_of(result, evaluation_error != 0);
}

void render_block(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t known_corner,
                  int16_t known_state) {
    RenderPass pass = start_pass();
    if ((settings.flags & FLAG_EXACT) == 0) {
        render(pass, left, top, right, bottom, known_corner, known_state);
        return;
    }
    render_block_exactly(pass, left, top, right, bottom);
}

void plot_relation() {
    // The key or click that asked for the plot must not stop it.
    flush_input();
    if (settings.horizontal_resolution == 0) settings.horizontal_resolution = 1;
    if (settings.vertical_resolution == 0) settings.vertical_resolution = 1;
    const int16_t block_width_px = settings.horizontal_resolution;
    const int16_t block_height_px = settings.vertical_resolution;
    RenderPass pass = start_pass();
    pass.polls.active = true;
    static thread_local PointBatch batch;
    batch.size_limit = FIRST_BATCH_POINTS;
    const PixelCoordinates coordinates = pixel_coordinates(pass.width_px, pass.height_px);
    pass.coordinates = &coordinates;
    const bool exact = (settings.flags & FLAG_EXACT) != 0;
    ProofRecord proofs = exact ? proof_record_for(relation_code) : ProofRecord{};
    pass.proofs = &proofs;
    small_blocks().count = 0;

    for (int16_t row = 0; row < pass.height_px && !pass.polls.stopped;
         row = static_cast<int16_t>(row + block_height_px)) {
        if (exact) {
            render_exact_row(pass, row, block_width_px, block_height_px);
        } else if (block_width_px == 1 && block_height_px == 1) {
            render_pixel_row(pass, batch, row);
        } else {
            render_block_row(pass, batch, row, block_width_px, block_height_px);
        }
    }
    // The axis variables end as point-by-point sampling leaves them.
    if (pass.last.taken) {
        const WindowPoint at = get_window_coord(pass.last.px, pass.last.py);
        settings.variables[settings.horizontal_variable].value = at.x;
        settings.variables[settings.vertical_variable].value = at.y;
    }
}
