// What writing the picture costs beside drawing it: 7680 x 4320 pictures of
// three relations, in the default mode and sampling every pixel, drawn on
// every core, then written as PNG (compressed on every core) and as PCX (on
// one thread). Each figure is the best of a few runs, since the machine may
// be shared; the load average is shown.
//
// Target: writing does not dominate: a few milliseconds, near the parallel
// render in the default mode and far below it at 1 x 1.
#include "render/picture_files.h"
#include "render/relation_setup.h"
#include "render/render_picture.h"
#include "render/tiles.h"

#include <algorithm>
#include <fstream>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

struct Relation {
    const char* name;
    const char* text;
};
constexpr std::array<Relation, 3> RELATIONS{{
    {"circle", "x^2 + y^2 < 16"},
    {"sin_cos", "sin(x*y) > cos(x)"},
    {"bessel", "j_0(sqrt(x^2 + y^2)) > sin(x)*cos(y)/4"},
}};
constexpr PictureSize SIZE{7680, 4320};
constexpr int RUNS = 3;

template <typename Work>
double best_ms(Work work) {
    double best = 1e300;
    for (int run = 0; run < RUNS; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (!work()) return -1.0;
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

}  // namespace

int main() {
    const int cores = every_core();
    const std::string dir = "/tmp/velmora-write-bench-" + std::to_string(getpid());
    const std::string png = dir + ".png", pcx = dir + ".pcx";
    std::printf("velmora-render writes at %dx%d: render and PNG on %d threads, PCX on one; best of %d; load average %s\n",
                SIZE.width_px, SIZE.height_px, cores, RUNS, load_average().c_str());
    std::printf("%-8s %-8s %10s %10s %12s %10s %10s %10s\n", "relation", "mode", "render ms", "png ms",
                "png 1 thr ms", "png KB", "pcx ms", "pcx KB");
    start_tile_workers(cores - 1);
    for (const Relation& relation : RELATIONS) {
        for (const int block_px : {0, 1}) {
            RenderOptions options;
            options.text = relation.text;
            options.text_given = true;
            options.size = SIZE;
            options.quiet = true;
            if (block_px > 0) options.resolution = BlockSize{block_px, block_px};
            if (set_up_relation(options) != EXIT_RENDERED) return 1;
            const double render_ms = best_ms([&] { return draw_picture(options, cores); });
            const OneBitPicture picture = surface_picture();
            options.format = PictureFormat::PNG;
            const double png_ms = best_ms([&] { return write_picture(picture, options, cores, png); });
            const double png_one_ms = best_ms([&] { return write_picture(picture, options, 1, png); });
            options.format = PictureFormat::PCX;
            const double pcx_ms = best_ms([&] { return write_picture(picture, options, 1, pcx); });
            const auto kb = [](const std::string& path) {
                std::FILE* f = std::fopen(path.c_str(), "rb");
                if (f == nullptr) return 0L;
                std::fseek(f, 0, SEEK_END);
                const long size = std::ftell(f);
                std::fclose(f);
                return size / 1024;
            };
            std::printf("%-8s %-8s %10.1f %10.1f %12.1f %10ld %10.1f %10ld\n", relation.name,
                        block_px > 0 ? "1x1" : "default", render_ms, png_ms, png_one_ms, kb(png), pcx_ms, kb(pcx));
        }
    }
    std::remove(png.c_str());
    std::remove(pcx.c_str());
    return 0;
}
