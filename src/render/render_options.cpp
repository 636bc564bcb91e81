// velmora-render's options: one table gives each option's name, value, help
// line and the function that takes its value, so that the help and the
// reading can never disagree. Every mistake comes back the same way: the
// problem, naming the option, then the usage line, status 64.

#include "render/render_options.h"

#include "render/frame_names.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Turns the argument list into a RenderOptions record in two stages. read_render_options walks the
// arguments, finds the row of an option in OPTIONS and calls its function, which parses the value
// into the record, or into Reading when it has to be weighed against other options. check_together
// then runs once, refuses combinations that clash and settles format, colours, axes and grid. In
// both stages an empty string means success, and other text is the problem that usage_error prints
// before returning EXIT_USAGE.
const char* const RENDER_USAGE_LINE =
    "usage: velmora-render [options] (TEXT | --file PLOT.REL) -o OUT.png|OUT.pcx|-";

bool writes_standard_output(const RenderOptions& options) { return options.output == STANDARD_OUTPUT_NAME; }

namespace {

// The messages and help lines spell these limits out as text, so a change here needs a change
// there. parse_int takes at most six digits, which bounds how far they can be raised.
constexpr int MAX_SIDE_PX = 16384;
constexpr int MAX_THREADS = 1024;
constexpr int MAX_FRAMES = 100000;

// What the options said beyond the record itself, checked once all are read.
struct Reading {
    // Refers to the caller's record, so values are written straight into it.
    RenderOptions& options;
    // Both sides of a switch are kept, so that a contradiction is found whatever the order of the
    // arguments.
    bool axes = false, no_axes = false, grid = false, no_grid = false;
    // Only noted while reading, because --colors may still follow.
    bool invert = false;
    // Empty means --format was not given, which the record's own PNG default could not show.
    std::optional<PictureFormat> format;
};

using Apply = std::string (*)(std::string_view value, Reading& r);

// value_name decides whether the option takes a value at all. The address of a row also serves as
// the option's identity when repeats are looked for.
struct OptionRow {
    const char* name;
    const char* short_name;  // or null
    const char* value_name;  // null: a flag
    bool repeatable;
    const char* help;
    Apply apply;
};

// Extensions are stored in lower case with their dot; format_of and take_format bring their input
// to that form before comparing.
struct FormatByExtension {
    const char* extension;
    PictureFormat format;
};
constexpr FormatByExtension FORMATS[] = {{".png", PictureFormat::PNG}, {".pcx", PictureFormat::PCX}};

// --- values -------------------------------------------------------------------------

bool parse_double(std::string_view text, double& value) {
    // strtod needs a terminated string, which a view into a longer argument is not.
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    // The empty text needs its own test, since strtod would stop at once on the terminator and
    // look successful. Text left over, as in "1.5x", is refused, and so are "inf", "nan" and an
    // overflow such as 1e999.
    return !copy.empty() && *end == '\0' && std::isfinite(value);
}

bool parse_int(std::string_view text, int& value) {
    // Six digits keep the value at 999999 or below, so the sum cannot overflow. Signs are refused
    // as non-digits, and "0000001" for its length. On failure value may hold a partial number.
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
    // Splits at the first x: "640x480x2" leaves "480x2" for the second side, which fails on its
    // letter. "640x" leaves an empty text, which parse_int refuses as well.
    const size_t x = text.find_first_of("xX");
    return x != std::string_view::npos && parse_int(text.substr(0, x), first) &&
           parse_int(text.substr(x + 1), second) && first >= 1 && second >= 1 && first <= max_px &&
           second <= max_px;
}

// Splits text at commas into exactly `count` fields.
bool split_fields(std::string_view text, size_t count, std::vector<std::string_view>& fields) {
    // Empty fields are kept: "1,,2" gives three, and an empty text gives one. The fields are views
    // into text, so they last only as long as the argument does.
    fields.clear();
    for (;;) {
        const size_t comma = text.find(',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
    }
    return fields.size() == count;
}

// Changes only A to Z, whatever the locale; other bytes pass through, so a UTF-8 name is not
// damaged.
std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return result;
}

struct NamedColour {
    const char* name;
    Rgb rgb;
};
constexpr NamedColour COLOUR_NAMES[] = {
    {"black", {0, 0, 0}},       {"white", {255, 255, 255}}, {"red", {255, 0, 0}},      {"green", {0, 128, 0}},
    {"lime", {0, 255, 0}},      {"blue", {0, 0, 255}},      {"navy", {0, 0, 128}},     {"yellow", {255, 255, 0}},
    {"cyan", {0, 255, 255}},    {"magenta", {255, 0, 255}}, {"orange", {255, 165, 0}}, {"purple", {128, 0, 128}},
    {"gray", {128, 128, 128}},  {"grey", {128, 128, 128}},
};

// Knows lower case only; parse_colour lowers the text first.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A colour name of the table or #rrggbb, in any case.
bool parse_colour(std::string_view text, Rgb& rgb) {
    const std::string name = lower(text);
    for (const NamedColour& c : COLOUR_NAMES) {
        if (name == c.name) {
            rgb = c.rgb;
            return true;
        }
    }
    if (name.size() != 7 || name[0] != '#') return false;
    for (size_t i = 0; i < 3; ++i) {
        // Digit pairs sit at positions 1, 3 and 5, after the '#'. In "#ff8000" the second pair is
        // "80", giving 8 * 16 + 0 = 128, so the colour is 255, 128, 0.
        const int high = hex_digit(name[1 + 2 * i]), low = hex_digit(name[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        rgb[i] = uint8_t(high * 16 + low);
    }
    return true;
}

// Looks at plain values and the sweep together, so a name cannot be both fixed and swept.
bool has_variable(const RenderOptions& o, const std::string& name) {
    return std::any_of(o.variables.begin(), o.variables.end(), [&](const VariableValue& v) { return v.name == name; }) ||
           (o.sweep && o.sweep->name == name);
}

// --- the options --------------------------------------------------------------------

std::string take_rpn(std::string_view, Reading& r) {
    r.options.rpn = true;
    return {};
}
std::string take_file(std::string_view value, Reading& r) {
    // An empty name must be refused here, because check_together reads an empty relation_file as
    // --file not given. The same holds for output below.
    if (value.empty()) return "--file needs the name of a relation file";
    r.options.relation_file = std::string(value);
    return {};
}
std::string take_output(std::string_view value, Reading& r) {
    if (value.empty()) return "-o needs a file name, or - for standard output";
    r.options.output = std::string(value);
    return {};
}
std::string take_format(std::string_view value, Reading& r) {
    // The dot is added to match the table, so "PNG" becomes ".png".
    const std::string extension = "." + lower(value);
    for (const FormatByExtension& f : FORMATS) {
        if (extension == f.extension) {
            r.format = f.format;
            return {};
        }
    }
    return "--format " + std::string(value) + ": expected png or pcx";
}
std::string take_size(std::string_view value, Reading& r) {
    if (!parse_pair(value, MAX_SIDE_PX, r.options.size.width_px, r.options.size.height_px))
        return "--size " + std::string(value) + ": expected WxH, each 1 to 16384";
    return {};
}
std::string take_area(std::string_view value, Reading& r) {
    std::vector<std::string_view> fields;
    double bounds[4] = {};
    bool valid = split_fields(value, 4, fields);
    // Stops at the first bad field; the test of valid also keeps the loop from indexing fields
    // that a wrong count left out.
    for (size_t i = 0; valid && i < 4; ++i) valid = parse_double(fields[i], bounds[i]);
    // Only an area without width or height is refused. Bounds in reverse order pass, and
    // set_up_relation normalises the area later.
    if (!valid || bounds[0] == bounds[2] || bounds[1] == bounds[3])
        return "--area " + std::string(value) +
               ": expected four finite numbers XMIN,YMIN,XMAX,YMAX with XMIN != XMAX, YMIN != YMAX";
    r.options.area = PlotArea{bounds[0], bounds[1], bounds[2], bounds[3]};
    return {};
}
std::string take_resolution(std::string_view value, Reading& r) {
    BlockSize block;
    // The upper limit lets set_up_relation store each side in a uint8_t.
    if (!parse_pair(value, MAX_RESOLUTION_PX, block.width_px, block.height_px))
        return "--resolution " + std::string(value) + ": expected HxV, each 1 to 255";
    r.options.resolution = block;
    return {};
}
std::string take_exact(std::string_view, Reading& r) {
    r.options.exact = true;
    return {};
}
std::string take_curves(std::string_view, Reading& r) {
    r.options.curves = true;
    return {};
}
// This and the next three only note that the switch was given; check_together turns the notes into
// the record's axes and grid.
std::string take_axes(std::string_view, Reading& r) {
    r.axes = true;
    return {};
}
std::string take_no_axes(std::string_view, Reading& r) {
    r.no_axes = true;
    return {};
}
std::string take_grid(std::string_view, Reading& r) {
    r.grid = true;
    return {};
}
std::string take_no_grid(std::string_view, Reading& r) {
    r.no_grid = true;
    return {};
}
std::string take_axis_variables(std::string_view value, Reading& r) {
    std::vector<std::string_view> fields;
    if (!split_fields(value, 2, fields) || fields[0].empty() || fields[1].empty())
        return "--axes-vars " + std::string(value) + ": expected H,V, the variables across and up";
    AxisVariables names{lower(fields[0]), lower(fields[1])};
    // Compared after lowering, so "X,x" counts as one variable.
    if (names.horizontal == names.vertical) return "--axes-vars " + std::string(value) + ": two different variables";
    r.options.axis_variables = names;
    return {};
}
std::string take_no_caption(std::string_view, Reading& r) {
    r.options.caption = false;
    return {};
}
std::string take_aspect(std::string_view value, Reading& r) {
    if (lower(value) != "equal") return "--aspect " + std::string(value) + ": expected equal";
    r.options.equal_aspect = true;
    return {};
}
std::string take_invert(std::string_view, Reading& r) {
    r.invert = true;
    return {};
}
std::string take_colours(std::string_view value, Reading& r) {
    std::vector<std::string_view> fields;
    PictureColours& c = r.options.colours;
    // Parses straight into the record. The order of the tests matters: fields are indexed only
    // once the split has found exactly two.
    if (!split_fields(value, 2, fields) || !parse_colour(fields[0], c.foreground) || !parse_colour(fields[1], c.background))
        return "--colors " + std::string(value) + ": expected FG,BG, each a colour name or #rrggbb";
    c.chosen = true;
    return {};
}
std::string take_transparent(std::string_view, Reading& r) {
    r.options.colours.transparent_background = true;
    // Marks the colours as chosen although none was named, so that a PCX output is refused.
    r.options.colours.chosen = true;
    return {};
}
// NAME=VALUE or NAME=FROM:TO:COUNT.
std::string take_variable(std::string_view value, Reading& r) {
    const std::string problem = "--var " + std::string(value) + ": expected NAME=VALUE or NAME=FROM:TO:COUNT";
    const size_t equals = value.find('=');
    // An '=' in first place would leave an empty name.
    if (equals == std::string_view::npos || equals == 0) return problem;
    const std::string name = lower(value.substr(0, equals));
    const std::string_view number = value.substr(equals + 1);
    if (has_variable(r.options, name)) return "--var " + std::string(value) + ": " + name + " is given twice";
    // The first colon decides the form: without one the value is a plain number, with one it must
    // be a complete sweep.
    const size_t colon = number.find(':');
    if (colon == std::string_view::npos) {
        double v = 0.0;
        if (!parse_double(number, v)) return problem;
        r.options.variables.push_back({name, v, std::string(value)});
        return {};
    }
    const size_t second = number.find(':', colon + 1);
    VariableSweep sweep{name, 0.0, 0.0, 0, std::string(value)};
    // For "0:1:5" the colons are at 1 and 3, so FROM is "0", TO is the one character from 2, and
    // COUNT is "5". The npos test must come first, as second + 1 would otherwise wrap round to 0.
    // A third colon ends up in COUNT and fails there.
    if (second == std::string_view::npos || !parse_double(number.substr(0, colon), sweep.from) ||
        !parse_double(number.substr(colon + 1, second - colon - 1), sweep.to) ||
        !parse_int(number.substr(second + 1), sweep.count) || sweep.count < 1 || sweep.count > MAX_FRAMES)
        return problem + " (COUNT 1 to 100000)";
    if (r.options.sweep) return "--var " + std::string(value) + ": only one variable can sweep";
    r.options.sweep = sweep;
    return {};
}
std::string take_threads(std::string_view value, Reading& r) {
    // An explicit 0 is refused, although 0 in the record stands for every core; that default is
    // reached by leaving the option out.
    if (!parse_int(value, r.options.threads) || r.options.threads < 1 || r.options.threads > MAX_THREADS)
        return "--threads " + std::string(value) + ": expected a number from 1 to 1024";
    return {};
}
std::string take_quiet(std::string_view, Reading& r) {
    r.options.quiet = true;
    return {};
}

// Help lists the rows in this order. The second --var row is there for its help line: find_option
// stops at the first row of that name, and take_variable handles both forms.
constexpr OptionRow OPTIONS[] = {
    {"--rpn", nullptr, nullptr, false, "TEXT is in RPN notation (otherwise algebraic)", take_rpn},
    {"--file", nullptr, "PLOT.REL", false, "a relation file saved by velmora, not a TEXT", take_file},
    {"--output", "-o", "OUT", false, "the picture: OUT.png, OUT.pcx, - for stdout", take_output},
    {"--format", nullptr, "png|pcx", false, "the format where OUT's name does not say", take_format},
    {"--size", nullptr, "WxH", false, "default 640x480, each side up to 16384", take_size},
    {"--area", nullptr, "XMIN,YMIN,XMAX,YMAX", false, "default: the file's, else -10,-7.5,10,7.5", take_area},
    {"--resolution", nullptr, "HxV", false, "blocks 1 to 255 pixels; default W/40 x H/40",
     take_resolution},
    {"--exact", nullptr, nullptr, false, "the exact mode (default: the file's flag)", take_exact},
    {"--curves", nullptr, nullptr, false, "curves of equations (default: the file's flag)", take_curves},
    {"--axes", nullptr, nullptr, false, "axes (default: the file's flag, else on)", take_axes},
    {"--no-axes", nullptr, nullptr, false, "no axes, ticks or labels", take_no_axes},
    {"--grid", nullptr, nullptr, false, "a grid and axes (default: the file's, else off)",
     take_grid},
    {"--no-grid", nullptr, nullptr, false, "no grid", take_no_grid},
    {"--axes-vars", nullptr, "H,V", false, "the variables across and up (see below)",
     take_axis_variables},
    {"--no-caption", nullptr, nullptr, false, "no \"0 = TEXT\" line at the top", take_no_caption},
    {"--aspect", nullptr, "equal", false, "widen the area: a unit as long across as up", take_aspect},
    {"--colors", nullptr, "FG,BG", false, "PNG colours: names (navy, ...) or #rrggbb", take_colours},
    {"--invert", nullptr, nullptr, false, "PNG: swap the two colours", take_invert},
    {"--transparent", nullptr, nullptr, false, "PNG: the background transparent", take_transparent},
    {"--var", nullptr, "NAME=VALUE", true, "a variable's value (repeatable, once a name)",
     take_variable},
    {"--var", nullptr, "NAME=FROM:TO:COUNT", true, "COUNT frames into OUT holding %d or %03d",
     take_variable},
    {"--threads", nullptr, "N", false, "render threads, default: every core", take_threads},
    {"--quiet", nullptr, nullptr, false, "no progress line", take_quiet},
};

// Names must match in full; shortened options are not recognised. The result points into OPTIONS
// and stays valid throughout.
const OptionRow* find_option(std::string_view name) {
    for (const OptionRow& o : OPTIONS)
        if (name == o.name || (o.short_name != nullptr && name == o.short_name)) return &o;
    return nullptr;
}

// Pointers to members let one loop test each pair and name both options in its message.
struct Conflict {
    bool Reading::*first;
    const char* first_name;
    bool Reading::*second;
    const char* second_name;
};
// --grid clashes with --no-axes because a grid switches the axes on as well, see the end of
// check_together.
constexpr Conflict CONFLICTS[] = {
    {&Reading::axes, "--axes", &Reading::no_axes, "--no-axes"},
    {&Reading::grid, "--grid", &Reading::no_grid, "--no-grid"},
    {&Reading::grid, "--grid", &Reading::no_axes, "--no-axes"},
};

std::optional<PictureFormat> format_of(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: "out.d/pic" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
    const std::string extension = lower(path.substr(dot));
    for (const FormatByExtension& f : FORMATS)
        if (extension == f.extension) return f.format;
    return std::nullopt;
}

const char* format_name(PictureFormat f) { return f == PictureFormat::PNG ? "png" : "pcx"; }

int usage_error(const std::string& problem) {
    std::fprintf(stderr, "velmora-render: %s\n%s\n", problem.c_str(), RENDER_USAGE_LINE);
    return EXIT_USAGE;
}

constexpr const char* HELP_DETAILS =
    "Draws a relation, typed or from a relation file, as velmora plots it (caption,\n"
    "axes, ticks, labels and textures; at 640x480 the very same pixels) into a PNG\n"
    "or PCX picture of any size, in tiles on every core.\n"
    "\n";
constexpr const char* HELP_FOOTER =
    "  --                          ends the options: a TEXT beginning with a\n"
    "                              dash comes after it\n"
    "  --help                      print this and exit\n"
    "  --version                   print the version and exit\n"
    "\n"
    "The first variable of TEXT runs across and the second up, as the settings screen\n"
    "assigns them (so 'y > x^2' puts y across); --axes-vars x,y chooses. A relation\n"
    "file keeps its own roles. Exit status: 0 written; 1 a relation file or the\n"
    "output failed; 2 the relation does not compile; 64 bad options.\n";
constexpr size_t HELP_COLUMN = 30;

void print_help() {
    std::string help = std::string(RENDER_USAGE_LINE) + "\n" + HELP_DETAILS + "  TEXT" +
                       std::string(HELP_COLUMN - 6, ' ') + "the relation, in algebraic notation unless --rpn\n";
    for (const OptionRow& o : OPTIONS) {
        std::string left = "  ";
        if (o.short_name != nullptr) left += std::string(o.short_name) + ", ";
        left += o.name;
        if (o.value_name != nullptr) left += std::string(" ") + o.value_name;
        // Pads to the help column when at least two spaces remain, otherwise the help text starts
        // on the next line. "  --area XMIN,YMIN,XMAX,YMAX" is 28 long and gets two spaces; a left
        // part of 29 would break.
        left += left.size() + 1 < HELP_COLUMN ? std::string(HELP_COLUMN - left.size(), ' ')
                                               : "\n" + std::string(HELP_COLUMN, ' ');
        help += left + o.help + "\n";
    }
    std::fputs((help + HELP_FOOTER).c_str(), stdout);
}

// An unknown "-x>y" or "-x" is likelier a relation than a misspelt option.
bool looks_like_text(std::string_view arg) {
    // With two dashes, a character that no option name has gives a relation away: "--x+1" counts
    // as text because of the '+', "--colour=red" does not.
    if (arg.substr(0, 2) != "--") return true;
    return std::any_of(arg.begin(), arg.end(), [](char c) {
        return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '=');
    });
}

// The checks that need every option read.
std::string check_together(Reading& r) {
    RenderOptions& o = r.options;
    for (const Conflict& c : CONFLICTS)
        if (r.*c.first && r.*c.second) return std::string(c.first_name) + " and " + c.second_name + " exclude each other";
    if (o.text_given && !o.relation_file.empty()) return "TEXT and --file exclude each other";
    if (!o.text_given && o.relation_file.empty()) return "give a relation TEXT or --file PLOT.REL";
    // set_up_relation copies TEXT into a fixed buffer with snprintf, which would cut a longer one
    // short without a word.
    if (o.text_given && o.text.size() > size_t(MAX_FUNCTION_LENGTH)) return "TEXT is longer than 201 characters";
    if (o.output.empty()) return "-o OUT is required";

    // Standard output has no name to judge by, so no extension is looked for.
    const std::optional<PictureFormat> by_extension =
        writes_standard_output(o) ? std::nullopt : format_of(o.output);
    if (r.format && by_extension && *r.format != *by_extension)
        return std::string("--format ") + format_name(*r.format) + " and " + o.output + " disagree";
    if (!r.format && !by_extension && !writes_standard_output(o))
        return o.output + ": the output must end in .png or .pcx (or give --format)";
    // --format comes first, then the extension. PNG as a last resort is reached only for standard
    // output, since a file with neither was refused above.
    o.format = r.format ? *r.format : by_extension ? *by_extension : PictureFormat::PNG;

    if (r.invert) {
        // Swaps whatever colours are in force once all is read: "--invert --colors red,blue" gives
        // blue on red, and --invert alone turns white on black into black on white.
        std::swap(o.colours.foreground, o.colours.background);
        o.colours.chosen = true;
    }
    // Needs the format settled and the mark from --invert made, so it cannot move further up.
    if (o.colours.chosen && o.format == PictureFormat::PCX)
        return "--colors, --invert and --transparent are for PNG pictures: a PCX keeps velmora's black and white";

    // A sweep to standard output needs no pattern, as there are no file names to number.
    if (o.sweep && !writes_standard_output(o)) {
        FramePattern pattern;
        if (read_frame_pattern(o.output, &pattern) != FramePatternRead::ONE)
            return "-o " + o.output + ": a sweep needs one frame number in the name, such as frame-%03d.png";
    }
    // Without a sweep, a '%' is refused only when it forms a valid frame pattern; otherwise it
    // stays part of the file name.
    if (!o.sweep && o.output.find('%') != std::string::npos) {
        FramePattern pattern;
        if (read_frame_pattern(o.output, &pattern) == FramePatternRead::ONE)
            return "-o " + o.output + ": a frame number needs a sweep, --var NAME=FROM:TO:COUNT";
    }

    // The conflicts were ruled out above, so these lines cannot contradict each other. With none
    // of the switches given, both stay unset and the relation's own flags apply.
    if (r.axes || r.grid) o.axes = true;
    if (r.no_axes) o.axes = false;
    if (r.grid) o.grid = true;
    if (r.no_grid) o.grid = false;
    return {};
}

}  // namespace

int read_render_options(int argc, char** argv, RenderOptions& options) {
    Reading r{options};
    std::vector<const OptionRow*> seen;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" is a TEXT here; as the output name it is taken as the value of -o and does
        // not reach this test. After "--" even "--help" is a TEXT.
        const bool is_option = !options_ended && arg.size() > 1 && arg[0] == '-';
        if (!is_option) {
            // Tests the flag and not the string, so an empty TEXT counts as given.
            if (options.text_given)
                return usage_error("one TEXT only: '" + std::string(arg) + "' follows '" + options.text +
                                   "' (quote a relation that has spaces)");
            options.text = std::string(arg);
            options.text_given = true;
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        // Acts at once: mistakes further along are not reported, while an earlier one has already
        // ended the reading.
        if (arg == "--help" || arg == "-h") {
            print_help();
            return EXIT_RENDERED;
        }
        // Only the two-dash form is split at '=', so "-o=x.png" is looked up whole and found
        // unknown.
        const size_t equals = arg.substr(0, 2) == "--" ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        const OptionRow* row = find_option(name);
        if (row == nullptr) {
            const std::string hint = looks_like_text(arg) ? " (a TEXT that begins with '-' comes after --: "
                                                            "velmora-render -o OUT -- " + std::string(arg) + ")"
                                                          : "";
            return usage_error("unknown option " + std::string(arg) + hint);
        }
        // Compares rows and not spellings, so -o followed by --output counts as twice.
        if (!row->repeatable && std::find(seen.begin(), seen.end(), row) != seen.end())
            return usage_error(std::string(row->name) + " is given twice");
        seen.push_back(row);
        std::string_view value;
        if (row->value_name == nullptr) {
            if (equals != std::string_view::npos) return usage_error(std::string(row->name) + " takes no value");
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like, so that "--area -10,-5,10,5"
            // works although the value begins with a dash.
            value = argv[++i];
        } else {
            return usage_error(std::string(row->name) + " needs a value " + row->value_name);
        }
        // Functions write as they parse, so after a failure the record may be half filled; callers
        // should use it only when -1 is returned.
        if (const std::string problem = row->apply(value, r); !problem.empty()) return usage_error(problem);
    }
    if (const std::string problem = check_together(r); !problem.empty()) return usage_error(problem);
    // Not 0, which is already the exit status after --help.
    return -1;
}
