// Composing, starting and reporting a menu entry's program.

#include "launcher/program_start.h"

#include "console/input.h"
#include "display/display.h"
#include "files/dos_path.h"
#include "pc/machine.h"

#include <array>

namespace {

struct FailureText {
    pc::SpawnResult result = pc::SpawnResult::OTHER;
    const char* text = "";
};

// Every reason that is not a missing file or a lack of memory, a file that
// cannot be executed for instance, is reported as OTHER.
constexpr std::array<FailureText, 3> FAILURE_TEXTS{{
    {pc::SpawnResult::NOT_FOUND, "\n\nCannot find "},
    {pc::SpawnResult::NO_MEMORY, "\n\nNot enough memory to load "},
    {pc::SpawnResult::OTHER, "\n\nUnable to load "},
}};

void report_failure(const char* text, const std::string& name) {
    const std::string message = std::string(text) + '"' + name + '"';
    out_text(message.c_str());
    int16_t x = 0, y = 0;
    // Holds the message on screen until there is input, because run_launcher clears the screen for
    // the menu as soon as start_program returns. The position is not used.
    wait_for_input(INPUT_FLUSH_WAIT, &x, &y);
}

}  // namespace

LaunchSettings launch_settings_from(const std::string& own_path, int argc, char** argv) {
    LaunchSettings launch;
    const size_t last_slash = own_path.rfind('/');
    // The slash is kept so that a name can be appended directly: "/opt/suite/launcher" gives
    // "/opt/suite/". Without a slash the directory stays empty and the path is the bare name.
    if (last_slash != std::string::npos) launch.directory = own_path.substr(0, last_slash + 1);
    if (argc > 1 && argv[1] != nullptr) {
        // substr stops at the end of a shorter argument: "cga" passes whole, "mono" becomes "mon".
        launch.passed_argument = std::string(argv[1]).substr(0, LAUNCH_ARGUMENT_LENGTH);
    }
    return launch;
}

std::string program_name_of(const LauncherEntry& entry) {
    if (entry.program_file == nullptr) return "";
    return split_path(entry.program_file).name;
}

std::string program_path_of(const LaunchSettings& launch, const LauncherEntry& entry) {
    return launch.directory + program_name_of(entry);
}

std::vector<std::string> child_arguments(const LaunchSettings& launch, const std::string& path) {
    // Two elements even when nothing is passed on; the second is then an empty string.
    return {path, launch.passed_argument};
}

const char* start_failure_text(pc::SpawnResult result) {
    for (const FailureText& failure : FAILURE_TEXTS) {
        if (failure.result == result) return failure.text;
    }
    // STARTED has no row in the table, so null tells start_program there is nothing to report.
    return nullptr;
}

pc::SpawnResult start_program(const LaunchSettings& launch, const LauncherEntry& entry) {
    const std::string path = program_path_of(launch, entry);
    int exit_status = 0;  // a child's status is not looked at
    // The path comes from the host's own, so it goes to the host variant, which keeps a '\' in a
    // directory name instead of turning it into a separator.
    const pc::SpawnResult result =
        pc::host_spawn_wait(pc::machine(), path, child_arguments(launch, path), &exit_status);
    const char* failure = start_failure_text(result);
    if (failure != nullptr) report_failure(failure, program_name_of(entry));
    return result;
}
