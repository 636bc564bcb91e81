// One call per mouse driver service, over the machine's driver.

#include "console/mouse.h"

#include "console/input.h"
#include "pc/machine.h"

namespace {

// What function 0 and 21h leave in AX when a driver answers.
constexpr int16_t DRIVER_ANSWERED = -1;  // 0xFFFF

}  // namespace

// Forwards the mouse services to the driver of the one pc::machine(), turning its answers into the
// driver's own conventions: -1 or 0 for presence, and results stored through pointers. init_mouse
// records presence in mouse_present, which other console code tests before showing or hiding the
// pointer.
int16_t mouse_reset() {
    return pc::mouse_reset(pc::machine()) ? DRIVER_ANSWERED : 0;
}

int16_t mouse_software_reset() {
    return pc::mouse_reset(pc::machine()) ? DRIVER_ANSWERED : 0;
}

int16_t init_mouse() {
    mouse_present = mouse_software_reset();
    return mouse_present;
}

void mouse_show_pointer() {
    pc::mouse_show(pc::machine());
}

void mouse_hide_pointer() {
    pc::mouse_hide(pc::machine());
}

uint16_t mouse_get_state(uint16_t* buttons, int16_t* x, int16_t* y) {
    // Locals receive the position, so a caller may pass null for whatever it does not need.
    int16_t at_x = 0, at_y = 0;
    const uint16_t mask = pc::mouse_state(pc::machine(), &at_x, &at_y);
    if (buttons) *buttons = mask;
    if (x) *x = at_x;
    if (y) *y = at_y;
    return mask;
}

void mouse_set_position(int16_t x, int16_t y) {
    pc::mouse_set_position(pc::machine(), x, y);
}

uint16_t mouse_get_press_info(int16_t button, uint16_t* status, uint16_t* count,
                              int16_t* x, int16_t* y) {
    pc::ButtonEvents presses;
    const uint16_t mask = pc::mouse_press_info(pc::machine(), button, &presses);
    if (status) *status = mask;
    if (count) *count = presses.count;
    if (x) *x = presses.x;
    if (y) *y = presses.y;
    // Returns the count, unlike mouse_get_state, which returns the button mask; here the mask is
    // available only through status.
    return presses.count;
}

void mouse_set_x_range(int16_t min, int16_t max) {
    pc::mouse_set_x_range(pc::machine(), min, max);
}

void mouse_set_y_range(int16_t min, int16_t max) {
    pc::mouse_set_y_range(pc::machine(), min, max);
}
