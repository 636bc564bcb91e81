// The program's own file, whatever the current directory and however it was
// started (a link in PREFIX/bin, a relative path): the programs find their
// label font, and the launcher its siblings, beside it.
//
//   const std::string self = own_program_path(argv[0]);   // "/usr/libexec/velmora/velmora"
#pragma once

#include <string>

// The real path of the running program (/proc/self/exe), links resolved;
// argv0 as given (or empty) when the system does not tell.
std::string own_program_path(const char* argv0);
