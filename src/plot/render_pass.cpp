// What the renderers share: polls inside a block by the machine's clock,
// sampling through the job, batched evaluation and masked fills.
#include "plot/render_pass.h"

#include "console/input.h"
#include "display/display.h"
#include "expr/expr.h"
#include "pc/machine.h"

#include <algorithm>

namespace render_internal {

namespace {

// Inside a block the input is polled again once this much sampling time has
// passed since the last poll, so that a slow relation still answers a key
// within a tenth of a second.
constexpr uint32_t IN_BLOCK_POLL_MS = 50;
// The clock is read after every sample while samples are slow, and after up
// to this many while they take less than a millisecond together.
constexpr uint16_t MAX_SAMPLES_PER_CLOCK_READ = 16;

}  // namespace

Block clipped(const RenderJob& job, Block b) {
    if (b.right >= job.width_px) b.right = static_cast<int16_t>(job.width_px - 1);
    if (b.bottom >= job.height_px) b.bottom = static_cast<int16_t>(job.height_px - 1);
    return b;
}

bool poll_input_timed(PollTimer& polls) {
    if (!polls.active) return false;
    if (poll_ends_plot(polls)) return true;
    polls.last_poll_ms = polls.last_read_ms = pc::clock_ms(pc::machine());
    polls.samples_per_read = polls.samples_to_read = 1;
    return false;
}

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

int16_t sample(RenderPass& pass, int16_t px, int16_t py) {
    const int16_t state = sample_point(pass.job, px, py);
    pass.job.last = LastSample{true, px, py, state};
    count_samples(pass.polls, 1);
    return state;
}

namespace {

// The next size of a paced batch.
void pace_batch(PointBatch& batch, uint32_t start_ms) {
    if (!batch.paced) return;
    const uint32_t spent_ms = pc::clock_ms(pc::machine()) - start_ms;
    batch.size_limit = spent_ms == 0 ? std::min(batch.size_limit * 2, MAX_BATCH_POINTS) : 1;
}

}  // namespace

void evaluate_batch(const RenderJob& job, PointBatch& batch) {
    const uint32_t start_ms = batch.paced ? pc::clock_ms(pc::machine()) : 0;
    evaluate_relation_batch(*job.code, job.variables, job.horizontal_variable, job.vertical_variable,
                            batch.x.data(), batch.y.data(), batch.count, batch.value.data(),
                            batch.undefined.data());
    for (int i = 0; i < batch.count; ++i)
        batch.state[size_t(i)] = state_of(batch.value[size_t(i)], batch.undefined[size_t(i)] != 0);
    pace_batch(batch, start_ms);
}

void evaluate_row_batch(const RenderJob& job, PointBatch& batch, int16_t first_px, double y) {
    const uint32_t start_ms = batch.paced ? pc::clock_ms(pc::machine()) : 0;
    if (job.rows) {
        evaluate_relation_row(*job.code, *job.rows, job.variables, job.horizontal_variable, job.vertical_variable,
                              first_px - job.coordinates.left_px, y, batch.count, batch.value.data(),
                              batch.undefined.data());
    } else {
        const double* const xs = &job.coordinates.x_of_column[size_t(first_px - job.coordinates.left_px)];
        std::copy(xs, xs + batch.count, batch.x.begin());
        std::fill_n(batch.y.begin(), batch.count, y);
        evaluate_relation_batch(*job.code, job.variables, job.horizontal_variable, job.vertical_variable,
                                batch.x.data(), batch.y.data(), batch.count, batch.value.data(),
                                batch.undefined.data());
    }
    pace_batch(batch, start_ms);
}

}  // namespace render_internal
