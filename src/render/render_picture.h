// velmora-render from options to file, for the program's main and for the
// benchmarks that time it in-process.
//
//   return render_main(argc, argv);
#pragma once

#include "render/render_options.h"

// The whole program: options, relation, picture or frames, files. Returns
// the exit status.
int render_main(int argc, char** argv);

// Enters a memory surface of the options' size, loads the label font and
// draws the caption (unless the options leave it out) and axes of
// `settings` (draw_axes). False when the label font cannot be loaded (a
// message is printed).
bool start_picture(const RenderOptions& options);

// Draws the picture for `settings` and the compiled `relation_code` on a
// memory surface of the options' size: caption and axes by draw_axes, the
// relation in tiles on `threads` threads (0: every core). False when the
// label font cannot be loaded (a message is printed).
bool draw_picture(const RenderOptions& options, int threads);

// Every core the machine offers, at least 1.
int every_core();

// The value of the swept variable in frame `frame` of `sweep`: FROM in the
// first, TO in the last, evenly between.
double sweep_value(const VariableSweep& sweep, int frame);
