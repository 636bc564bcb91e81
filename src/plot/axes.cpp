// The caption, the window mapping and the axes of one plot: tick marks or
// grid lines with "%g" labels every tick_step, and the two axes drawn solid
// over them at the end.
#include "plot/plot.h"

#include "display/display.h"
#include "settings/relation_settings.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr int16_t CAPTION_LEFT_PX = 8;
constexpr int16_t CAPTION_LINE_SPACING_PX = 15;
constexpr int16_t CAPTION_TOP_DIVISOR = 24;  // the first caption sits at H / 24
constexpr int16_t TICK_HALF_LENGTH_PX = 4;
constexpr int16_t LABEL_GAP_PX = 8;
// The vertical axis's labels sit a row higher in the upward run than in the
// downward one.
constexpr int16_t UPWARD_LABEL_OFFSET_PX = -5;
constexpr int16_t DOWNWARD_LABEL_OFFSET_PX = -6;

constexpr uint16_t SOLID_LINE_STYLE = 0xFFFF;
constexpr uint16_t GRID_LINE_STYLE = 0x8080;
// Mode 6 pixels are twice as tall as wide: its vertical grid lines get
// twice the dots.
constexpr uint16_t GRID_LINE_STYLE_MODE_6 = 0x8888;

// Leading digits of half the extent below `below` give `mantissa`.
struct MantissaStep {
    double below = 0.0;
    double mantissa = 0.0;
};
constexpr std::array<MantissaStep, 3> MANTISSA_STEPS{{{2.0, 0.2}, {5.0, 0.5}, {10.0, 1.0}}};
constexpr double MANTISSA_OF_ONE = 0.1;

// What a tick is drawn against: the area, the axis crossing and the style.
struct AxesLayout {
    PlotArea area{};
    double axis_x = 0.0;  // x of the vertical axis
    double axis_y = 0.0;  // y of the horizontal axis
    bool grid = false;
};

using TickDrawer = void (*)(const AxesLayout&, double t, int16_t label_offset_px);

void draw_caption(int16_t height_px) {
    if (!overlay_graph) settings.caption_line = 0;
    move_to(CAPTION_LEFT_PX,
            static_cast<int16_t>(height_px / CAPTION_TOP_DIVISOR +
                                 CAPTION_LINE_SPACING_PX * settings.caption_line));
    ++settings.caption_line;
    out_gtext("0 = ");
    out_gtext(settings.function_text);
}

// Formats t into label and returns its width in pixels (0 without a font).
int16_t format_label(double t, char (&label)[32]) {
    std::snprintf(label, sizeof label, "%g", t);
    const int16_t width_px = get_gtext_extent(label);
    return width_px < 0 ? int16_t{0} : width_px;
}

void draw_horizontal_tick(const AxesLayout& layout, double t, int16_t /*label_offset_px*/) {
    const ViewPoint at = get_view_coord_w(t, layout.axis_y);
    char label[32];
    const int16_t width_px = format_label(t, label);
    move_to(static_cast<int16_t>(at.x - (width_px >> 1)), static_cast<int16_t>(at.y + LABEL_GAP_PX));
    out_gtext(label);
    if (layout.grid) {
        move_to_w(t, layout.area.y_min);
        line_to_w(t, layout.area.y_max);
    } else {
        move_to(at.x, static_cast<int16_t>(at.y - TICK_HALF_LENGTH_PX));
        line_to(at.x, static_cast<int16_t>(at.y + TICK_HALF_LENGTH_PX));
    }
}

void draw_vertical_tick(const AxesLayout& layout, double t, int16_t label_offset_px) {
    const ViewPoint at = get_view_coord_w(layout.axis_x, t);
    char label[32];
    const int16_t width_px = format_label(t, label);
    move_to(static_cast<int16_t>(at.x - LABEL_GAP_PX - width_px),
            static_cast<int16_t>(at.y + label_offset_px));
    out_gtext(label);
    if (layout.grid) {
        move_to_w(layout.area.x_min, t);
        line_to_w(layout.area.x_max, t);
    } else {
        move_to(static_cast<int16_t>(at.x - TICK_HALF_LENGTH_PX), at.y);
        line_to(static_cast<int16_t>(at.x + TICK_HALF_LENGTH_PX), at.y);
    }
}

