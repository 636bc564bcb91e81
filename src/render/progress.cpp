// The progress line on a terminal.

#include "render/progress.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Times the render from start_progress_line on and rewrites one stderr line per callback once
// PROGRESS_DELAY has passed; finish_progress_line overwrites it with LINE_WIDTH blanks.
constexpr int LINE_WIDTH = 60;

}  // namespace

ProgressLine start_progress_line(bool wanted) {
    ProgressLine line;
    line.enabled = wanted && isatty(STDERR_FILENO) == 1;
    line.started = std::chrono::steady_clock::now();
    return line;
}

TileProgress progress_callback(ProgressLine& line) {
    if (!line.enabled) return {};
    // Holds line by reference to set shown, so line must outlive the callback and stay where it
    // is.
    return [&line](int done, int total) {
        if (std::chrono::steady_clock::now() - line.started < PROGRESS_DELAY || total <= 0) return;
        std::fprintf(stderr, "\rvelmora-render: %3d%% (%d of %d tiles)", done * 100 / total, done, total);
        std::fflush(stderr);
        line.shown = true;
    };
}

void finish_progress_line(ProgressLine& line) {
    if (!line.shown) return;
    std::fprintf(stderr, "\r%*s\r", LINE_WIDTH, "");
    std::fflush(stderr);
    line.shown = false;
}
