/*
 * Answers --help and --version, checks the shape of the command line, then hands argc and argv
 * unchanged to the front end, which is given launcher_main to run. The order matters, because the
 * shape check refuses anything that begins with a dash.
 */
#include "frontend/frontend.h"
#include "programs/common/program_options.h"
#include "launcher/launcher.h"

namespace {

constexpr ProgramHelp HELP = {
    "launcher",
    "usage: launcher [OPTION]\n",
    "The suite's menu: starts velmora and its sibling programs from the\n"
    "launcher's own directory, passing on the first three characters of\n"
    "OPTION (such as cga).\n"
    "\n"
    "  --help     print this and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "LAUNCHER_SCRIPT=FILE runs without a window, reading keys and clicks from\n"
    "FILE; LAUNCHER_SNAPSHOTS=DIR is where its snapshots go.\n"};

// One word at most, and no option but --help and --version.
bool arguments_valid(int argc, char** argv) {
    // "launcher cga" passes; "launcher -x", a lone "--" and "launcher a b" do not.
    return argc <= 1 || (argc == 2 && argv[1][0] != '-');
}

}  // namespace

int main(int argc, char** argv) {
    const int answered = answer_help_or_version(HELP, argc, argv);
    if (answered >= 0) return answered;
    if (!arguments_valid(argc, argv)) return usage_error(HELP);
    return run_with_front_end({"launcher", "LAUNCHER"}, argc, argv, launcher_main);
}
