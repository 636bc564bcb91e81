// The mouse driver: pointer position on its virtual screen, button state,
// press and release counters, ranges, and the visibility counter (the pointer
// shows while it is 0 or more; a reset sets it to -1).
//
// The virtual screen is 640 units wide and 200, 350 or 480 high by video mode;
// mode 8 (720 x 348) has a virtual screen of its own size. A front end moves
// the pointer and presses buttons with mouse_move and mouse_button; the
// program uses the driver services, as through INT 33h.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct Machine;

inline constexpr uint16_t BUTTON_LEFT = 0x01;
inline constexpr uint16_t BUTTON_RIGHT = 0x02;
inline constexpr uint16_t BUTTON_MIDDLE = 0x04;

struct VirtualScreen {
    int16_t width = 640;
    int16_t height = 200;
};

// The driver's virtual screen in a video mode.
VirtualScreen mouse_virtual_screen(int mode);

struct ButtonEvents {
    uint16_t count = 0;  // since the last query
    int16_t x = 0;       // position of the last one
    int16_t y = 0;
};

struct MouseDriver {
    bool installed = true;
    int16_t visibility = -1;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t buttons = 0;
    int16_t min_x = 0, max_x = 639;
    int16_t min_y = 0, max_y = 199;
    std::array<ButtonEvents, 3> presses{};
    std::array<ButtonEvents, 3> releases{};
    // How often the program has read the buttons (functions 3, 5 and 6): a
    // front end keeps a press down until the program has read it once.
    uint32_t button_reads = 0;
};

// --- front end side ---------------------------------------------------------
// Moves the pointer, clamped to the driver's ranges.
void mouse_move(MouseDriver& d, int x, int y);
// A button (BUTTON_LEFT, ...) goes down or up at the current position.
void mouse_button(MouseDriver& d, uint16_t button, bool down);
// The same at the event's own position (x, y), where the pointer then is
// (clamped to the ranges): a press is recorded where it happened, whatever
// moves a front end handled before it.
void mouse_button(MouseDriver& d, uint16_t button, bool down, int x, int y);
bool mouse_pointer_visible(const MouseDriver& d);

// --- the driver services (INT 33h) -------------------------------------------
// Function 0 / 21h: true when a driver is installed. Hides the pointer
// (counter -1), centres it, sets the ranges to the virtual screen of the
// current video mode and clears the counters.
bool mouse_reset(Machine& m);
void mouse_show(Machine& m);                 // 1
void mouse_hide(Machine& m);                 // 2
// 3, mouse_state, polls the host: it is inline in machine.h.
void mouse_set_position(Machine& m, int x, int y);  // 4, clamped to the ranges
// 5 and 6: presses or releases of one button (0 left, 1 right, 2 middle) since
// the last call, with the position of the last one; the count is then reset.
// Returns the current button mask.
uint16_t mouse_press_info(Machine& m, int button, ButtonEvents* out);
uint16_t mouse_release_info(Machine& m, int button, ButtonEvents* out);
void mouse_set_x_range(Machine& m, int min, int max);  // 7, puts min <= max
void mouse_set_y_range(Machine& m, int min, int max);  // 8

}  // namespace pc
