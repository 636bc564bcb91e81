// Figures of the window front end on a private X display, for the notes,
// not a test (it takes about half a minute): time from start to the first
// frame, processor use while the settings screen waits for a key, and how
// long a typed character takes to appear.
//
//   window_bench [PATH-TO-VELMORA]      (best with a release build)
#include "screen_check.h"
#include "x_session.h"

#include "pc/video.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool has_light(const Capture& c) {
    return std::any_of(c.pixels.begin(), c.pixels.end(), [](uint32_t p) { return p != 0; });
}

// Does the function field's cell (row 5, column 6 + i) show the character?
bool shows_char(const XSession& x, unsigned long w, int index, char ch) {
    Capture c;
    if (!capture_window(x, w, &c)) return false;
    const Rect r = expected_picture(c.w_px, c.h_px, 640, 400);
    const CellLook look = cell_look(c, r, 5, 6 + index, ch);
    return look != CellLook::OTHER;
}

}  // namespace

int main(int argc, char** argv) {
    // Absolute: the program runs in a directory of its own.
    char resolved[4096];
    const char* given = argc > 1 ? argv[1] : VELMORA_BIN_DIR "/velmora";
    const std::string program = realpath(given, resolved) ? resolved : given;
    arm_watchdog(300);
    XSession x;
    if (!start_x_session(x, 1280, 1024)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    char pattern[] = "/tmp/window-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);

    // Start to first frame: from the spawn to the first capture with light in it.
    const double t0 = monotonic_ms();
    Child v = start_child(x, {program}, dir);
    unsigned long w = 0;
    wait_for(
        [&] {
            if (w == 0) w = find_window(x, "velmora", 1);
            Capture c;
            return w != 0 && capture_window(x, w, &c) && has_light(c);
        },
        30000);
    const double first_frame_ms = monotonic_ms() - t0;
    std::printf("start to first frame: %.0f ms\n", first_frame_ms);

    // Idle: the settings screen waits in the function's editor.
    run_xdotool(x, {"mousemove", "--window", std::to_string(w), "320", "240"});
    sleep_ms(1000);
    const double cpu0 = process_cpu_ms(v.pid), wall0 = monotonic_ms();
    sleep_ms(10000);
    const double cpu1 = process_cpu_ms(v.pid), wall1 = monotonic_ms();
    std::printf("idle processor use over %.1f s: %.2f %% of one core\n", (wall1 - wall0) / 1000,
                100.0 * (cpu1 - cpu0) / (wall1 - wall0));

    // Typing latency: one key at a time, polling captures until it shows.
    std::vector<double> latencies;
    const std::string text = "abcdefghijklmnopqrstuvwxyzabcd";
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string key(1, text[i]);
        run_xdotool(x, {"key", key});
        const double typed = monotonic_ms();
        if (!wait_for([&] { return shows_char(x, w, int(i), text[i]); }, 5000)) break;
        latencies.push_back(monotonic_ms() - typed);
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        const auto at = [&](double q) { return latencies[size_t(q * double(latencies.size() - 1))]; };
        std::printf("typed character to screen (%zu keys, from xdotool's exit to a capture "
                    "showing it, 20 ms polls): min %.0f, median %.0f, 90%% %.0f, max %.0f ms\n",
                    latencies.size(), latencies.front(), at(0.5), at(0.9), latencies.back());
    }
    end_child(v);
    stop_x_session(x);
    return 0;
}
