// What fuzz_script does with one input, shared with the test that replays its
// corpus under the sanitizers.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
//       return fuzz_script_input(d, n);
//   }
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as a headless script and checks the events it gives (or the
// line it refuses). Returns 0; a broken promise of the reader aborts.
int fuzz_script_input(const uint8_t* data, size_t size);
