// What one render works on, handed in whole: the compiled relation, its own
// copy of the variables (sampling writes the two axis variables), the axis
// roles, the flags, the block size, the screen it covers and the window
// coordinates of the screen's columns and rows. The renderer reads and
// writes nothing else but the screen; so renders on several threads, each
// with a job of its own, share nothing they write.
//
//   RenderJob job = render_job_of(settings, relation_code);   // after draw_axes
//   render_block(job, 0, 0, 15, 11, CORNER_NONE, POINT_FALSE);
//   double x = job.variables[job.horizontal_variable].value;  // the last x sampled
//
// The screen is the calling thread's display (its bound machine and the
// display settings set by draw_axes): fills go through the display services.
#pragma once

#include "expr/relation_code.h"
#include "expr/row_split.h"
#include "expr/variables.h"
#include "plot/curves.h"
#include "plot/pixel_coordinates.h"

#include <cstdint>
#include <memory>

struct RelationSettings;

// The pixel sampled last and its state: after a plot the axis variables
// hold its window point.
struct LastSample {
    bool taken = false;
    int16_t px = 0;
    int16_t py = 0;
    int16_t state = 0;
};

struct RenderJob {
    const RelationCode* code = nullptr;  // prepared by the compile, only read
    Variable variables[MAX_VARIABLES] = {};
    uint8_t horizontal_variable = 0;
    uint8_t vertical_variable = 0;
    bool exact = false;                  // FLAG_EXACT: blocks filled only when proven
    std::shared_ptr<const CurvesPlan> curves;  // FLAG_CURVES with an = to draw, else null
    int16_t block_width_px = 1;          // the resolutions, 0 taken as 1
    int16_t block_height_px = 1;
    int16_t width_px = 0;                // the screen, clipped to
    int16_t height_px = 0;
    PixelCoordinates coordinates{};      // every column and row of the screen
    // At 1 x 1: the code split for the screen's rows, built for the
    // variables' values here (only read, so copies of the job share it).
    std::shared_ptr<const RowSplit> rows{};
    LastSample last{};                   // written by the render
};

// The job for the relation of `relation` compiled into `code`, over the
// calling thread's screen and window mapping (set by draw_axes). `code` must
// outlive the job.
RenderJob render_job_of(const RelationSettings& relation, const RelationCode& code);
