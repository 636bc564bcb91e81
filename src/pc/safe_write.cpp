// Safe replacement of a file: a temporary file beside the target takes its
// place only once every byte is written, flushed to disk and closed. A
// symbolic link is followed, so its target is replaced and the link stays; a
// file with several hard links gets a new file under the saved name only.
#include "pc/dos.h"
#include "pc/machine.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pc {

namespace {

std::string directory_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

// The mode a new file gets: the old file's, or the usual one under umask.
mode_t file_mode_for(const std::string& final_path) {
    struct stat st {};
    if (stat(final_path.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Links followed before giving up, as the kernel does (ELOOP).
constexpr int MAX_LINK_HOPS = 40;

// The file a save replaces: path itself, or the file a symbolic link (and any
// link it names) points to, so that the links stay links. A relative link is
// taken from its own directory. Empty when the links loop or cannot be read.
std::string without_links(std::string path) {
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size()) return {};
        target.resize(static_cast<size_t>(length));
        path = target.front() == '/' ? target : directory_of(path) + target;
    }
    return {};
}

void sync_directory(const std::string& dir) {
    const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);  // best effort: the rename itself has already happened
    close(fd);
}

}  // namespace

bool safe_write_begin(Machine& m, SafeWrite& w, std::string_view dos_path) {
    return safe_write_begin_host(m, w, dos_host_path(dos_path));
}

bool safe_write_begin_host(Machine& m, SafeWrite& w, const std::string& host_path) {
    (void)m;
    w = SafeWrite{};
    w.final_path = without_links(host_path);
    const size_t slash = w.final_path.rfind('/');
    const std::string base = slash == std::string::npos ? w.final_path : w.final_path.substr(slash + 1);
    // Only a file can be replaced by a file: a directory (or a FIFO, a
    // device) of that name fails the save before anything is written.
    struct stat existing {};
    const bool other_than_a_file = stat(w.final_path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode);
    if (base.empty() || other_than_a_file) {
        w.failed = true;
        return false;
    }
    // A dot name keeps a left-over temporary file out of directory listings.
    std::string temp = directory_of(w.final_path) + "." + base + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        w.failed = true;
        return false;
    }
    fchmod(fd, file_mode_for(w.final_path));
    w.temp_path = temp;
    w.file = fdopen(fd, "wb");
    if (w.file == nullptr) {
        close(fd);
        unlink(w.temp_path.c_str());
        w.temp_path.clear();
        w.failed = true;
        return false;
    }
    return true;
}

bool safe_write_bytes(Machine& m, SafeWrite& w, const void* data, size_t size) {
    if (w.failed || w.file == nullptr) return false;
    size_t allowed = size;
    const long limit = m.dos.fail_writes_after;
    if (limit >= 0 && w.written + static_cast<long>(size) > limit) {
        allowed = w.written < limit ? static_cast<size_t>(limit - w.written) : 0;
        w.failed = true;
    }
    if (allowed > 0 && std::fwrite(data, 1, allowed, w.file) != allowed) w.failed = true;
    w.written += static_cast<long>(allowed);
    return !w.failed;
}

bool safe_write_seek(SafeWrite& w, long offset) {
    if (w.failed || w.file == nullptr) return false;
    if (std::fseek(w.file, offset, SEEK_SET) != 0) w.failed = true;
    return !w.failed;
}

bool safe_write_commit(Machine& m, SafeWrite& w) {
    if (w.file == nullptr) {
        safe_write_abort(w);
        return false;
    }
    bool ok = !w.failed;
    ok = std::fflush(w.file) == 0 && ok;
    ok = fsync(fileno(w.file)) == 0 && ok;
    ok = std::fclose(w.file) == 0 && ok;
    w.file = nullptr;
    if (ok && std::rename(w.temp_path.c_str(), w.final_path.c_str()) == 0) {
        w.temp_path.clear();
        sync_directory(directory_of(w.final_path));
        if (m.host.file_written != nullptr) m.host.file_written(m, m.host.context, w.final_path);
        return true;
    }
    w.failed = true;
    safe_write_abort(w);
    return false;
}

void safe_write_abort(SafeWrite& w) {
    if (w.file != nullptr) {
        std::fclose(w.file);
        w.file = nullptr;
    }
    if (!w.temp_path.empty()) {
        unlink(w.temp_path.c_str());
        w.temp_path.clear();
    }
    w.failed = true;
}

}  // namespace pc
