// The two options every program of the suite answers before it opens a
// window or reads anything: --help prints how to call it, --version its name,
// version and licence; both end the program with status 0.
//
//   constexpr ProgramHelp HELP = {"velmora", "usage: velmora [cga]\n", "Plots ...\n"};
//   const int status = answer_help_or_version(HELP, argc, argv);
//   if (status >= 0) return status;
#pragma once

// The exit status of a command line a program cannot read.
inline constexpr int USAGE_EXIT_STATUS = 64;

struct ProgramHelp {
    const char* name;     // as it prints itself in the version line
    const char* usage;    // the usage line, ending in a newline
    const char* details;  // what --help prints after it
};

// Looks at the arguments before a "--": on "--help" prints the usage and the
// details, on "--version" the name, version and licence, to standard output,
// and returns 0. Returns -1 when neither is there.
int answer_help_or_version(const ProgramHelp& help, int argc, char** argv);
// Only --version, for a program whose own option parser answers --help:
// when --version comes before any --help, prints the version and returns 0;
// else returns -1.
int answer_version(const char* name, int argc, char** argv);
// A command line the program cannot read: prints the usage line on standard
// error and returns USAGE_EXIT_STATUS.
int usage_error(const ProgramHelp& help);
