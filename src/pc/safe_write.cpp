// Safe replacement of a file: a temporary file beside the target takes its
// place only once every byte is written, flushed to disk and closed. A
// symbolic link is followed, so its target is replaced and the link stays,
// unless the kernel itself would refuse to follow it (another user's link in
// a sticky world-writable directory); a file with several hard links gets a
// new file under the saved name only.
#include "pc/dos.h"
#include "pc/machine.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pc {

namespace {

std::string directory_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

// Links followed before giving up, as the kernel does (ELOOP).
constexpr int MAX_LINK_HOPS = 40;

// The kernel's rule for links in shared directories: in a sticky directory
// that anyone may write, only a link of this user or of the directory's
// owner is followed, so that nobody can plant a link to another's file there.
bool kernel_would_follow(const std::string& link_path, const struct stat& link) {
    const std::string dir = directory_of(link_path);
    struct stat directory {};
    if (stat(dir.empty() ? "." : dir.c_str(), &directory) != 0) return false;
    const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == directory.st_uid;
}

// The file a save replaces: path itself, or the file a symbolic link (and any
// link it names) points to, so that the links stay links. A relative link is
// taken from its own directory. Empty when the links loop, cannot be read or
// are links the kernel would not follow.
std::string without_links(std::string path) {
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (!kernel_would_follow(path, st)) return {};
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size()) return {};
        target.resize(static_cast<size_t>(length));
        path = target.front() == '/' ? target : directory_of(path) + target;
    }
    return {};
}

// The temporaries being written, for a signal handler to remove: a slot is
// claimed, then its path filled in and published, all without locks.
struct TemporarySlot {
    std::atomic<bool> claimed{false};
    std::atomic<bool> published{false};
    char path[PATH_MAX] = {};
};
constexpr size_t TEMPORARY_SLOTS = 16;
std::array<TemporarySlot, TEMPORARY_SLOTS> temporaries;

// Notes a temporary; -1 when every slot is taken or the path is too long
// (the write goes on, only a signal would leave that temporary behind).
int note_temporary(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (size_t i = 0; i < temporaries.size(); ++i) {
        bool free_slot = false;
        if (!temporaries[i].claimed.compare_exchange_strong(free_slot, true)) continue;
        std::memcpy(temporaries[i].path, path.c_str(), path.size() + 1);
        temporaries[i].published.store(true);
        return int(i);
    }
    return -1;
}

void forget_temporary(int slot) {
    if (slot < 0) return;
    temporaries[size_t(slot)].published.store(false);
    temporaries[size_t(slot)].claimed.store(false);
}

// The hidden temporary's name beside final_path: "." + the final name + "." +
// six random characters, the final name cut so that the whole stays within
// NAME_MAX whenever the final name does.
constexpr size_t RANDOM_CHARACTERS = 6;
constexpr size_t TEMPORARY_EXTRA = 2 + RANDOM_CHARACTERS;  // the two dots and the random part

std::string temporary_name(const std::string& final_path) {
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const size_t slash = final_path.rfind('/');
    const std::string base = slash == std::string::npos ? final_path : final_path.substr(slash + 1);
    std::string name = directory_of(final_path) + "." + base.substr(0, NAME_MAX - TEMPORARY_EXTRA) + ".";
    std::array<unsigned char, RANDOM_CHARACTERS> random{};
    if (getentropy(random.data(), random.size()) != 0) {
        // No random bytes yet: a counter and the process id still differ from
        // run to run, and O_EXCL turns a clash into another try.
        static std::atomic<uint64_t> counter{0};
        uint64_t mix = (counter++ + 1) * 2654435761u ^ static_cast<uint64_t>(getpid());
        for (unsigned char& r : random) {
            r = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005u + 1442695040888963407u;
            r ^= static_cast<unsigned char>(mix >> 56);
        }
    }
    for (const unsigned char r : random) name += ALPHABET[r % (sizeof ALPHABET - 1)];
    return name;
}

// Tries before giving up on creating a temporary (each name is new).
constexpr int TEMPORARY_TRIES = 100;

// Creates the temporary for final_path with the permission bits it will
// carry: the old file's (never set-user-ID, set-group-ID or sticky), else
// the ordinary 0666 that the kernel narrows by the umask. -1 on failure.
// The name is noted for a signal handler (*slot) before the file exists, so
// a signal that comes as the file is created still finds it.
int create_temporary(const std::string& final_path, std::string& temp_path, int* slot) {
    struct stat old {};
    const bool replaces = stat(final_path.c_str(), &old) == 0;
    const mode_t permissions = replaces ? (old.st_mode & 0777) : 0666;
    for (int attempt = 0; attempt < TEMPORARY_TRIES; ++attempt) {
        temp_path = temporary_name(final_path);
        *slot = note_temporary(temp_path);
        const int fd = open(temp_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, permissions);
        if (fd < 0) {
            forget_temporary(*slot);
            *slot = -1;
            if (errno == EEXIST) continue;
            break;
        }
        // The umask narrowed the old file's bits too; they are set as they were.
        if (replaces && fchmod(fd, permissions) != 0) {
            close(fd);
            unlink(temp_path.c_str());
            forget_temporary(*slot);
            *slot = -1;
            break;
        }
        return fd;
    }
    temp_path.clear();
    return -1;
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

namespace {

// Begins the write of final_path, the name the temporary takes in the end.
bool begin_at(SafeWrite& w, const std::string& final_path) {
    w = SafeWrite{};
    w.final_path = final_path;
    const size_t slash = w.final_path.rfind('/');
    const std::string base = slash == std::string::npos ? w.final_path : w.final_path.substr(slash + 1);
    // Only a file can be replaced by a file: a directory (or a FIFO, a
    // device) of that name fails the save before anything is written.
    struct stat existing {};
    const bool other_than_a_file = stat(w.final_path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode);
    if (base.empty() || base.size() > NAME_MAX || other_than_a_file) {
        w.failed = true;
        return false;
    }
    // A dot name keeps a left-over temporary file out of directory listings.
    std::string temp;
    int slot = -1;
    const int fd = create_temporary(w.final_path, temp, &slot);
    if (fd < 0) {
        w.failed = true;
        return false;
    }
    w.temp_path = temp;
    w.temporary_slot = slot;
    w.file = fdopen(fd, "wb");
    if (w.file == nullptr) {
        close(fd);
        safe_write_abort(w);
        return false;
    }
    return true;
}

}  // namespace

bool safe_write_begin_host(Machine& m, SafeWrite& w, const std::string& host_path) {
    (void)m;
    return begin_at(w, without_links(host_path));
}

bool safe_write_begin_entry(Machine& m, SafeWrite& w, const std::string& host_path) {
    (void)m;
    return begin_at(w, host_path);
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
        forget_temporary(w.temporary_slot);
        w.temporary_slot = -1;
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
    forget_temporary(w.temporary_slot);
    w.temporary_slot = -1;
    w.failed = true;
}

void safe_write_remove_temporaries() {
    for (TemporarySlot& slot : temporaries)
        if (slot.published.load()) unlink(slot.path);
}

}  // namespace pc
