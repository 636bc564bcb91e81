// Settings and compile for one picture.

#include "render/relation_setup.h"

#include "expr/expr.h"
#include "files/relation_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int SETTINGS_RESOLUTION_DIVISOR = 40;
constexpr int MAX_BLOCK_PX = 255;

int file_error(const std::string& path, const char* problem) {
    std::fprintf(stderr, "velmora-render: %s: %s\n", path.c_str(), problem);
    return EXIT_FILE_ERROR;
}

// Reads a relation file into record, as Retrieve takes it: the whole record
// with its limits enforced.
int read_relation_file(const std::string& path, RelationSettings& record) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return file_error(path, std::strerror(errno));
    RelationImage image{};
    const size_t size = std::fread(image.data(), 1, image.size(), file);
    const bool read_failed = std::ferror(file) != 0;
    std::fclose(file);
    if (read_failed) return file_error(path, "cannot be read");
    if (decode_relation_record(image.data(), size, &record) != RelationDecode::OK)
        return file_error(path, "is not a relation file (524 bytes starting with 'R')");
    return EXIT_RENDERED;
}

void set_flag(uint16_t& flags, uint16_t flag, bool on) {
    flags = on ? uint16_t(flags | flag) : uint16_t(flags & ~flag);
}

// NAME=VALUE into the variable the relation uses; the name is lowercased like
// the relation's text.
bool assign_variable(const std::string& assignment, RelationSettings& s) {
    const size_t equals = assignment.find('=');
    std::string name = assignment.substr(0, equals);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    const int index = find_variable(s.variables, s.variable_count, name);
    if (index < 0) return false;
    s.variables[index].value = std::strtod(assignment.c_str() + equals + 1, nullptr);
    return true;
}

}  // namespace

int default_block_px(int side_px) { return std::clamp(side_px / SETTINGS_RESOLUTION_DIVISOR, 1, MAX_BLOCK_PX); }

int set_up_relation(const RenderOptions& options) {
    RelationSettings s{};
    s.horizontal_resolution = uint8_t(default_block_px(options.size.width_px));
    s.vertical_resolution = uint8_t(default_block_px(options.size.height_px));
    if (!options.relation_file.empty()) {
        if (const int status = read_relation_file(options.relation_file, s); status != EXIT_RENDERED) return status;
    } else {
        std::snprintf(s.function_text, sizeof s.function_text, "%s", options.text.c_str());
        reset_plot_area(s);
    }
    if (options.rpn) set_flag(s.flags, FLAG_RPN, true);
    if (options.exact) set_flag(s.flags, FLAG_EXACT, true);
    if (options.curves) set_flag(s.flags, FLAG_CURVES, true);
    if (options.axes) set_flag(s.flags, FLAG_SHOW_AXIS, *options.axes);
    if (options.grid) set_flag(s.flags, FLAG_GRID, *options.grid);
    if (options.area) s.area = *options.area;
    if (options.resolution) {
        s.horizontal_resolution = uint8_t(options.resolution->width_px);
        s.vertical_resolution = uint8_t(options.resolution->height_px);
    }
    // As the main loop does before every plot.
    normalise_plot_area(s.area);

    settings = s;
    const bool rpn = (settings.flags & FLAG_RPN) != 0;
    auto* parse = rpn ? parse_rpn : parse_algebraic;
    if (parse(settings.function_text, relation_code, settings.variables, settings.variable_count) == nullptr) {
        std::fprintf(stderr, "%s\n", rpn ? rpn_error_message(rpn_error) : algebraic_error_message(algebraic_error));
        return EXIT_COMPILE_ERROR;
    }
    repair_axis_variables(settings);
    for (const std::string& assignment : options.variables) {
        if (!assign_variable(assignment, settings)) {
            std::fprintf(stderr, "velmora-render: --var %s: the relation uses no variable of that name\n%s\n",
                         assignment.c_str(), RENDER_USAGE_LINE);
            return EXIT_USAGE;
        }
    }
    return EXIT_RENDERED;
}
