// How the text of an edited field goes back into the settings record: the
// resolutions as integers, the bounds and values as floating-point numbers,
// and the axis roles typed into a variable's field.
//
//   settings.horizontal_resolution = resolution_from_text("300", 16);   // 44
//   settings.area.x_min = number_from_text("2.5 km");                   // 2.5
//   store_variable_field(settings, 0, "v");                             // vertical axis
#pragma once

#include "settings/relation_settings.h"

#include <cstdint>

// The decimal integer that text begins with (blanks and tabs, a sign, digits)
// taken in 16 bits; its low 8 bits, or old when it is 0 or there are no digits.
uint8_t resolution_from_text(const char* text, uint8_t old);
// The longest decimal number text begins with (white space, a sign, digits
// with a point and an exponent); 0.0 when there is none.
double number_from_text(const char* text);
// A variable's field: a role letter (h/i horizontal, v/d vertical, either
// case) makes entry the axis variable and moves the other role aside;
// anything else is the entry's new value. The two axes never end equal.
void store_variable_field(RelationSettings& s, uint8_t entry, const char* text);
