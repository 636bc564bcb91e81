// velmora-render against what a Python user writes in ten lines (numpy to
// sample every pixel, Pillow to write the one-bit PNG), whole processes
// timed in the same run: 4K and 8K pictures of three relations sampled at
// every pixel (--resolution 1x1), without axes and caption so that both
// draw the same picture, which is checked pixel for pixel. Each figure is
// the best of a few runs, since the machine may be shared. Skipped, saying
// so, where python3 has no numpy or Pillow; the Bessel rows need scipy.
//
// Target: on one thread at or below numpy + Pillow on each row; on every
// core at least 0.8 x the core count of the one-thread speed.
#include "render/render_picture.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Relation {
    const char* name;
    const char* text;    // velmora's notation
    const char* numpy;   // the same in numpy
    bool needs_scipy;
};
constexpr std::array<Relation, 3> RELATIONS{{
    {"circle", "x^2 + y^2 < 16", "x**2 + y**2 < 16", false},
    {"sin_cos", "sin(x*y) > cos(x)", "np.sin(x*y) > np.cos(x)", false},
    {"bessel", "j_0(sqrt(x^2 + y^2)) > sin(x)*cos(y)/4",
     "special.j0(np.sqrt(x**2 + y**2)) > np.sin(x)*np.cos(y)/4", true},
}};
struct Size {
    const char* name;
    int width_px, height_px;
};
constexpr std::array<Size, 2> SIZES{{{"4K", 3840, 2160}, {"8K", 7680, 4320}}};
constexpr int RUNS = 5;
constexpr double TARGET_SHARE = 0.8;

// Runs args to the end with its output in out_path (or /dev/null); the exit status or -1.
int run(const std::vector<std::string>& args, const std::string& out_path = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int raw = 0;
        if (waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) status = WEXITSTATUS(raw);
    }
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

// The best wall time of RUNS runs in seconds, or -1 when a run failed.
double best_seconds(const std::vector<std::string>& args) {
    double best = 1e300;
    for (int i = 0; i < RUNS; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (run(args) != 0) return -1.0;
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

std::string first_line(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return {};
    char line[64] = {};
    if (std::fgets(line, sizeof line, f) == nullptr) line[0] = '\0';
    std::fclose(f);
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

int main() {
    const std::string python = VELMORA_BENCH_PYTHON3, script = NUMPY_RENDER_SCRIPT, render = VELMORA_RENDER_PATH;
    if (python.empty() || run({python, "-c", "import numpy, PIL"}) != 0) {
        std::printf("velmora-render against numpy + Pillow: skipped, python3 with numpy and Pillow is not installed\n");
        return 0;
    }
    const bool scipy = run({python, "-c", "import scipy.special"}) == 0;
    const int cores = every_core();
    const std::string dir = "/tmp/velmora-numpy-bench-" + std::to_string(getpid());
    const std::string ours = dir + "-ours.png", theirs = dir + "-numpy.png", count = dir + "-count.txt";
    std::printf("velmora-render against numpy + Pillow (whole processes, --resolution 1x1 --no-axes --no-caption, "
                "best of %d, seconds)\n",
                RUNS);
    const std::string all_cores = "ours " + std::to_string(cores) + " thr";
    std::printf("%-14s %12s %11s %11s %12s %8s %8s %10s\n", "picture", "numpy 1 thr", "ours 1 thr", all_cores.c_str(),
                "ours1/numpy", "speedup", "target", "differing");
    bool all_met = true;
    for (const Size& size : SIZES) {
        for (const Relation& relation : RELATIONS) {
            const std::string picture = std::string(size.name) + " " + relation.name;
            if (relation.needs_scipy && !scipy) {
                std::printf("%-14s skipped: numpy has no Bessel function and scipy is not installed\n", picture.c_str());
                continue;
            }
            const std::string w = std::to_string(size.width_px), h = std::to_string(size.height_px);
            const double numpy_s = best_seconds({python, script, "render", theirs, w, h, relation.numpy});
            std::vector<std::string> args{render, relation.text, "--size", w + "x" + h, "--resolution", "1x1",
                                          "--no-axes", "--no-caption", "--quiet", "-o", ours, "--threads"};
            args.push_back("1");
            const double one_s = best_seconds(args);
            args.back() = std::to_string(cores);
            const double all_s = best_seconds(args);
            if (numpy_s < 0 || one_s < 0 || all_s < 0) {
                std::printf("%-14s a run failed\n", picture.c_str());
                return 1;
            }
            run({python, script, "compare", ours, theirs}, count);
            const double speedup = one_s / all_s;
            const bool met = one_s <= numpy_s && speedup >= TARGET_SHARE * cores;
            all_met = all_met && met;
            std::printf("%-14s %12.3f %11.3f %11.3f %11.2fx %7.2fx %7.2fx %10s%s\n", picture.c_str(), numpy_s, one_s,
                        all_s, one_s / numpy_s, speedup, TARGET_SHARE * cores, first_line(count).c_str(),
                        met ? "" : "  below target");
        }
    }
    for (const std::string& path : {ours, theirs, count}) std::remove(path.c_str());
    std::printf(all_met ? "every picture met the target\n" : "some pictures fell below the target\n");
    return 0;
}
