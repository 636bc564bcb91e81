// The working `settings` and `relation_code` for one picture, from the
// options: a relation file read as Retrieve reads it, or the typed text over
// the defaults; then the options' overrides, and the compile of the settings
// screen (same parser, same message, same axis variables).
//
//   if (const int status = set_up_relation(options); status != EXIT_RENDERED) return status;
#pragma once

#include "render/render_options.h"

// Fills `settings` (of the calling thread) and compiles `relation_code`.
// Returns EXIT_RENDERED, or the exit status after printing the problem on
// standard error: EXIT_FILE_ERROR for an unreadable or invalid relation file,
// EXIT_COMPILE_ERROR with the settings screen's message, EXIT_USAGE for a
// --var the relation does not use.
int set_up_relation(const RenderOptions& options);

// The default top-level block side for a picture side: side / 40, as velmora
// sets it for its screen, within 1 to 255.
int default_block_px(int side_px);
