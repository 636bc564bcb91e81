// Exact plotting's promise under the fuzzer: an enclosure never claims what
// a point of its box contradicts.
#include "exact_fuzz_entry.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzz_exact_input(data, size) != 0) std::abort();
    return 0;
}
