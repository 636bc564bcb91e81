// The program's course: options, relation, surface and font, axes, tiles,
// file; for a sweep, one picture a frame, each frame's PNG written on a
// thread of its own while the next frame is drawn.

#include "render/render_picture.h"

#include "display/display.h"
#include "files/label_font.h"
#include "pc/own_path.h"
#include "plot/plot.h"
#include "render/frame_names.h"
#include "render/picture_files.h"
#include "render/progress.h"
#include "render/relation_setup.h"
#include "render/tiles.h"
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

const char* shown_name(const std::string& path) {
    return path == STANDARD_OUTPUT_NAME ? "standard output" : path.c_str();
}

int write_failed(const std::string& path) {
    std::fprintf(stderr, "velmora-render: %s: cannot be written\n", shown_name(path));
    return EXIT_FILE_ERROR;
}

// A picture is no text to show: on a terminal it would only garble it.
bool refuse_terminal_output(const RenderOptions& options) {
    if (!writes_standard_output(options) || isatty(STDOUT_FILENO) == 0) return false;
    std::fprintf(stderr, "velmora-render: -o -: standard output is a terminal; redirect it to a file or a pipe\n%s\n",
                 RENDER_USAGE_LINE);
    return true;
}

// The frames of a sweep. A PNG frame is copied and written on a thread while
// the next frame is drawn on every core; one write runs at a time, so frames
// reach standard output in order. PCX frames are written from the surface.
int render_frames(const RenderOptions& options, int threads) {
    const VariableSweep& sweep = *options.sweep;
    FramePattern pattern;
    const bool to_stream = writes_standard_output(options);
    if (!to_stream) read_frame_pattern(options.output, &pattern);
    std::thread writer;
    bool writer_ok = true;
    std::string writer_path;
    PictureCopy pending;
    const auto finish_writer = [&] {
        if (writer.joinable()) writer.join();
        return writer_ok;
    };
    for (int frame = 0; frame < sweep.count; ++frame) {
        set_relation_variable(sweep.name, sweep_value(sweep, frame));
        if (!draw_picture(options, threads)) {
            finish_writer();
            return EXIT_FILE_ERROR;
        }
        const std::string path = to_stream ? std::string(STANDARD_OUTPUT_NAME) : frame_name(pattern, frame);
        if (options.format == PictureFormat::PCX) {
            if (!write_picture(surface_picture(), options, threads, path)) return write_failed(path);
            continue;
        }
        PictureCopy copy = copy_picture(surface_picture());
        if (!finish_writer()) return write_failed(writer_path);
        pending = std::move(copy);
        writer_path = path;
        writer = std::thread([&options, &pending, &writer_ok, threads, path] {
            writer_ok = write_picture(pending.picture, options, threads, path);
        });
    }
    if (!finish_writer()) return write_failed(writer_path);
    return EXIT_RENDERED;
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

double sweep_value(const VariableSweep& sweep, int frame) {
    if (frame <= 0 || sweep.count < 2) return sweep.from;
    if (frame >= sweep.count - 1) return sweep.to;
    return sweep.from + (sweep.to - sweep.from) * frame / (sweep.count - 1);
}

bool start_picture(const RenderOptions& options) {
    if (set_memory_surface(int16_t(options.size.width_px), int16_t(options.size.height_px)) == 0) return false;
    if (!load_label_font()) return false;
    overlay_graph = 0;
    draw_axes(options.caption ? AxesCaption::SHOWN : AxesCaption::HIDDEN);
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
    if (refuse_terminal_output(options)) return EXIT_USAGE;
    const int threads = options.threads > 0 ? options.threads : every_core();
    start_tile_workers(threads - 1);  // the calling thread is one of them
    if (const int status = set_up_relation(options); status != EXIT_RENDERED) return status;
    if (options.sweep) return render_frames(options, threads);
    if (!draw_picture(options, threads)) return EXIT_FILE_ERROR;
    if (!write_picture(surface_picture(), options, threads, options.output)) return write_failed(options.output);
    return EXIT_RENDERED;
}
