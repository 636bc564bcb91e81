// The zoom box's moving dashes: each new drawing of the box uses the next
// phase of the dash pattern, and the erase that follows uses the same one, so
// the XOR pair leaves the screen as it was.
#include "plot/plot.h"

#include "console/input.h"
#include "console/mouse.h"
#include "display/display.h"

ZoomBoxDash zoom_box_dash;

namespace {

// Shifted right by the phase, its low 16 bits give CCCC, 6666, 3333, 9999.
constexpr uint32_t DASH_PATTERN = 0x000CCCCC;
constexpr uint8_t DASH_PHASES = 4;

}  // namespace

void draw_zoom_box(double x1, double y1, double x2, double y2) {
    if (zoom_box_dash.toggle) {
        zoom_box_dash.phase = static_cast<uint8_t>((zoom_box_dash.phase + 1) % DASH_PHASES);
    }
    zoom_box_dash.toggle = !zoom_box_dash.toggle;
    const auto style = static_cast<uint16_t>((DASH_PATTERN >> zoom_box_dash.phase) & 0xFFFF);
    if (mouse_present) mouse_hide_pointer();
    set_line_style(style);
    rectangle_w(RECT_BORDER, x1, y1, x2, y2);
    if (mouse_present) mouse_show_pointer();
}
