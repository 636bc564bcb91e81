// libFuzzer target: the relation data file reader.
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_relation_file_input(data, size);
}
