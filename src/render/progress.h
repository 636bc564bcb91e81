// The progress line: on standard error, only when it is a terminal and the
// render has taken longer than a moment, rewritten in place and wiped at the
// end, so that a pipe or a log never sees it.
//
//   ProgressLine line = start_progress_line(!options.quiet);
//   render_tiles(threads, progress_callback(line));
//   finish_progress_line(line);
#pragma once

#include "render/tiles.h"

#include <chrono>

struct ProgressLine {
    bool enabled = false;   // asked for and standard error is a terminal
    bool shown = false;     // something was written
    std::chrono::steady_clock::time_point started{};
};

// Nothing is shown before this much time has passed.
inline constexpr auto PROGRESS_DELAY = std::chrono::milliseconds(500);

ProgressLine start_progress_line(bool wanted);
// The callback for render_tiles, or an empty one when the line is disabled.
TileProgress progress_callback(ProgressLine& line);
// Wipes the line if it was shown.
void finish_progress_line(ProgressLine& line);
