// libFuzzer target: the headless script reader.
#include "script_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz_script_input(data, size); }
