// parse_rpn on arbitrary texts of up to 201 characters.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_relation(data, size, true, nullptr, 0);
    return 0;
}
