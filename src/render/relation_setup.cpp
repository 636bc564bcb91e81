// Settings and compile for one picture.

#include "render/relation_setup.h"

#include "expr/expr.h"
#include "files/relation_file.h"
#include "plot/plot.h"
#include "pc/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// Builds the record for one picture in a local copy, from a relation file or from the typed text
// over the default area, and lays the options' overrides on it. The copy then becomes the shared
// `settings`, and the compile fills `relation_code` from it. Axis roles and variable values come
// last, because they are looked up by name in the variable table the compile is handed. Steps that
// fail print their message themselves and return a status to pass up. Between the frames of a
// sweep, set_relation_variable changes a value without compiling again.
int file_error(const std::string& path, const std::string& problem) {
    std::fprintf(stderr, "velmora-render: %s: %s\n", path.c_str(), problem.c_str());
    return EXIT_FILE_ERROR;
}

int usage_error(const std::string& problem) {
    std::fprintf(stderr, "velmora-render: %s\n%s\n", problem.c_str(), RENDER_USAGE_LINE);
    return EXIT_USAGE;
}

// Reads a relation file, its name taken exactly as given, into record with
// Retrieve's reader; anything but a regular file is refused, so a FIFO or a
// device never holds the program up.
int read_relation_file(const std::string& path, RelationSettings& record) {
    // Cleared so that a value left by an earlier call is not reported as the reason here; if the
    // opening fails without setting errno, ENOENT stands in.
    errno = 0;
    std::FILE* file = pc::open_regular_file(path);
    if (file == nullptr) {
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return file_error(path, "cannot be read (not a regular file)");
        return file_error(path, std::strerror(errno != 0 ? errno : ENOENT));
    }
    const RelationDecode read = read_relation_record(file, &record);
    // Must be asked before fclose, and is judged before the decode result: a record cut short by a
    // read error would otherwise be blamed on the file's contents.
    const bool read_failed = std::ferror(file) != 0;
    std::fclose(file);
    if (read_failed) return file_error(path, "cannot be read");
    if (read != RelationDecode::OK) return file_error(path, "is not a relation file (524 bytes starting with 'R')");
    return EXIT_RENDERED;
}

// The operands are promoted to int, so the result is cast back to 16 bits. Clearing 0x0004 in
// 0x0005 leaves 0x0001.
void set_flag(uint16_t& flags, uint16_t flag, bool on) {
    flags = on ? uint16_t(flags | flag) : uint16_t(flags & ~flag);
}

int variable_index(const std::string& name) { return find_variable(settings.variables, settings.variable_count, name); }

bool on_an_axis(int index) { return index == settings.horizontal_variable || index == settings.vertical_variable; }

// --axes-vars, then every --var and the sweep: names the relation uses, and
// none of the values on an axis.
int apply_variable_options(const RenderOptions& options) {
    if (options.axis_variables) {
        // Both names are looked up and checked before either role is written; a negative index
        // must not reach the uint8_t casts.
        const int across = variable_index(options.axis_variables->horizontal);
        const int up = variable_index(options.axis_variables->vertical);
        for (const auto& [index, name] : {std::pair{across, &options.axis_variables->horizontal},
                                          std::pair{up, &options.axis_variables->vertical}})
            if (index < 0) return usage_error("--axes-vars: the relation uses no variable " + *name);
        settings.horizontal_variable = uint8_t(across);
        settings.vertical_variable = uint8_t(up);
    }
    // The sweep joins the list with its first value, so its name passes the same checks as a plain
    // --var. This runs after the roles are set, so the axis test sees the axes chosen by
    // --axes-vars.
    std::vector<VariableValue> values = options.variables;
    if (options.sweep) values.push_back({options.sweep->name, options.sweep->from, options.sweep->given});
    for (const VariableValue& v : values) {
        const int index = variable_index(v.name);
        if (index < 0) return usage_error("--var " + v.given + ": the relation uses no variable of that name");
        if (on_an_axis(index))
            return usage_error("--var " + v.given + ": " + v.name +
                               " runs along an axis (choose the axes with --axes-vars H,V)");
        settings.variables[index].value = v.value;
    }
    return EXIT_RENDERED;
}

}  // namespace

