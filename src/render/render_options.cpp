// velmora-render's options through CLI11. Values with a shape of their own
// (WxH, four bounds) are checked by validators, so that every mistake comes
// back the same way: the problem, then the usage line, status 64.

#include "render/render_options.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

const char* const RENDER_USAGE_LINE =
    "usage: velmora-render [options] (TEXT | --file PLOT.REL) -o OUT.png|OUT.pcx";

namespace {

constexpr int MAX_SIDE_PX = 16384;
constexpr int MAX_BLOCK_PX = 255;
constexpr int MAX_THREADS = 1024;

struct FormatByExtension {
    const char* extension;
    PictureFormat format;
};
constexpr FormatByExtension FORMATS[] = {{".png", PictureFormat::PNG}, {".pcx", PictureFormat::PCX}};

bool parse_double(std::string_view text, double& value) {
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    return !copy.empty() && *end == '\0' && std::isfinite(value);
}

bool parse_int(std::string_view text, int& value) {
    if (text.empty() || text.size() > 6) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// "WxH" with each side in 1..max_px.
bool parse_pair(std::string_view text, int max_px, int& first, int& second) {
    const size_t x = text.find_first_of("xX");
    return x != std::string_view::npos && parse_int(text.substr(0, x), first) &&
           parse_int(text.substr(x + 1), second) && first >= 1 && second >= 1 && first <= max_px &&
           second <= max_px;
}

// "XMIN,YMIN,XMAX,YMAX", finite, each axis with an extent.
bool parse_area(std::string_view text, PlotArea& area) {
    double bounds[4] = {};
    for (int i = 0; i < 4; ++i) {
        const size_t comma = text.find(',');
        if ((i < 3) == (comma == std::string_view::npos)) return false;
        if (!parse_double(text.substr(0, comma), bounds[i])) return false;
        text = i < 3 ? text.substr(comma + 1) : std::string_view{};
    }
    area = PlotArea{bounds[0], bounds[1], bounds[2], bounds[3]};
    return area.x_min != area.x_max && area.y_min != area.y_max;
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

bool format_of(const std::string& path, PictureFormat& format) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const std::string extension = lower(path.substr(dot));
    for (const FormatByExtension& f : FORMATS) {
        if (extension == f.extension) {
            format = f.format;
            return true;
        }
    }
    return false;
}

CLI::Validator checked_by(bool (*valid)(const std::string&), const char* expected) {
    return CLI::Validator(
        [valid, expected](std::string& value) { return valid(value) ? std::string{} : std::string(expected); },
        "", "");
}

bool valid_size(const std::string& v) {
    int w = 0, h = 0;
    return parse_pair(v, MAX_SIDE_PX, w, h);
}
bool valid_resolution(const std::string& v) {
    int w = 0, h = 0;
    return parse_pair(v, MAX_BLOCK_PX, w, h);
}
bool valid_area(const std::string& v) {
    PlotArea a;
    return parse_area(v, a);
}
bool valid_output(const std::string& v) {
    PictureFormat f;
    return format_of(v, f);
}
bool valid_variable(const std::string& v) {
    const size_t equals = v.find('=');
    double value = 0;
    return equals != std::string::npos && equals > 0 && parse_double(std::string_view(v).substr(equals + 1), value);
}

int usage_error(const std::string& problem) {
    std::fprintf(stderr, "velmora-render: %s\n%s\n", problem.c_str(), RENDER_USAGE_LINE);
    return EXIT_USAGE;
}

}  // namespace

int read_render_options(int argc, char** argv, RenderOptions& options) {
    CLI::App app{"Draws a relation, typed or from a relation file, as velmora plots it, into a PNG or PCX "
                 "picture of any size.",
                 "velmora-render"};
    app.footer(std::string("\n") + RENDER_USAGE_LINE +
               "\nExit status: 0 written; 1 a relation file or the output failed; 2 the relation does not "
               "compile; 64 bad options.");
    std::string size_text, area_text, resolution_text;
    bool axes = false, no_axes = false, grid = false, no_grid = false;

    CLI::Option* text = app.add_option("TEXT", options.text, "the relation, in algebraic notation unless --rpn")
                             ->type_name("TEXT");
    app.add_flag("--rpn", options.rpn, "TEXT is in RPN notation");
    CLI::Option* file = app.add_option("--file", options.relation_file, "a relation file (.REL) to draw")
                            ->type_name("PLOT.REL")
                            ->excludes(text);
    app.add_option("-o,--output", options.output, "the picture: OUT.png or OUT.pcx")
        ->required()
        ->type_name("OUT")
        ->check(checked_by(valid_output, "the output must end in .png or .pcx"));
    app.add_option("--size", size_text, "picture size WxH, default 640x480, up to 16384x16384")
        ->type_name("WxH")
        ->check(checked_by(valid_size, "expected WxH, each 1 to 16384"));
    app.add_option("--area", area_text,
                   "XMIN,YMIN,XMAX,YMAX; default: the file's area, else -10,-7.5,10,7.5")
        ->type_name("XMIN,YMIN,XMAX,YMAX")
        ->check(checked_by(valid_area, "expected four finite numbers XMIN,YMIN,XMAX,YMAX with XMIN != XMAX, "
                                       "YMIN != YMAX"));
    app.add_option("--resolution", resolution_text,
                   "top-level blocks HxV in pixels, 1 to 255; default: the file's, else W/40 x H/40")
        ->type_name("HxV")
        ->check(checked_by(valid_resolution, "expected HxV, each 1 to 255"));
    app.add_flag("--exact", options.exact, "the exact mode (default: the file's flag)");
    app.add_flag("--curves", options.curves, "curves of equations (default: the file's flag)");
    CLI::Option* axes_on = app.add_flag("--axes", axes, "draw the axes (default: the file's flag, else on)");
    CLI::Option* axes_off = app.add_flag("--no-axes", no_axes, "no axes, ticks or labels")->excludes(axes_on);
    CLI::Option* grid_on =
        app.add_flag("--grid", grid, "draw a grid, with the axes (default: the file's flag, else off)")
            ->excludes(axes_off);
    app.add_flag("--no-grid", no_grid, "no grid")->excludes(grid_on);
    app.add_option("--var", options.variables,
                   "NAME=VALUE, a variable's value (repeatable; the relation must use NAME)")
        ->type_name("NAME=VALUE")
        ->check(checked_by(valid_variable, "expected NAME=VALUE with a number"));
    app.add_option("--threads", options.threads, "render threads, default: every core")
        ->type_name("N")
        ->check(CLI::Range(1, MAX_THREADS));
    app.add_flag("--quiet", options.quiet, "no progress line");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return EXIT_RENDERED;
    } catch (const CLI::ParseError& e) {
        return usage_error(e.what());
    }
    options.text_given = text->count() > 0;
    if (!options.text_given && file->count() == 0) return usage_error("give a relation TEXT or --file PLOT.REL");
    if (options.text_given && options.text.size() > size_t(MAX_FUNCTION_LENGTH))
        return usage_error("TEXT is longer than 201 characters");

    format_of(options.output, options.format);
    if (!size_text.empty()) parse_pair(size_text, MAX_SIDE_PX, options.size.width_px, options.size.height_px);
    if (!resolution_text.empty()) {
        BlockSize block;
        parse_pair(resolution_text, MAX_BLOCK_PX, block.width_px, block.height_px);
        options.resolution = block;
    }
    if (!area_text.empty()) {
        PlotArea area;
        parse_area(area_text, area);
        options.area = area;
    }
    if (axes || grid) options.axes = true;
    if (no_axes) options.axes = false;
    if (grid) options.grid = true;
    if (no_grid) options.grid = false;
    return -1;
}
