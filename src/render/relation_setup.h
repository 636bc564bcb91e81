// The working `settings` and `relation_code` for one picture, from the
// options: a relation file read as Retrieve reads it, or the typed text over
// the defaults; then the options' overrides, and the compile of the settings
// screen (same parser, same message, same axis variables).
//
//   if (const int status = set_up_relation(options); status != EXIT_RENDERED) return status;
//   set_relation_variable("t", 0.5);  // one frame of a sweep
#pragma once

#include "render/render_options.h"

#include <string>

// Fills `settings` (of the calling thread) and compiles `relation_code`.
// Returns EXIT_RENDERED, or the exit status after printing the problem on
// standard error: EXIT_FILE_ERROR for an unreadable or invalid relation file
// or one whose relation does not compile (the file named, then the settings
// screen's message), EXIT_COMPILE_ERROR with the settings screen's message
// for a TEXT, EXIT_USAGE for a --var or --axes-vars the relation does not
// allow (a name it does not use; a --var on an axis).
int set_up_relation(const RenderOptions& options);

// Sets the value of the relation's variable `name` in `settings`; false when
// the relation has none of that name.
bool set_relation_variable(const std::string& name, double value);

// The default top-level block side for a picture side: side / 40, as velmora
// sets it for its screen, within 1 to 255.
int default_block_px(int side_px);

// Widens the area along one axis, about its middle, so that one unit takes
// as many pixels across as up on a picture of `size` (pixel 0 to the last on
// each axis spans the area); left alone when a side is one pixel or the
// area cannot be shown.
void make_aspect_equal(PlotArea& area, PictureSize size);
