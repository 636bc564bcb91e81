// The interactive view: a cursor moved by mouse or keys over the finished
// plot, a dashed XOR box whose corners and edges follow the cursor, the
// coordinate readout, and the two ends: accept (the box becomes the area) and
// zoom out (the area grows around the box).
#include "plot/plot.h"

#include "console/input.h"
#include "console/mouse.h"
#include "console/mouse_scaling.h"
#include "display/display.h"
#include "plot/zoom_view_keys.h"
#include "settings/relation_settings.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr int16_t READOUT_LEFT_PX = 8;
constexpr int16_t READOUT_WIDTH_CHARS = 20;
constexpr int16_t POINTER_LAST_PX = 15;  // the software pointer is 16 x 16
constexpr double MINIMUM_EXTENT_DIVISOR = 100.0;

// One visit of the view: the caller's corners edited in place, the area as
// it was on entry, and the cursor with the target it moves to.
struct View {
    ScreenRect rect{};
    double* x1 = nullptr;
    double* y1 = nullptr;
    double* x2 = nullptr;
    double* y2 = nullptr;
    PlotArea entry{};
    // An axis without a usable extent on entry is mapped as a stand-in and
    // never edited.
    bool x_mapped = true;
    bool y_mapped = true;
    int16_t cursor_x = 0;
    int16_t cursor_y = 0;
    int16_t target_x = 0;
    int16_t target_y = 0;
    bool have_font = false;
    FontInfo font{};
};

// Low wins over high, so a reversed rectangle still gives a value.
int16_t clamp_to(int16_t value, int16_t low, int16_t high) {
    return std::max(low, std::min(value, high));
}

// The box in window coordinates: along an axis that is not mapped it spans
// the stand-in, the whole view.
void draw_box(const View& view) {
    draw_zoom_box(view.x_mapped ? *view.x1 : STAND_IN_MIN, view.y_mapped ? *view.y1 : STAND_IN_MIN,
                  view.x_mapped ? *view.x2 : STAND_IN_MAX, view.y_mapped ? *view.y2 : STAND_IN_MAX);
}

// Corner 1 stays the lower left and corner 2 the upper right.
void order_corners(View& view) {
    if (*view.x1 > *view.x2) std::swap(*view.x1, *view.x2);
    if (*view.y1 > *view.y2) std::swap(*view.y1, *view.y2);
}

void set_mouse_ranges(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const PixelPosition low = pixel_to_mouse(left, top);
    const PixelPosition high = pixel_to_mouse(right, bottom);
    mouse_set_x_range(low.x, high.x);
    mouse_set_y_range(low.y, high.y);
}

bool software_pointer_ready() {
    return pointer_mask_image != nullptr && pointer_shape_image != nullptr &&
           pointer_save_image != nullptr;
}

void show_cursor(const View& view) {
    if (mouse_present) {
        const ViewPoint screen = get_phys_coord(view.cursor_x, view.cursor_y);
        const PixelPosition at = pixel_to_mouse(screen.x, screen.y);
        mouse_set_position(at.x, at.y);
    } else if (software_pointer_ready()) {
        get_image(view.cursor_x, view.cursor_y, static_cast<int16_t>(view.cursor_x + POINTER_LAST_PX),
                  static_cast<int16_t>(view.cursor_y + POINTER_LAST_PX), pointer_save_image);
        put_image(view.cursor_x, view.cursor_y, pointer_mask_image, IMAGE_AND);
        put_image(view.cursor_x, view.cursor_y, pointer_shape_image, IMAGE_XOR);
    }
}

// Where the pointer was for an event: for a press of one button, where that
// button went down (the pointer may have moved on since, as in a drag, by
// however much the debounce wait let it); else where it is now.
PixelPosition pointer_of(KeyCode event) {
    struct ButtonBit {
        KeyCode bits;
        int16_t button;  // as the driver numbers them
    };
    constexpr ButtonBit BUTTONS[] = {{KC_LEFT_BUTTON, 0}, {KC_RIGHT_BUTTON, 1}, {KC_MIDDLE_BUTTON, 2}};
    constexpr KeyCode ANY_BUTTON = KC_LEFT_BUTTON | KC_RIGHT_BUTTON | KC_MIDDLE_BUTTON;
    PixelPosition at;
    mouse_get_state(nullptr, &at.x, &at.y);
    for (const ButtonBit& b : BUTTONS) {
        if ((event & ANY_BUTTON) != b.bits) continue;
        uint16_t presses = 0;
        PixelPosition pressed;
        if (mouse_get_press_info(b.button, nullptr, &presses, &pressed.x, &pressed.y) != 0) at = pressed;
    }
    return at;
}

