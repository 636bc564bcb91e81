// libFuzzer target: the font reader and the font services over it.
#include "font_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz_font_input(data, size); }