int default_block_px(int side_px) {
    // 640 gives 16 and 480 gives 12; a side of 30 would give 0 and is raised to 1, while 16384
    // gives 409 and is cut to 255, which still fits the record's uint8_t.
    return std::clamp(side_px / SETTINGS_RESOLUTION_DIVISOR, 1, MAX_RESOLUTION_PX);
}

void make_aspect_equal(PlotArea& area, PictureSize size) {
    if (size.width_px < 2 || size.height_px < 2 || !area_is_plottable(area)) return;
    // Pixels per unit, with size - 1 because the first and last pixel lie on the bounds. For -10
    // to 10 both ways at 640x480 this is 31.95 across and 23.95 up, so x is widened to about
    // -13.34 to 13.34.
    const double x_unit_px = (size.width_px - 1) / (area.x_max - area.x_min);
    const double y_unit_px = (size.height_px - 1) / (area.y_max - area.y_min);
    PlotArea widened = area;
    if (x_unit_px > y_unit_px) {
        // Halved before adding, so that two huge bounds do not overflow in the sum.
        const double middle = area.x_min / 2 + area.x_max / 2;
        const double half = (size.width_px - 1) / y_unit_px / 2;
        widened.x_min = middle - half;
        widened.x_max = middle + half;
    } else {
        const double middle = area.y_min / 2 + area.y_max / 2;
        const double half = (size.height_px - 1) / x_unit_px / 2;
        widened.y_min = middle - half;
        widened.y_max = middle + half;
    }
    // Rounding must never leave a bound of the given area outside.
    widened.x_min = std::min(widened.x_min, area.x_min);
    widened.x_max = std::max(widened.x_max, area.x_max);
    widened.y_min = std::min(widened.y_min, area.y_min);
    widened.y_max = std::max(widened.y_max, area.y_max);
    // Widening can push a bound out of range; the given area is then kept as it was.
    if (area_is_plottable(widened)) area = widened;
}

bool set_relation_variable(const std::string& name, double value) {
    const int index = variable_index(name);
    if (index < 0) return false;
    settings.variables[index].value = value;
    return true;
}

int set_up_relation(const RenderOptions& options) {
    RelationSettings s{};
    // Set before the file is read, so that a stored resolution replaces these defaults.
    s.horizontal_resolution = uint8_t(default_block_px(options.size.width_px));
    s.vertical_resolution = uint8_t(default_block_px(options.size.height_px));
    const bool from_file = !options.relation_file.empty();
    if (from_file) {
        if (const int status = read_relation_file(options.relation_file, s); status != EXIT_RENDERED) return status;
    } else {
        std::snprintf(s.function_text, sizeof s.function_text, "%s", options.text.c_str());
        reset_plot_area(s);
    }
    // These three can only switch a flag on, so leaving them out keeps the file's flag; --axes and
    // --grid hold a value and can switch one off too.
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
    // After the normalising, since the widening takes x_min and y_min as the lower bounds.
    if (options.equal_aspect) make_aspect_equal(s.area, options.size);

    settings = s;
    const Notation notation = relation_notation(settings);
    if (const int16_t error = compile_relation(notation, settings.function_text, relation_code, settings.variables,
                                               settings.variable_count);
        error != COMPILE_OK) {
        const char* message = compile_error_message(notation, error);
        // A stored relation that does not compile is the file's fault.
        if (from_file) return file_error(options.relation_file, std::string("the relation does not compile: ") + message);
        std::fprintf(stderr, "%s\n", message);
        return EXIT_COMPILE_ERROR;
    }
    // Before the options are applied: --axes-vars must have the last word on the roles, and the
    // axis test for --var needs them settled.
    repair_axis_variables(settings);
    return apply_variable_options(options);
}
