// What writing the picture costs beside drawing it: 7680 x 4320 pictures of
// three relations, in the default mode and sampling every pixel, drawn on
// every core, then written as PNG and as PCX on one thread. Each figure is
// the best of a few runs, since the machine may be shared.
//
// Target: a write takes less time than the parallel render of the same
// picture in the default mode does not dominate it (write below render).
#include "render/picture_files.h"
#include "render/relation_setup.h"
#include "render/render_picture.h"
#include "render/tiles.h"

#include <algorithm>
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

}  // namespace

int main() {
    const int cores = every_core();
    const std::string dir = "/tmp/velmora-write-bench-" + std::to_string(getpid());
    const std::string png = dir + ".png", pcx = dir + ".pcx";
    std::printf("velmora-render writes at %dx%d: render on %d threads, write on one; best of %d\n", SIZE.width_px,
                SIZE.height_px, cores, RUNS);
    std::printf("%-8s %-8s %10s %10s %10s %10s %10s\n", "relation", "mode", "render ms", "png ms", "png KB",
                "pcx ms", "pcx KB");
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
            const double png_ms = best_ms([&] { return write_picture(picture, options, png); });
            options.format = PictureFormat::PCX;
            const double pcx_ms = best_ms([&] { return write_picture(picture, options, pcx); });
            const auto kb = [](const std::string& path) {
                std::FILE* f = std::fopen(path.c_str(), "rb");
                if (f == nullptr) return 0L;
                std::fseek(f, 0, SEEK_END);
                const long size = std::ftell(f);
                std::fclose(f);
                return size / 1024;
            };
            std::printf("%-8s %-8s %10.1f %10.1f %10ld %10.1f %10ld\n", relation.name, block_px > 0 ? "1x1" : "default",
                        render_ms, png_ms, kb(png), pcx_ms, kb(pcx));
        }
    }
    std::remove(png.c_str());
    std::remove(pcx.c_str());
    return 0;
}
