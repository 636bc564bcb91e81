/*
 * Scans the arguments once for a standard option and turns the outcome into a status: 0 when
 * something was printed, -1 when the caller should go on with its own work. Both answering
 * functions use the same scan, so they agree on where options end and which option came first. Bad
 * usage goes to standard error with its own status.
 */
#include "programs/common/program_options.h"

#include <cstdio>
#include <string_view>

namespace {

void print_version(const char* name) {
    std::printf("%s %s\n", name, VELMORA_VERSION);
    std::puts("Copyright (C) 2026 The Velmora developers\n"
              "Licence GPL-2.0-or-later: the GNU General Public License, version 2 or later.\n"
              "This is free software; there is NO WARRANTY, to the extent permitted by law.");
}

// The first of --help and --version before a "--", or an empty view.
std::string_view first_standard_option(int argc, char** argv) {
    // Starts past the program's name; a null entry ends the scan even if argc promises more.
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == "--help" || arg == "--version") return arg;
    }
    // The empty view equals neither option name, so callers need no separate test for nothing
    // found.
    return {};
}

}  // namespace

int answer_help_or_version(const ProgramHelp& help, int argc, char** argv) {
    const std::string_view option = first_standard_option(argc, argv);
    if (option == "--help") {
        std::fputs(help.usage, stdout);
        std::fputs(help.details, stdout);
        return 0;
    }
    if (option == "--version") {
        print_version(help.name);
        return 0;
    }
    return -1;
}

int answer_version(const char* name, int argc, char** argv) {
    // A --help before it is the program's own parser's to answer.
    if (first_standard_option(argc, argv) != "--version") return -1;
    print_version(name);
    return 0;
}

int usage_error(const ProgramHelp& help) {
    std::fputs(help.usage, stderr);
    return USAGE_EXIT_STATUS;
}
