// The mouse driver layer: one call per driver service the programs use, the
// start-up detection, and the software pointer that velmora's interactive
// view draws itself when no driver is installed.
#pragma once

#include <cstdint>

// Function 0: 0xFFFF (as -1) when a driver is installed, 0 when not.
int16_t mouse_reset();
// Function 21h: -1 when the driver answers, 0 otherwise.
int16_t mouse_software_reset();
// mouse_present := mouse_software_reset(); returns it.
int16_t init_mouse();
void mouse_show_pointer();
void mouse_hide_pointer();
// Button mask; stores the buttons and position through non-null pointers.
uint16_t mouse_get_state(uint16_t* buttons, int16_t* x, int16_t* y);
void mouse_set_position(int16_t x, int16_t y);
// Presses of a button (0 left, 1 right, 2 middle) since the last call and the
// position of the last one. Returns the press count.
uint16_t mouse_get_press_info(int16_t button, uint16_t* status, uint16_t* count,
                              int16_t* x, int16_t* y);
void mouse_set_x_range(int16_t min, int16_t max);
void mouse_set_y_range(int16_t min, int16_t max);

// The 16 x 16 pointer of the interactive view without a driver, one word per
// row, bit 15 the leftmost pixel.
extern const uint16_t POINTER_SCREEN_MASK[16];
extern const uint16_t POINTER_SHAPE_MASK[16];
// Null until build_software_pointer allocated them.
extern uint8_t* pointer_mask_image;   // put with IMAGE_AND
extern uint8_t* pointer_shape_image;  // put with IMAGE_XOR
extern uint8_t* pointer_save_image;   // the screen under the pointer
void build_software_pointer();
