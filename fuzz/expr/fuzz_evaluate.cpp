// The evaluator on whatever either parser compiles, at points taken from the
// input: byte 0 picks the notation, the next bytes are up to four doubles,
// the rest is the text.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool rpn = (data[0] & 1) != 0;
    const size_t value_count = size_t(data[0] >> 1) % 5;
    double values[4] = {};
    size_t used = 1;
    for (size_t i = 0; i < value_count && used + sizeof(double) <= size; ++i, used += sizeof(double))
        std::memcpy(&values[i], data + used, sizeof(double));
    const size_t counted = (used - 1) / sizeof(double);
    fuzz_relation(data + used, size - used, rpn, values, counted);
    return 0;
}
