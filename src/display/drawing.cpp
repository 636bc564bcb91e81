// Drawing settings (colour, line style, write mode, fill mask) and the
// figures: lines, rectangles and pixels, in view and in window coordinates.
#include "display/display.h"
#include "display/display_state.h"
#include "display/raster.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace display_internal;

namespace {

// Keeps the calling thread's drawing settings and turns figures into raster calls. The setters
// only store into the state that state() returns; the figures read it, add the viewport corner to
// get physical pixels, and pass colour, clip and write mode down to the raster routines. The
// window versions convert their points to view pixels first. Lines start at the graphics position
// left by the previous move or line, so the order of those calls matters.
constexpr std::array<uint8_t, 8> SOLID_MASK{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

int phys_x(const DisplayState& s, int view_x) { return s.viewport.left + view_x; }
int phys_y(const DisplayState& s, int view_y) { return s.viewport.top + view_y; }

// One side of a rectangle border: a line of its own, so its pattern restarts.
void border_side(const DisplayState& s, int x0, int y0, int x1, int y1) {
    // A side with nothing between the corners arrives reversed: for top 5 and bottom 6 the
    // vertical sides would run from row 6 to row 5, and drawing them would touch corner pixels a
    // second time.
    if (x0 > x1 || y0 > y1) return;
    draw_line(s, x0, y0, x1, y1);
}

// Window point to view pixel in doubles, before rounding.
double view_x_of(const WindowMapping& w, double wx) {
    return w.active ? (wx - w.x_min) * w.px_per_unit_x : wx;
}
// With invert_y the window's y_max lands on row 0. For y from -7.5 to 7.5 over 480 rows, wy = 0
// gives 7.5 * 479 / 15 = 239.5, still unrounded.
double view_y_of(const WindowMapping& w, double wy) {
    if (!w.active) return wy;
    return w.invert_y ? (w.y_max - wy) * w.px_per_unit_y : (wy - w.y_min) * w.px_per_unit_y;
}

// Cuts the segment (x0, y0)-(x1, y1) to a box well beyond any screen, so that
// far-away window points keep the line's direction when they become 16-bit
// pixels. False when nothing of it lies in the box.
bool clip_to_guard_box(const DisplayState& s, double& x0, double& y0, double& x1, double& y1) {
    // Twice the screen, and never less than 16000 (the modes' guard), within
    // 16 bits for memory surfaces up to 16384 pixels a side.
    const int screen_px = std::max<int>(s.info.pixels_across, s.info.pixels_down);
    // A 640-pixel screen gives 1280, raised to 16000; a 16384-pixel surface gives 32768, lowered
    // to 32000.
    const double guard_px = std::clamp(2.0 * screen_px, 16000.0, 32000.0);
    double t_enter = 0.0;
    double t_leave = 1.0;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    // One entry per box edge: left, right, top, bottom. The point at parameter t lies inside an
    // edge when t * p <= q.
    const std::array<double, 4> p{-dx, dx, -dy, dy};
    const std::array<double, 4> q{x0 + guard_px, guard_px - x0, y0 + guard_px, guard_px - y0};
    for (size_t i = 0; i < p.size(); ++i) {
        // The segment runs parallel to this edge, so there is no crossing to divide for; it is
        // either wholly outside or not limited by it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters through this edge, otherwise it leaves. From x 0
        // to 64000 with a guard of 16000, the right edge gives t_leave = 0.25 and x1 becomes
        // 16000.
        if (p[i] < 0.0) {
            t_enter = std::max(t_enter, t);
        } else {
            t_leave = std::min(t_leave, t);
        }
    }
    if (!(t_enter <= t_leave)) return false;
    // Both new ends are measured from the old start, which the next assignments overwrite.
    const double start_x = x0;
    const double start_y = y0;
    x0 = start_x + t_enter * dx;
    y0 = start_y + t_enter * dy;
    x1 = start_x + t_leave * dx;
    y1 = start_y + t_leave * dy;
    return true;
}

}  // namespace

int16_t set_color(int16_t colour) {
    DisplayState& s = state();
    const int16_t previous = s.colour;
    // Colours above the mode's range are stored as given; pixel_mask cuts them down only when
    // something is drawn.
    s.colour = colour < 0 ? int16_t{0} : colour;
    return previous;
}

int16_t get_color() { return state().colour; }

void set_line_style(uint16_t style) { state().line_style = style; }
uint16_t get_line_style() { return state().line_style; }

void set_write_mode(WriteMode mode) {
    if (mode == WRITE_PLAIN || mode == WRITE_XOR) state().write_mode = mode;
}
WriteMode get_write_mode() { return state().write_mode; }

void set_fill_mask(const uint8_t mask[8]) {
    DisplayState& s = state();
    if (mask == nullptr) {
        s.fill_mask = SOLID_MASK;
    } else {
        std::copy(mask, mask + 8, s.fill_mask.begin());
    }
    // Compared by content, so an explicit mask of eight 0xFF bytes counts as solid just like a
    // null one.
    s.fill_solid = s.fill_mask == SOLID_MASK;
}

void get_fill_mask(uint8_t mask[8]) {
    if (mask == nullptr) return;
    const DisplayState& s = state();
    std::copy(s.fill_mask.begin(), s.fill_mask.end(), mask);
}

ViewPoint move_to(int16_t x, int16_t y) {
    DisplayState& s = state();
    const ViewPoint previous{clamp_int16(s.position_x), clamp_int16(s.position_y)};
    s.position_x = x;
    s.position_y = y;
    return previous;
}

int16_t line_to(int16_t x, int16_t y) {
    DisplayState& s = state();
    if (!s.info.graphics) return 0;
    // Must come before the position is updated, because the old position is the line's start.
    draw_line(s, phys_x(s, s.position_x), phys_y(s, s.position_y), phys_x(s, x), phys_y(s, y));
    s.position_x = x;
    s.position_y = y;
    return 1;
}

int16_t rectangle(RectForm form, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const DisplayState& s = state();
    if (!s.info.graphics || (form != RECT_FILL && form != RECT_BORDER)) return 0;
    const int left = phys_x(s, std::min(x1, x2));
    const int right = phys_x(s, std::max(x1, x2));
    const int top = phys_y(s, std::min(y1, y2));
    const int bottom = phys_y(s, std::max(y1, y2));
    if (form == RECT_FILL) {
        fill_rect(s, Rect{left, top, right, bottom}, s.clip, static_cast<uint8_t>(s.colour & s.pixel_mask),
                  s.fill_mask, s.write_mode);
        return 1;
    }
    // Each border pixel exactly once, so that XOR drawn twice leaves nothing.
    border_side(s, left, top, right, top);
    // On a one-row rectangle this side would repeat the top one, and XOR would erase it.
    if (bottom != top) border_side(s, left, bottom, right, bottom);
    // The corners belong to the horizontal sides. A 4 x 4 border is 4 + 4 + 2 + 2 = 12 pixels.
    border_side(s, left, top + 1, left, bottom - 1);
    if (right != left) border_side(s, right, top + 1, right, bottom - 1);
    return 1;
}

int16_t set_pixel(int16_t x, int16_t y) {
    const DisplayState& s = state();
    if (!s.info.graphics) return -1;
    const int px = phys_x(s, x);
    const int py = phys_y(s, y);
    // Pixels outside the clip are neither read nor written, and -1 reports that.
    if (!inside(s.clip, px, py)) return -1;
    pc::VideoAdapter& v = video();
    const int16_t previous = pc::video_get_pixel(v, px, py);
    plot(v, s.clip, px, py, static_cast<uint8_t>(s.colour & s.pixel_mask), s.write_mode);
    v.changed = true;
    return previous;
}

int16_t get_pixel(int16_t x, int16_t y) {
    const DisplayState& s = state();
    if (!s.info.graphics) return -1;
    const int px = phys_x(s, x);
    const int py = phys_y(s, y);
    if (!inside(s.clip, px, py)) return -1;
    return pc::video_get_pixel(video(), px, py);
}

WindowPoint move_to_w(double wx, double wy) {
    const DisplayState& s = state();
    // Taken before move_to overwrites the position.
    const WindowPoint previous = get_window_coord(clamp_int16(s.position_x), clamp_int16(s.position_y));
    const ViewPoint p = get_view_coord_w(wx, wy);
    move_to(p.x, p.y);
    return previous;
}

int16_t line_to_w(double wx, double wy) {
    DisplayState& s = state();
    if (!s.info.graphics) return 0;
    double x0 = s.position_x;
    double y0 = s.position_y;
    double x1 = view_x_of(s.window, wx);
    double y1 = view_y_of(s.window, wy);
    // Computed from the unclipped point: the position goes to the requested end, even when
    // clipping shortens the line or nothing is drawn.
    const ViewPoint end = get_view_coord_w(wx, wy);
    if (std::isfinite(x1) && std::isfinite(y1) && clip_to_guard_box(s, x0, y0, x1, y1)) {
        const int start_x = round_to_int16(x0);
        const int start_y = round_to_int16(y0);
        draw_line(s, phys_x(s, start_x), phys_y(s, start_y), phys_x(s, round_to_int16(x1)),
                  phys_y(s, round_to_int16(y1)));
    }
    s.position_x = end.x;
    s.position_y = end.y;
    return 1;
}

// Corners may swap order under invert_y; rectangle sorts them again.
int16_t rectangle_w(RectForm form, double wx1, double wy1, double wx2, double wy2) {
    const ViewPoint a = get_view_coord_w(wx1, wy1);
    const ViewPoint b = get_view_coord_w(wx2, wy2);
    return rectangle(form, a.x, a.y, b.x, b.y);
}
