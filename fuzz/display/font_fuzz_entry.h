// What fuzz_font does with one input, shared with the test that replays its
// corpus under the sanitizers.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
//       return fuzz_font_input(d, n);
//   }
#pragma once

#include <cstddef>
#include <cstdint>

// Registers the bytes as a font file; then selects every font it gave, by
// number and by name and height, reads its metrics, measures and draws every
// character code. Returns 0; a broken promise of the font reader aborts.
int fuzz_font_input(const uint8_t* data, size_t size);
