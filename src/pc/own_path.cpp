/*
 * Reads the kernel's link to the running executable, using the returned length as readlink adds no
 * terminator.
 */
#include "pc/own_path.h"

#include <climits>
#include <unistd.h>

std::string own_program_path(const char* argv0) {
    char resolved[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    if (n > 0) return std::string(resolved, size_t(n));
    return argv0 ? argv0 : "";
}
