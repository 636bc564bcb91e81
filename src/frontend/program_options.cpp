/*
 * Scans the command line for --help or --version, prints the first one found to standard output
 * and returns 0 as the exit status; -1 means neither was there.
 */
#include "frontend/program_options.h"

#include <cstdio>
#include <string_view>

namespace {

void print_version(const char* name) {
    std::printf("%s %s\n", name, VELMORA_VERSION);
    std::puts("Licence GPL-2.0-or-later: the GNU General Public License, version 2 or later.\n"
              "This is free software; there is NO WARRANTY, to the extent permitted by law.");
}

}  // namespace

int answer_help_or_version(const ProgramHelp& help, int argc, char** argv) {
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string_view arg = argv[i];
        // Words after "--" are plain arguments, so a later "--help" is not answered.
        if (arg == "--") break;
        if (arg == "--help") {
            std::fputs(help.usage, stdout);
            std::fputs(help.details, stdout);
            return 0;
        }
        if (arg == "--version") {
            print_version(help.name);
            return 0;
        }
    }
    return -1;
}
