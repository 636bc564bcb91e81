// Starting a menu entry's program: its path composed from the launcher's own
// directory, its command line (that path, then the passed-on
// argument), and the message for a start that failed.
//
//   LaunchSettings launch = launch_settings_from(pc::machine().dos.program_path, argc, argv);
//   start_program(launch, *entry_for_key('4'));   // waits until velmora ends
#pragma once

#include "launcher/launcher_entries.h"
#include "pc/dos.h"

#include <string>
#include <vector>

// At most this many characters of the launcher's first argument reach the child.
inline constexpr size_t LAUNCH_ARGUMENT_LENGTH = 3;

struct LaunchSettings {
    std::string directory;        // of the launcher's own path, up to its last '/', or empty
    std::string passed_argument;  // empty when the launcher had no argument
};

// Keeps the directory of own_path and the first LAUNCH_ARGUMENT_LENGTH
// characters of argv[1]; argv[0] is never looked at. own_path is the host's
// path of the program file, not a DOS path: only '/' separates directories,
// and a '\' or a "C:" is part of a name.
LaunchSettings launch_settings_from(const std::string& own_path, int argc, char** argv);

// The name the launcher looks for: the program file without its extension,
// since programs on this platform carry none ("velmora.exe" -> "velmora").
std::string program_name_of(const LauncherEntry& entry);

// The launcher's own directory joined with the program name: a host path.
std::string program_path_of(const LaunchSettings& launch, const LauncherEntry& entry);

// The child's argument vector: its path, then the passed-on argument.
std::vector<std::string> child_arguments(const LaunchSettings& launch, const std::string& path);

// The words that open the message for a failed start, by its reason;
// null for STARTED.
const char* start_failure_text(pc::SpawnResult result);

// Starts the entry's program and waits for it to end. A failed start writes
// its message with the quoted name and waits for a key. Returns the result.
pc::SpawnResult start_program(const LaunchSettings& launch, const LauncherEntry& entry);
