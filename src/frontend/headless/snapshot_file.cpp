// Snapshot names confined to their directory, and the files written through
// the safe writer.
#include "frontend/headless/snapshot_file.h"

#include "pc/dos.h"
#include "pc/machine.h"

// The ".." test applies anywhere in the name, so "a..b" is refused while "a.b" passes.
bool snapshot_name_is_plain(std::string_view name) {
    return !name.empty() && name.size() <= MAX_SNAPSHOT_NAME_BYTES && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string snapshot_file_path(const std::string& dir, const std::string& name, const char* extension) {
    // An empty dir gets no slash, since "/" + name would point at the root directory.
    return (dir.empty() ? std::string{} : dir + "/") + name + extension;
}

bool write_snapshot_file(const std::string& dir, const std::string& name, const char* extension,
                         std::string_view bytes) {
    if (!snapshot_name_is_plain(name)) return false;
    pc::Machine& m = pc::machine();
    pc::SafeWrite w;
    if (!pc::safe_write_begin_entry(m, w, snapshot_file_path(dir, name, extension))) return false;
    // Once the write has begun, each way out ends it: abort after failed bytes, commit otherwise.
    if (!pc::safe_write_bytes(m, w, bytes.data(), bytes.size())) {
        pc::safe_write_abort(w);
        return false;
    }
    return pc::safe_write_commit(m, w);
}
