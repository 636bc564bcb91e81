// The relation renderer's entry points: a job built from a settings record,
// a whole plot of a job with its polls, one block, one sample. Nothing here
// or in the renderers below reads or writes a global of the program: the
// job holds it all (plot_of_settings.cpp hands over velmora's own).
// The screen is cut into blocks of the job's resolutions and each row of
// top-level blocks goes to one of three renderers: blocks split into
// quarters (block_renderer.cpp), at 1 x 1 rows of pixels
// (pixel_row_renderer.cpp), with FLAG_EXACT proven blocks
// (exact_renderer.cpp); with FLAG_CURVES a pixel is decided by its square
// too (curves_renderer.cpp).
#include "plot/plot.h"

#include "display/display.h"
#include "expr/expr.h"
#include "plot/render_pass.h"
#include "settings/relation_settings.h"

#include <algorithm>

thread_local uint64_t sample_point_calls = 0;

using namespace render_internal;

RenderJob render_job_of(const RelationSettings& relation, const RelationCode& code) {
    VideoConfig config;
    get_video_config(&config);
    RenderJob job;
    job.code = &code;
    std::copy(relation.variables, relation.variables + MAX_VARIABLES, job.variables);
    job.horizontal_variable = relation.horizontal_variable;
    job.vertical_variable = relation.vertical_variable;
    job.exact = (relation.flags & FLAG_EXACT) != 0;
    job.block_width_px = std::max<int16_t>(relation.horizontal_resolution, 1);
    job.block_height_px = std::max<int16_t>(relation.vertical_resolution, 1);
    job.width_px = config.pixels_across;
    job.height_px = config.pixels_down;
    job.coordinates = pixel_coordinates(job.width_px, job.height_px);
    if ((relation.flags & FLAG_CURVES) != 0) job.curves = curves_plan_of(code, job.coordinates);
    // Curves decide their pixels from the sample points of whole batches.
    if (!job.exact && !job.curves && job.block_width_px == 1 && job.block_height_px == 1) {
        job.rows = std::make_shared<const RowSplit>(split_for_rows(code, job.variables, job.horizontal_variable,
                                                                   job.vertical_variable,
                                                                   job.coordinates.x_of_column.data(), job.width_px));
    }
    return job;
}

int16_t sample_point(RenderJob& job, int16_t px, int16_t py) {
    ++sample_point_calls;
    const PixelCoordinates& at = job.coordinates;
    job.variables[job.horizontal_variable].value = at.x_of_column[size_t(px - at.left_px)];
    job.variables[job.vertical_variable].value = at.y_of_row[size_t(py - at.top_px)];
    const PointValue result = evaluate_point(*job.code, job.variables);
    const int16_t state = state_of(result.value, result.undefined);
    return job.curves ? curves_point_state(job, px, py, state) : state;
}

namespace {

// The axis variables as point-by-point sampling leaves them: at the last
// pixel sampled. Batches evaluate without writing them.
void leave_last_sample(RenderJob& job) {
    if (!job.last.taken) return;
    const PixelCoordinates& at = job.coordinates;
    job.variables[job.horizontal_variable].value = at.x_of_column[size_t(job.last.px - at.left_px)];
    job.variables[job.vertical_variable].value = at.y_of_row[size_t(job.last.py - at.top_px)];
}

}  // namespace

void render_block(RenderJob& job, int16_t left, int16_t top, int16_t right, int16_t bottom,
                  int16_t known_corner, int16_t known_state) {
    RenderPass pass{job};
    const Block b{left, top, right, bottom};
    // Proofs need no known corner; they need the block's coordinates only.
    if (job.exact) {
        render_block_exactly(pass, b);
        leave_last_sample(job);
    } else {
        render_split(pass, b, known_corner, known_state);
    }
}

namespace {

// The rows of top-level blocks from row top to bottom over the span's
// columns, each to the renderer of the job's mode, until the pass stops.
void render_rows(RenderPass& pass, int16_t top, int16_t bottom, ColumnSpan columns) {
    const RenderJob& job = pass.job;
    PointBatch batch;
    if (!pass.polls.active) {
        // Nothing waits on a poll: batches as large as they come.
        batch.size_limit = MAX_BATCH_POINTS;
        batch.paced = false;
    }
    if (job.exact) {
        render_exact_rows(pass, batch, top, bottom, columns);
    } else if (job.curves && (job.block_width_px != 1 || job.block_height_px != 1)) {
        for (int16_t row = top; row <= bottom && row < job.height_px && !pass.polls.stopped;
             row = static_cast<int16_t>(row + job.block_height_px))
            render_sampled_block_row(pass, row, columns);
    } else if (job.block_width_px != 1 || job.block_height_px != 1) {
        render_block_rows(pass, batch, top, bottom, columns);
    } else {
        const int16_t end_row = std::min<int16_t>(static_cast<int16_t>(bottom + 1), job.height_px);
        for (int16_t row = top; row < end_row && !pass.polls.stopped; ++row) render_pixel_row(pass, batch, row, columns);
    }
}

}  // namespace

void render_blocks(RenderJob& job, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    RenderPass pass{job};
    render_rows(pass, top, bottom, ColumnSpan{left, static_cast<int16_t>(right + 1)});
    leave_last_sample(job);
}

void plot_relation(RenderJob& job) {
    RenderPass pass{job};
    pass.polls.active = true;
    render_rows(pass, 0, static_cast<int16_t>(job.height_px - 1), ColumnSpan{0, job.width_px});
    leave_last_sample(job);
}
