// Saving and retrieving the relation data file on the settings screen's text
// screen, with the messages and waits the user sees.

#include "files/relation_file.h"

#include "console/input.h"
#include "display/display.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/regular_file.h"

#include <cstdio>

namespace {

void show_and_wait(const char* message) {
    int16_t x = 0, y = 0;
    out_text(message);
    wait_for_input(INPUT_FLUSH_WAIT, &x, &y);
}

}  // namespace

RelationDecode read_relation_record(std::FILE* file, RelationSettings* record) {
    RelationImage image{};
    const size_t size = std::fread(image.data(), 1, image.size(), file);
    return decode_relation_record(image.data(), size, record);
}

void save_relation_file(const char* file_name) {
    pc::Machine& m = pc::machine();
    clear_screen(CLEAR_SCREEN);
    pc::SafeWrite w;
    if (!pc::safe_write_begin(m, w, file_name)) {
        show_and_wait("\nError saving file.");
        return;
    }
    out_text("\nSaving data file...");
    const RelationImage image = encode_relation_record(settings);
    const bool written = pc::safe_write_bytes(m, w, image.data(), image.size());
    // The old file stays in place unless every byte reached the new one.
    if (!written) {
        pc::safe_write_abort(w);
        show_and_wait("\nError saving file.");
        return;
    }
    if (!pc::safe_write_commit(m, w)) show_and_wait("\nError saving file.");
}

void retrieve_relation_file(const char* file_name) {
    std::FILE* file = pc::dos_open_regular(file_name);
    if (file == nullptr) {
        show_and_wait("\nError retrieving file.");
        return;
    }
    out_text("\nRetrieving data file...");
    const RelationDecode read = read_relation_record(file, &settings);
    std::fclose(file);
    if (read != RelationDecode::OK)
        show_and_wait("\nInvalid Relation datafile.");
}
