// The command line of velmora-render, read into a plain record by a parser
// made for it (CLI11): what to draw, how, at what size, into which file.
//
//   RenderOptions options;
//   if (const int status = read_render_options(argc, argv, options); status >= 0) return status;
#pragma once

#include "settings/relation_settings.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr int EXIT_RENDERED = 0;
inline constexpr int EXIT_FILE_ERROR = 1;     // a relation file or the output
inline constexpr int EXIT_COMPILE_ERROR = 2;  // the relation does not compile
inline constexpr int EXIT_USAGE = 64;         // bad options

enum class PictureFormat : uint8_t { PNG, PCX };

struct PictureSize {
    int width_px = 640;
    int height_px = 480;
};

struct BlockSize {
    int width_px = 0;
    int height_px = 0;
};

struct RenderOptions {
    std::string text;                          // the relation typed on the command line
    bool text_given = false;
    bool rpn = false;
    std::string relation_file;                 // or a relation file
    std::string output;
    PictureFormat format = PictureFormat::PNG;
    PictureSize size{};
    std::optional<PlotArea> area;              // unset: the file's, else the default area
    std::optional<BlockSize> resolution;       // unset: the file's, else size / 40
    bool exact = false;                        // false: the file's flag
    bool curves = false;                       // false: the file's flag
    std::optional<bool> axes;                  // unset: the file's flag, else on
    std::optional<bool> grid;                  // unset: the file's flag, else off
    std::vector<std::string> variables;        // NAME=VALUE, in order
    int threads = 0;                           // 0: every core
    bool quiet = false;
};

// The one-line usage written after every mistake in the options.
extern const char* const RENDER_USAGE_LINE;

// Reads the options. Returns -1 when the render is to go ahead; otherwise the
// exit status after what was printed: 0 after --help (the whole usage on
// standard output), EXIT_USAGE after a mistake (the problem and the usage
// line on standard error).
int read_render_options(int argc, char** argv, RenderOptions& options);
