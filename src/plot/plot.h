// The plotting subsystem: the caption, window mapping, axes and grid of one
// plot (draw_axes), the relation shaded over the whole screen by sign
// (plot_relation), and the interactive view that edits the plotting area with
// a dashed zoom box (zoom_view). The main loop runs them in this order for as
// long as the view changes the area:
//
//   draw_axes();                 // caption, mapping of settings.area, axes
//   plot_relation();             // shades relation_code; a key or click ends it
//   zoom_view(0, 0, w - 1, h - 1, a.x_min, a.y_min, a.x_max, a.y_max);
//
// The three read the global `settings`, `relation_code` and `overlay_graph`
// of settings/relation_settings.h and draw through display/. The renderer
// itself works on a RenderJob (render_job.h) that plot_relation() builds from
// them; renders elsewhere (velmora-render's tiles) build their own.
#pragma once

#include "plot/render_job.h"

#include <cstdint>

// --- relation renderer (renderer.cpp) -------------------------------------------

// The state of one sampled pixel.
inline constexpr int16_t POINT_TRUE = 1;        // the relation is greater than zero
inline constexpr int16_t POINT_FALSE = 0;       // zero or less, or not a number
inline constexpr int16_t POINT_UNDEFINED = -1;  // the evaluator reported an error

// The corner of a block whose state is already known.
inline constexpr int16_t CORNER_NONE = -1;
inline constexpr int16_t CORNER_TOP_LEFT = 0;
inline constexpr int16_t CORNER_TOP_RIGHT = 1;
inline constexpr int16_t CORNER_BOTTOM_LEFT = 2;
inline constexpr int16_t CORNER_BOTTOM_RIGHT = 3;

// Textures, one byte per row from the top, most significant bit leftmost.
inline constexpr uint8_t TRUE_FILL_MASK[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
inline constexpr uint8_t FALSE_FILL_MASK[8] = {0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00};

// Shades the whole screen for the settings, block by block, polling the input
// once per top-level block and, inside a block, whenever 50 ms of sampling
// have passed on the machine's clock since the last poll; a key or click
// ends it. Resolutions of 0 become 1 in settings; afterwards the axis
// variables of settings hold the last point sampled and evaluation_error
// tells whether it was undefined.
// Expects the graphics mode, the window mapping of draw_axes, the foreground
// colour and the compiled relation_code.
void plot_relation();
// The same pass over the job's screen, after no flush of the input; the
// job's axis variables end at the last point sampled (job.last).
void plot_relation(RenderJob& job);
// Renders the inclusive block (left, top)-(right, bottom), clipped to the
// job's screen, whose corner known_corner (a CORNER_ value) has known_state.
// With the job's exact flag the block is proven or split down to pixels
// instead, and the known corner is not needed. Never polls the input.
void render_block(RenderJob& job, int16_t left, int16_t top, int16_t right, int16_t bottom,
                  int16_t known_corner, int16_t known_state);
// Renders the top-level blocks whose top-left pixels lie in the inclusive
// rectangle (left, top)-(right, bottom) as plot_relation does (rows of
// batches, pixel rows at 1 x 1, proofs with the exact flag), never polling;
// left and top start blocks. The picture of each block is render_block's;
// the job's axis variables end at the last point sampled (job.last).
void render_blocks(RenderJob& job, int16_t left, int16_t top, int16_t right, int16_t bottom);
// The state of the view pixel (px, py): stores its window coordinates into
// the job's two axis variables and evaluates the job's code there.
int16_t sample_point(RenderJob& job, int16_t px, int16_t py);

// How many times sample_point has run on this thread since it started (the
// batched passes count their points as samples); benchmarks and tests read
// the difference across a plot. A tally only: nothing drawn depends on it.
extern thread_local uint64_t sample_point_calls;

// --- plotting areas the mapping can show (plot_area.cpp) ---------------------------

struct PlotArea;
// Both bounds finite, and their extent finite and above zero.
bool extent_is_plottable(double min, double max);
// Both axes of the (normalised) area are. The main loop shades only such an
// area: on any other the plot is the caption and the valid axis's ticks.
bool area_is_plottable(const PlotArea& area);
// The area the window mapping is set to: an axis that is not plottable is
// replaced by STAND_IN_MIN..STAND_IN_MAX, which places the other axis's line
// through the middle of the screen. Its values are never read back: the
// view leaves that axis of the area alone.
PlotArea window_area(const PlotArea& area);
inline constexpr double STAND_IN_MIN = -1.0;
inline constexpr double STAND_IN_MAX = 1.0;

// --- axes, grid and tick labels (axes.cpp) ----------------------------------------

// Writes the caption, sets the window mapping of window_area(settings.area)
// (y upward) and, unless overlay_graph is set or the axes are off, draws
// ticks or grid, labels and the axes. An axis whose extent is empty or
// unbounded gets no ticks and no line; the other is drawn as usual, across
// the middle of the screen.
void draw_axes();
// The same with the caption left out (and caption_line left alone) where
// caption is HIDDEN: pictures made for documents.
enum class AxesCaption : uint8_t { SHOWN, HIDDEN };
void draw_axes(AxesCaption caption);
// The tick spacing for an axis extent: 8 to 20 steps of 1, 2 or 5 times a
// power of ten across it. 0 for an extent that is not finite and positive.
double tick_step(double extent);

// --- interactive view (zoom_view.cpp, zoom_box.cpp) ---------------------------------

// Lets the user edit the area with the dashed box inside the view rectangle
// and ends on accept (Enter, Esc, both buttons) or zoom out (Ctrl+Enter, Ctrl
// with both buttons); the new area is left in (x1, y1)-(x2, y2), lower left
// and upper right. An axis that is not plottable on entry is left as it is
// (the box spans the view along it). Leaves the viewport the whole screen
// and writes plain.
void zoom_view(int16_t left, int16_t top, int16_t right, int16_t bottom, double& x1, double& y1,
               double& x2, double& y2);
// Draws the box border (x1, y1)-(x2, y2) in window coordinates in the current
// write mode; every second call moves the dashes on by one phase.
void draw_zoom_box(double x1, double y1, double x2, double y2);

// The box's dash phase (0 to 3) and toggle, kept for the whole run so that
// each pair of calls draws and erases with one style.
struct ZoomBoxDash {
    uint8_t phase = 0;
    bool toggle = true;
};
extern ZoomBoxDash zoom_box_dash;
