// Code page 437, the PC's character set, against Unicode.
#pragma once

#include <cstdint>

// The Unicode character a code page 437 code shows as (0 shows as a blank,
// the control codes as their graphic symbols).
char32_t cp437_to_unicode(uint8_t code);
// The code page 437 code of a Unicode character, or -1 when it has none.
int unicode_to_cp437(char32_t ch);
