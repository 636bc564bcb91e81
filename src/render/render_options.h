// The command line of velmora-render, read into a plain record: what to draw,
// how, at what size and in which colours, into which file or files.
//
//   RenderOptions options;
//   if (const int status = read_render_options(argc, argv, options); status >= 0) return status;
#pragma once

#include "settings/relation_settings.h"

#include <array>
#include <cstdint>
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

using Rgb = std::array<uint8_t, 3>;

// The PNG's two palette entries: pixel value 0 is the background.
struct PictureColours {
    Rgb foreground{255, 255, 255};
    Rgb background{0, 0, 0};
    bool transparent_background = false;
    bool chosen = false;  // any of --colors, --invert, --transparent given
};

struct VariableValue {
    std::string name;  // lowercased, as the relation's names are
    double value = 0.0;
    std::string given;  // NAME=VALUE as typed, for messages
};

// --var NAME=FROM:TO:COUNT: COUNT frames, NAME stepping evenly from FROM to TO.
struct VariableSweep {
    std::string name;
    double from = 0.0;
    double to = 0.0;
    int count = 0;
    std::string given;
};

struct AxisVariables {
    std::string horizontal;
    std::string vertical;
};

inline constexpr const char* STANDARD_OUTPUT_NAME = "-";

struct RenderOptions {
    std::string text;                          // the relation typed on the command line
    bool text_given = false;
    bool rpn = false;
    std::string relation_file;                 // or a relation file
    std::string output;                        // a host path, a frame pattern, or "-"
    PictureFormat format = PictureFormat::PNG;
    PictureSize size{};
    std::optional<PlotArea> area;              // unset: the file's, else the default area
    std::optional<BlockSize> resolution;       // unset: the file's, else size / 40
    bool exact = false;                        // false: the file's flag
    bool curves = false;                       // false: the file's flag
    std::optional<bool> axes;                  // unset: the file's flag, else on
    std::optional<bool> grid;                  // unset: the file's flag, else off
    std::optional<AxisVariables> axis_variables;  // unset: the settings screen's rule
    bool caption = true;
    bool equal_aspect = false;                 // widen the area so a unit is as long on both axes
    PictureColours colours{};
    std::vector<VariableValue> variables;      // in order, each name once
    std::optional<VariableSweep> sweep;
    int threads = 0;                           // 0: every core
    bool quiet = false;
};

// The one-line usage written after every mistake in the options.
extern const char* const RENDER_USAGE_LINE;

// Reads the options. Returns -1 when the render is to go ahead; otherwise the
// exit status after what was printed: 0 after --help (the whole usage on
// standard output), EXIT_USAGE after a mistake (the problem, naming the
// option, and the usage line on standard error).
int read_render_options(int argc, char** argv, RenderOptions& options);

// True when the output goes to standard output.
bool writes_standard_output(const RenderOptions& options);