// Ticks from 0 (or the first multiple of step above min) up to max, then from
// -step down to min, by repeated addition. A run whose position no longer
// changes in double precision ends.
void run_ticks(const AxesLayout& layout, double min, double max, TickDrawer draw) {
    const double step = tick_step(max - min);
    if (step <= 0.0) return;
    double t = min > 0.0 ? std::ceil(min / step) * step : 0.0;
    while (t < max) {
        draw(layout, t, UPWARD_LABEL_OFFSET_PX);
        const double next = t + step;
        if (!(next > t)) break;
        t = next;
    }
    t = max >= -step ? -step : std::floor(max / step) * step;
    while (t > min) {
        draw(layout, t, DOWNWARD_LABEL_OFFSET_PX);
        const double next = t - step;
        if (!(next < t)) break;
        t = next;
    }
}

// An axis for which 0 lies outside the area goes to its far edge, opposite
// the side where its labels are written.
double axis_position(double min, double max) { return min > 0.0 || max < 0.0 ? max : 0.0; }

}  // namespace

double tick_step(double extent) {
    if (!(extent > 0.0) || !std::isfinite(extent)) return 0.0;
    const double exponent = std::log10(extent / 2.0);
    const double power = std::floor(exponent);
    const double leading = std::pow(10.0, exponent - power);
    // Rounding can leave the leading digits at 10 itself: that is the step.
    double mantissa = leading;
    if (leading == 1.0) {
        mantissa = MANTISSA_OF_ONE;
    } else {
        for (const MantissaStep& candidate : MANTISSA_STEPS) {
            if (leading < candidate.below) {
                mantissa = candidate.mantissa;
                break;
            }
        }
    }
    const double step = mantissa * std::pow(10.0, power);
    // Half of the smallest subnormal extent is 0, whose logarithm has no step.
    return step > 0.0 && std::isfinite(step) ? step : 0.0;
}

void draw_axes() { draw_axes(AxesCaption::SHOWN); }

void draw_axes(AxesCaption caption) {
    VideoConfig config;
    get_video_config(&config);
    if (caption == AxesCaption::SHOWN) draw_caption(config.pixels_down);

    // An axis without a usable extent is mapped as a stand-in: it gets no
    // ticks and no line, and the other axis crosses it in the middle.
    const PlotArea area = window_area(settings.area);
    const bool x_valid = extent_is_plottable(settings.area.x_min, settings.area.x_max);
    const bool y_valid = extent_is_plottable(settings.area.y_min, settings.area.y_max);
    set_window(true, area.x_min, area.y_min, area.x_max, area.y_max);
    if (overlay_graph || !(settings.flags & FLAG_SHOW_AXIS)) return;

    set_write_mode(WRITE_PLAIN);
    AxesLayout layout;
    layout.area = area;
    const double stand_in_middle = (STAND_IN_MIN + STAND_IN_MAX) / 2;
    layout.axis_x = x_valid ? axis_position(area.x_min, area.x_max) : stand_in_middle;
    layout.axis_y = y_valid ? axis_position(area.y_min, area.y_max) : stand_in_middle;
    layout.grid = (settings.flags & FLAG_GRID) != 0;

    const uint16_t vertical_grid_style =
        config.mode == MODE_640X200 ? GRID_LINE_STYLE_MODE_6 : GRID_LINE_STYLE;
    set_line_style(layout.grid ? vertical_grid_style : SOLID_LINE_STYLE);
    if (x_valid) run_ticks(layout, area.x_min, area.x_max, draw_horizontal_tick);
    set_line_style(layout.grid ? GRID_LINE_STYLE : SOLID_LINE_STYLE);
    if (y_valid) run_ticks(layout, area.y_min, area.y_max, draw_vertical_tick);

    set_line_style(SOLID_LINE_STYLE);
    if (x_valid) {
        move_to_w(area.x_min, layout.axis_y);
        line_to_w(area.x_max, layout.axis_y);
    }
    if (y_valid) {
        move_to_w(layout.axis_x, area.y_min);
        line_to_w(layout.axis_x, area.y_max);
    }
}
