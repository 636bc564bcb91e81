// What the exact plotting fuzz target does with one input, shared with the
// test that replays its corpus under the sanitizers.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
//       if (fuzz_exact_input(d, n) != 0) std::abort();
//       return 0;
//   }
#pragma once

#include <cstddef>
#include <cstdint>

// Byte 0: bit 0 the notation (RPN when set). Then four doubles, the box
// (x from, x to, y from, y to, each pair in either order), one double, the
// value of every other variable, and the rest is the text. Compiles the
// text over x and y and checks the enclosure of the box at its corners, its
// middle, the integers and zero in it and points spread over it. Returns 0,
// or 1 when a point disagrees with the enclosure.
int fuzz_exact_input(const uint8_t* data, size_t size);
