// What every core buys velmora-render: 3840 x 2160 and 7680 x 4320 pictures
// of three relations, in the default mode and with the exact flag set, their
// tiles rendered on one thread and on every core, in one run. The time is
// that of the tiles alone (the part that runs in parallel); the caption and
// axes are drawn before, untimed, and nothing is written to a file. Each
// figure is the best of a few runs, since the machine may be shared. The
// worker threads are started first, as velmora-render starts them before it
// loads the relation and the font; the time that takes is shown apart.
//
// Target: every core at least 0.8 x the core count faster than one thread.
// At the default resolution a picture costs few evaluations (tens of
// milliseconds at most), so waking the workers and a busy machine weigh on
// the ratio; the last rows sample every pixel (resolution 1 x 1) to show the
// scaling when evaluation dominates.
#include "display/display.h"
#include "render/relation_setup.h"
#include "render/render_picture.h"
#include "render/tiles.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Relation {
    const char* name;
    const char* text;
};
constexpr std::array<Relation, 3> RELATIONS{{
    {"circle", "x^2 + y^2 < 16"},
    {"sin_cos", "sin(x*y) > cos(x)"},
    {"bessel", "j_0(sqrt(x^2 + y^2)) > y / 10"},
}};
constexpr std::array<PictureSize, 2> SIZES{{{3840, 2160}, {7680, 4320}}};
constexpr int RUNS = 3;

struct Case {
    PictureSize size;
    const Relation* relation;
    bool exact;
    int block_px;  // 0: the default resolution
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const PictureSize& size : SIZES)
        for (const Relation& relation : RELATIONS)
            for (const bool exact : {false, true}) all.push_back({size, &relation, exact, 0});
    for (const Relation& relation : RELATIONS) all.push_back({SIZES[0], &relation, false, 1});
    return all;
}
constexpr double TARGET_SHARE = 0.8;

std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The best time of RUNS renders on `threads` threads, each on a fresh picture.
double best_tiles_ms(const RenderOptions& options, int threads) {
    double best = 1e300;
    for (int run = 0; run < RUNS; ++run) {
        if (!start_picture(options)) return -1.0;
        const auto start = std::chrono::steady_clock::now();
        render_tiles(threads, {});
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

}  // namespace

int main() {
    const int cores = every_core();
    std::printf("velmora-render tiles: 1 thread against %d (every core); best of %d; load average %s\n", cores, RUNS,
                load_average().c_str());
    const auto workers_start = std::chrono::steady_clock::now();
    start_tile_workers(cores - 1);  // the calling thread is the last one
    const std::chrono::duration<double, std::milli> workers_ms = std::chrono::steady_clock::now() - workers_start;
    std::printf("starting %d worker threads (once a process): %.2f ms\n", cores - 1, workers_ms.count());
    std::printf("%-10s %-8s %-8s %12s %12s %8s %8s\n", "size", "relation", "mode", "1 thread ms", "all ms", "speedup",
                "target");
    bool all_met = true;
    for (const Case& c : cases()) {
        RenderOptions options;
        options.text = c.relation->text;
        options.text_given = true;
        options.size = c.size;
        options.exact = c.exact;
        if (c.block_px > 0) options.resolution = BlockSize{c.block_px, c.block_px};
        options.quiet = true;
        if (set_up_relation(options) != EXIT_RENDERED) return 1;
        const double one_ms = best_tiles_ms(options, 1);
        const double all_ms = best_tiles_ms(options, cores);
        if (one_ms < 0 || all_ms < 0) return 1;
        const double speedup = one_ms / all_ms;
        const bool met = speedup >= TARGET_SHARE * cores;
        all_met = all_met && met;
        const std::string size_text = std::to_string(c.size.width_px) + "x" + std::to_string(c.size.height_px);
        const char* mode = c.block_px > 0 ? "1x1" : c.exact ? "exact" : "default";
        std::printf("%-10s %-8s %-8s %12.1f %12.1f %7.2fx %7.2fx%s\n", size_text.c_str(), c.relation->name, mode,
                    one_ms, all_ms, speedup, TARGET_SHARE * cores, met ? "" : "  below target");
    }
    // How the time falls with the thread count for one case whose cost is
    // evaluation: on a shared machine the last steps show how many cores
    // were really free.
    RenderOptions heavy;
    heavy.text = RELATIONS[2].text;
    heavy.text_given = true;
    heavy.size = SIZES[0];
    heavy.resolution = BlockSize{1, 1};
    heavy.quiet = true;
    if (set_up_relation(heavy) != EXIT_RENDERED) return 1;
    std::printf("%s at %dx%d, every pixel sampled:", RELATIONS[2].name, heavy.size.width_px, heavy.size.height_px);
    double one_ms = 0.0;
    for (int threads = 1;; threads = std::min(threads * 2, cores)) {
        const double ms = best_tiles_ms(heavy, threads);
        if (threads == 1) one_ms = ms;
        std::printf("  %d: %.0f ms (%.2fx)", threads, ms, one_ms / ms);
        if (threads == cores) break;
    }
    std::printf("\n");
    std::printf("load average after: %s\n", load_average().c_str());
    std::printf(all_met ? "every render met the target\n" : "some renders fell below the target\n");
    return 0;
}
