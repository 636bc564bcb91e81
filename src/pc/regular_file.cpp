// Non-blocking opening of regular files for reading.
#include "pc/regular_file.h"

#include "pc/dos.h"
#include "pc/machine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pc {

std::FILE* open_regular_file(const std::string& host_path) {
    const int fd = open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st {};
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "rb");
    // Once fdopen succeeds, fclose closes the descriptor too; until then it must be closed here.
    if (file == nullptr) close(fd);
    return file;
}

std::FILE* dos_open_regular(std::string_view dos_path) {
    // The hook comes before the path lookup and the open, so both see the files it brought up to
    // date.
    host_files_wanted(machine());
    return open_regular_file(dos_host_path(dos_path));
}

ReadResult read_regular_file(const std::string& host_path, size_t max_bytes, std::string* text) {
    std::FILE* file = open_regular_file(host_path);
    if (file == nullptr) return ReadResult::CANNOT_OPEN;
    std::string contents;
    char chunk[65536];
    ReadResult result = ReadResult::OK;
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file);
        contents.append(chunk, got);
        // A file of exactly max_bytes passes; a larger one is dropped with at most one chunk read
        // beyond the limit.
        if (contents.size() > max_bytes) {
            result = ReadResult::TOO_LARGE;
            break;
        }
        // A short read means end of file or an error. A file of exactly 65536 bytes takes a second
        // read, which returns 0.
        if (got < sizeof chunk) {
            if (std::ferror(file)) result = ReadResult::READ_ERROR;
            break;
        }
    }
    std::fclose(file);
    // On any failure *text keeps its old contents.
    if (result == ReadResult::OK) *text = std::move(contents);
    return result;
}

}  // namespace pc
