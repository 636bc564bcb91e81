// What the fuzz targets do with one input, shared with the test that replays
// the seed corpus under the sanitizers.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
//       return fuzz_pcx_input(d, n);
//   }
#pragma once

#include <cstddef>
#include <cstdint>

// Loads the bytes as a PCX file in one of several graphics modes and adapters.
// Returns 0; a broken promise of the reader aborts.
int fuzz_pcx_input(const uint8_t* data, size_t size);

// Decodes the bytes as a relation data file and checks the record's limits
// and that a decoded record survives encoding; then takes it as Retrieve
// does, compiles it and plots a small area on a memory surface, as the file
// asks and with the exact flag flipped. Returns 0 or aborts.
int fuzz_relation_file_input(const uint8_t* data, size_t size);