// After an event: the cursor jumps to the mouse pointer, or the software
// pointer gives the screen back.
void follow_pointer(View& view, KeyCode event) {
    if (mouse_present) {
        const PixelPosition mouse = pointer_of(event);
        const PixelPosition screen = mouse_to_pixel(mouse.x, mouse.y);
        const ViewPoint at = get_view_coord(screen.x, screen.y);
        view.cursor_x = view.target_x = at.x;
        view.cursor_y = view.target_y = at.y;
    } else if (software_pointer_ready()) {
        put_image(view.cursor_x, view.cursor_y, pointer_save_image, IMAGE_COPY);
    }
}

void edit_box(View& view, uint8_t edges) {
    draw_box(view);
    const WindowPoint at = get_window_coord(view.cursor_x, view.cursor_y);
    if (view.x_mapped && (edges & EDGE_LEFT)) *view.x1 = at.x;
    if (view.y_mapped && (edges & EDGE_BOTTOM)) *view.y1 = at.y;
    if (view.x_mapped && (edges & EDGE_RIGHT)) *view.x2 = at.x;
    if (view.y_mapped && (edges & EDGE_TOP)) *view.y2 = at.y;
    order_corners(view);
    draw_box(view);
}

// Carries out one key's command; the end commands are left to the caller.
void act(View& view, const ViewKey& key) {
    switch (key.command) {
        case ViewCommand::EDIT_BOX:
            edit_box(view, key.box_edges);
            break;
        case ViewCommand::MOVE_CURSOR:
            view.target_x = static_cast<int16_t>(view.cursor_x + key.dx_px);
            view.target_y = static_cast<int16_t>(view.cursor_y + key.dy_px);
            break;
        case ViewCommand::JUMP_CURSOR:
            view.target_x = key.to_right ? view.rect.right : view.rect.left;
            view.target_y = key.to_bottom ? view.rect.bottom : view.rect.top;
            break;
        case ViewCommand::NOTHING:
        case ViewCommand::ACCEPT:
        case ViewCommand::ZOOM_OUT:
        case ViewCommand::READOUT:
            break;
    }
    if (view.target_x != view.cursor_x || view.target_y != view.cursor_y) {
        view.cursor_x = view.target_x = clamp_to(view.target_x, view.rect.left, view.rect.right);
        view.cursor_y = view.target_y = clamp_to(view.target_y, view.rect.top, view.rect.bottom);
    }
}

// The cursor's window coordinates in a small box at the view's bottom left;
// along an axis that is not mapped, the area's lower bound, its one value
// when it has no extent.
void show_readout(const View& view) {
    if (mouse_present) mouse_hide_pointer();
    WindowPoint at = get_window_coord(view.cursor_x, view.cursor_y);
    if (!view.x_mapped) at.x = view.entry.x_min;
    if (!view.y_mapped) at.y = view.entry.y_min;
    const int16_t h = view.font.pixel_height;
    const int16_t w = view.font.average_width;
    const auto box_left = static_cast<int16_t>(view.rect.left + READOUT_LEFT_PX);
    set_viewport(box_left, static_cast<int16_t>(view.rect.bottom - 3 * h - 4),
                 static_cast<int16_t>(box_left + READOUT_WIDTH_CHARS * w),
                 static_cast<int16_t>(view.rect.bottom - (h >> 1)));
    clear_screen(CLEAR_VIEWPORT);
    char line[32];
    std::snprintf(line, sizeof line, " X = %-+8.8g", at.x);
    move_to(0, static_cast<int16_t>(h >> 2));
    out_gtext(line);
    std::snprintf(line, sizeof line, " Y = %-+8.8g", at.y);
    move_to(0, static_cast<int16_t>(h + 2));
    out_gtext(line);
    set_viewport(view.rect.left, view.rect.top, view.rect.right, view.rect.bottom);
    if (mouse_present) mouse_show_pointer();
}

// A box of no width or height gets 1/100 of the entry extent. An axis where
// that adds nothing (an extent of a few units in the last place, where the
// hundredth rounds away) or ends past the largest double keeps its entry
// bounds, so zooming in never reaches a zero extent.
void widen_axis(double& low, double& high, double entry_min, double entry_max) {
    if (low < high) return;
    high = low + (entry_max - entry_min) / MINIMUM_EXTENT_DIVISOR;
    if (!extent_is_plottable(low, high)) {
        low = entry_min;
        high = entry_max;
    }
}

