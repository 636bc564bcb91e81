// The program's course: options, relation, surface and font, axes, tiles, file.

#include "render/render_picture.h"

#include "display/display.h"
#include "plot/plot.h"
#include "render/picture_files.h"
#include "render/progress.h"
#include "render/relation_setup.h"
#include "render/tiles.h"
#include "programs/common/label_font.h"
#include "programs/common/own_path.h"
#include "settings/relation_settings.h"

#include <climits>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include <sched.h>
#include <unistd.h>

namespace {

constexpr const char* LABEL_FONT_OPTIONS = "t'helv'h12";

// The label font lies where velmora's does; a benchmark linking the
// renderer finds it beside its own file.
bool load_label_font() {
    static bool loaded = false;
    if (loaded) return true;
    const std::vector<std::string> places = label_font_places(own_program_path(nullptr));
    const std::string font_file = first_regular_file(places);
    if (font_file.empty()) {
        std::fprintf(stderr, "velmora-render: cannot find the label font %s (looked at %s)\n", LABEL_FONT_FILE,
                     joined_paths(places).c_str());
        return false;
    }
    if (register_fonts(font_file.c_str()) < 0 || set_font(LABEL_FONT_OPTIONS) < 0) {
        std::fprintf(stderr, "velmora-render: %s: cannot load the label font 'helvetica 12'\n", font_file.c_str());
        return false;
    }
    loaded = true;
    return true;
}

}  // namespace

// The processors this process may run on (taskset, a container's cpuset),
// not every processor of the machine.
int every_core() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? int(cores) : 1;
}

bool start_picture(const RenderOptions& options) {
    if (set_memory_surface(int16_t(options.size.width_px), int16_t(options.size.height_px)) == 0) return false;
    if (!load_label_font()) return false;
    overlay_graph = 0;
    draw_axes();
    return true;
}

bool draw_picture(const RenderOptions& options, int threads) {
    if (!start_picture(options)) return false;
    // As in velmora, an area without a finite extent gets its caption and the
    // valid axis only: it has no mapping to shade by.
    if (!area_is_plottable(settings.area)) return true;
    ProgressLine line = start_progress_line(!options.quiet);
    render_tiles(threads > 0 ? threads : every_core(), progress_callback(line));
    finish_progress_line(line);
    return true;
}

int render_main(int argc, char** argv) {
    RenderOptions options;
    if (const int status = read_render_options(argc, argv, options); status >= 0) return status;
    const int threads = options.threads > 0 ? options.threads : every_core();
    start_tile_workers(threads - 1);  // the calling thread is one of them
    if (const int status = set_up_relation(options); status != EXIT_RENDERED) return status;
    if (!draw_picture(options, threads)) return EXIT_FILE_ERROR;
    if (!write_picture(options.output, options.format)) {
        std::fprintf(stderr, "velmora-render: %s: cannot be written\n", options.output.c_str());
        return EXIT_FILE_ERROR;
    }
    return EXIT_RENDERED;
}
