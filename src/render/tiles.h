// The picture drawn on the memory surface: the caption and axes once, then
// the relation in tiles on several threads, through the same draw_axes and
// row renderers velmora plots with (render_blocks).
//
// A tile is a rectangle of whole top-level blocks whose left edge falls on a
// byte (a multiple of 8 pixels), so tiles share no byte of the picture. Each
// thread binds a machine of its own whose memory surface (of the picture's
// size) holds just the tile it is drawing, takes up the picture's display
// settings (the same colour and viewport) and a copy of the renderer's job
// (the axis variables it samples with), copies the tile's bytes in, renders
// the tile's blocks and copies them back. Blocks cover disjoint pixels and sampling
// depends only on the pixel, so the picture is the same on any number of
// threads, and the same as one plot_relation over the whole surface.
//
//   set_memory_surface(w, h);  ... draw_axes();
//   render_tiles(8, nullptr);
#pragma once

#include "plot/render_job.h"

#include <functional>

struct TileGrid {
    int block_width_px = 1;
    int block_height_px = 1;
    int tile_width_px = 1;   // whole blocks, a multiple of 8 pixels
    int tile_height_px = 1;  // whole blocks
    int columns = 0;
    int rows = 0;
    int count() const { return columns * rows; }
};

// The tiles of a picture of width_px x height_px in blocks of the settings'
// resolutions (0 taken as 1), each about TILE_TARGET_PX a side.
inline constexpr int TILE_TARGET_PX = 128;
TileGrid plan_tiles(int width_px, int height_px, int block_width_px, int block_height_px);

// Called on the calling thread now and then while tiles are rendered, with
// the tiles done and the total.
using TileProgress = std::function<void(int done, int total)>;

// Starts tile workers until `threads` of them run (a render uses them beside
// the calling thread); they wait for renders until the process ends.
// render_tiles starts what it needs; the program starts them first, so that
// they come up while the relation, the font and the axes are set up.
void start_tile_workers(int threads);

// Renders the job over the current memory surface on `threads` threads, each
// with a copy of it. Expects draw_axes to have run on the calling thread
// (the caption, axes and window mapping are on the surface) and the job to
// have been built there after it (render_job_of).
void render_tiles(const RenderJob& job, int threads, const TileProgress& progress);
// The job of the calling thread's `settings` and `relation_code`, rendered
// so. Raises resolutions of 0 to 1 in `settings`, as plot_relation does.
void render_tiles(int threads, const TileProgress& progress);