void widen_to_minimum(View& view) {
    if (view.x_mapped) widen_axis(*view.x1, *view.x2, view.entry.x_min, view.entry.x_max);
    if (view.y_mapped) widen_axis(*view.y1, *view.y2, view.entry.y_min, view.entry.y_max);
}

// The margins between the box (low..high) and the entry area grow by the
// ratio of the entry extent to the box's. A box with no extent (only after
// entering with none) stays as it is. An axis whose new bounds or extent
// would not be finite keeps its entry bounds, so zooming out again and again
// stops at the largest doubles instead of reaching infinity.
void zoom_out_axis(double& low, double& high, double entry_min, double entry_max) {
    const double box_extent = high - low;
    if (!(box_extent > 0.0)) return;
    const double entry_extent = entry_max - entry_min;
    double new_low = low - (low - entry_min) * entry_extent / box_extent;
    double new_high = high + (entry_max - high) * entry_extent / box_extent;
    if (!extent_is_plottable(new_low, new_high)) {
        // A margin times the extent can overflow where the new bound does not.
        const double ratio = entry_extent / box_extent;
        new_low = low - (low - entry_min) * ratio;
        new_high = high + (entry_max - high) * ratio;
    }
    if (!extent_is_plottable(new_low, new_high)) {
        new_low = entry_min;
        new_high = entry_max;
    }
    low = new_low;
    high = new_high;
}

View enter_view(int16_t left, int16_t top, int16_t right, int16_t bottom, double& x1, double& y1,
                double& x2, double& y2, const VideoConfig& config) {
    View view;
    view.rect = ScreenRect{left, top, right, bottom};
    view.x1 = &x1;
    view.y1 = &y1;
    view.x2 = &x2;
    view.y2 = &y2;
    view.have_font = get_font_info(&view.font) >= 0;
    order_corners(view);
    view.entry = PlotArea{x1, y1, x2, y2};
    view.x_mapped = extent_is_plottable(x1, x2);
    view.y_mapped = extent_is_plottable(y1, y2);

    set_viewport(left, top, right, bottom);
    const PlotArea window = window_area(view.entry);
    set_window(true, window.x_min, window.y_min, window.x_max, window.y_max);
    if (mouse_present) set_mouse_ranges(left, top, right, bottom);
    view.cursor_x = view.target_x = static_cast<int16_t>((left + right + 1) / 2);
    view.cursor_y = view.target_y = static_cast<int16_t>((top + bottom + 1) / 2);

    set_write_mode(WRITE_XOR);
    set_color(config.colours > 4 ? static_cast<int16_t>(config.colours - 1) : int16_t{1});
    flush_input();
    if (mouse_present) {
        const PixelPosition at = pixel_to_mouse(view.cursor_x, view.cursor_y);
        mouse_set_position(at.x, at.y);
        mouse_show_pointer();
    }
    draw_box(view);
    return view;
}

void leave_view(View& view, ViewCommand end, const VideoConfig& config) {
    draw_box(view);
    set_write_mode(WRITE_PLAIN);
    widen_to_minimum(view);
    if (end == ViewCommand::ZOOM_OUT) {
        if (view.x_mapped) zoom_out_axis(*view.x1, *view.x2, view.entry.x_min, view.entry.x_max);
        if (view.y_mapped) zoom_out_axis(*view.y1, *view.y2, view.entry.y_min, view.entry.y_max);
    }
    const auto last_col = static_cast<int16_t>(config.pixels_across - 1);
    const auto last_row = static_cast<int16_t>(config.pixels_down - 1);
    set_viewport(0, 0, last_col, last_row);
    if (mouse_present) {
        mouse_hide_pointer();
        set_mouse_ranges(0, 0, last_col, last_row);
    }
}

}  // namespace

void zoom_view(int16_t left, int16_t top, int16_t right, int16_t bottom, double& x1, double& y1,
               double& x2, double& y2) {
    VideoConfig config;
    get_video_config(&config);
    View view = enter_view(left, top, right, bottom, x1, y1, x2, y2, config);
    for (;;) {
        show_cursor(view);
        int16_t mouse_x = 0;
        int16_t mouse_y = 0;
        const KeyCode event = wait_for_input(INPUT_FLUSH_WAIT, &mouse_x, &mouse_y);
        follow_pointer(view, event);
        const ViewKey& key = find_view_key(event);
        if (key.command == ViewCommand::ACCEPT || key.command == ViewCommand::ZOOM_OUT) {
            leave_view(view, key.command, config);
            return;
        }
        act(view, key);
        if (view.have_font && key.command == ViewCommand::READOUT) show_readout(view);
    }
}
