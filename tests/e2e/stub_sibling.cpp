// A stand-in for a program the launcher starts: it appends one line to the
// file named by LAUNCHER_STUB_RECORD, with its argument count, argv[0],
// argv[1] and its current directory separated by tabs, and exits with 0.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* record_path = std::getenv("LAUNCHER_STUB_RECORD");
    if (record_path == nullptr) return 1;
    std::FILE* record = std::fopen(record_path, "a");
    if (record == nullptr) return 1;
    char cwd[4096] = {};
    if (getcwd(cwd, sizeof cwd) == nullptr) cwd[0] = '\0';
    std::fprintf(record, "%d\t%s\t%s\t%s\n", argc, argc > 0 ? argv[0] : "(none)",
                 argc > 1 ? argv[1] : "(none)", cwd);
    std::fclose(record);
    return 0;
}
