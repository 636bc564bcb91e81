// The mouse driver services over the driver record.
#include "pc/mouse_driver.h"

#include "pc/machine.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pc {

namespace {

// The position here is also the index into presses and releases, and the button number that the
// query services take.
constexpr std::array<uint16_t, 3> BUTTON_BITS{BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE};

int16_t clamp16(int value, int16_t low, int16_t high) {
    return static_cast<int16_t>(std::clamp(value, static_cast<int>(low), static_cast<int>(high)));
}

int16_t to16(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

// Clears only the count, so a second query without new events gives count 0 but still the last
// position. A button number outside 0 to 2 gives all zeros and clears nothing.
uint16_t take_events(MouseDriver& d, std::array<ButtonEvents, 3>& events, int button, ButtonEvents* out) {
    if (button >= 0 && button < static_cast<int>(events.size())) {
        ButtonEvents& e = events[static_cast<size_t>(button)];
        if (out != nullptr) *out = e;
        e.count = 0;
    } else if (out != nullptr) {
        *out = ButtonEvents{};
    }
    return d.buttons;
}

}  // namespace

VirtualScreen mouse_virtual_screen(int mode) {
    switch (mode) {
    case 8:
        return VirtualScreen{720, 348};
    case 15:
    case 16:
        return VirtualScreen{640, 350};
    case 17:
    case 18:
        return VirtualScreen{640, 480};
    default:
        return VirtualScreen{640, 200};
    }
}

// The ranges must have min <= max, as std::clamp requires; the range setters swap their arguments
// to keep that.
void mouse_move(MouseDriver& d, int x, int y) {
    d.x = clamp16(x, d.min_x, d.max_x);
    d.y = clamp16(y, d.min_y, d.max_y);
}

void mouse_button(MouseDriver& d, uint16_t button, bool down) {
    // The mask may name several buttons, and only a change of state counts: with buttons at 0x01,
    // pressing 0x03 records a press of the right button alone.
    for (size_t i = 0; i < BUTTON_BITS.size(); ++i) {
        if ((button & BUTTON_BITS[i]) == 0) continue;
        const bool was_down = (d.buttons & BUTTON_BITS[i]) != 0;
        if (was_down == down) continue;
        ButtonEvents& e = down ? d.presses[i] : d.releases[i];
        e.count = static_cast<uint16_t>(e.count + 1);
        e.x = d.x;
        e.y = d.y;
        d.buttons = down ? static_cast<uint16_t>(d.buttons | BUTTON_BITS[i])
                         : static_cast<uint16_t>(d.buttons & ~BUTTON_BITS[i]);
    }
}

void mouse_button(MouseDriver& d, uint16_t button, bool down, int x, int y) {
    // The move comes first because the event takes its position from d.x and d.y.
    mouse_move(d, x, y);
    mouse_button(d, button, down);
}

bool mouse_pointer_visible(const MouseDriver& d) { return d.installed && d.visibility >= 0; }

// Held buttons and button_reads survive a reset. In mode 17 the ranges become 0 to 639 and 0 to
// 479, with the pointer at 320, 240.
bool mouse_reset(Machine& m) {
    MouseDriver& d = m.mouse;
    if (!d.installed) return false;
    const VirtualScreen screen = mouse_virtual_screen(m.video.info.mode);
    d.visibility = -1;
    d.min_x = 0;
    d.max_x = static_cast<int16_t>(screen.width - 1);
    d.min_y = 0;
    d.max_y = static_cast<int16_t>(screen.height - 1);
    d.x = static_cast<int16_t>(screen.width / 2);
    d.y = static_cast<int16_t>(screen.height / 2);
    d.presses = {};
    d.releases = {};
    return true;
}

void mouse_show(Machine& m) {
    // The counter stops at 0, so extra shows are not saved up, while two hides from 0 need two
    // shows.
    if (m.mouse.visibility < 0) ++m.mouse.visibility;
}

// Saturates at -32768; wrapping round to a positive count would make the pointer visible.
void mouse_hide(Machine& m) { m.mouse.visibility = to16(m.mouse.visibility - 1); }

void mouse_set_position(Machine& m, int x, int y) { mouse_move(m.mouse, x, y); }

uint16_t mouse_press_info(Machine& m, int button, ButtonEvents* out) {
    ++m.mouse.button_reads;
    return take_events(m.mouse, m.mouse.presses, button, out);
}

uint16_t mouse_release_info(Machine& m, int button, ButtonEvents* out) {
    ++m.mouse.button_reads;
    return take_events(m.mouse, m.mouse.releases, button, out);
}

void mouse_set_x_range(Machine& m, int min, int max) {
    if (min > max) std::swap(min, max);
    m.mouse.min_x = to16(min);
    m.mouse.max_x = to16(max);
    // Moving the pointer to where it already is clamps it into the new range.
    mouse_move(m.mouse, m.mouse.x, m.mouse.y);
}

void mouse_set_y_range(Machine& m, int min, int max) {
    if (min > max) std::swap(min, max);
    m.mouse.min_y = to16(min);
    m.mouse.max_y = to16(max);
    mouse_move(m.mouse, m.mouse.x, m.mouse.y);
}

}  // namespace pc
