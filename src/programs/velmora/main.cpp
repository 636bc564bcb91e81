/*
 * Answers --help and --version first, then refuses a command line that the parser finds invalid,
 * and otherwise starts the front end with velmora_main. Each early exit returns its status before
 * run_with_front_end is called.
 */
#include "frontend/frontend.h"
#include "programs/common/program_options.h"
#include "shell/startup.h"

namespace {

constexpr ProgramHelp HELP = {
    "velmora",
    "usage: velmora [cga] [FILE.REL]\n",
    "Plots relations in two variables: shades the plane where f(x, y) > 0 and\n"
    "where f(x, y) <= 0, in algebraic or RPN notation.\n"
    "\n"
    "  cga        use the 640 x 200 mode (any case); otherwise the best mode\n"
    "  FILE.REL   start with the settings of this relation file, as Retrieve\n"
    "             reads it (after \"--\" when its name begins with a dash)\n"
    "  --help     print this and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "VELMORA_SCRIPT=FILE runs without a window, reading keys and clicks from\n"
    "FILE; VELMORA_SNAPSHOTS=DIR is where its snapshots go.\n"};

}  // namespace

int main(int argc, char** argv) {
    const int answered = answer_help_or_version(HELP, argc, argv);
    if (answered >= 0) return answered;
    // Only the valid flag of the parse is used here; the rest of the result is dropped, and argc
    // and argv are passed on whole.
    if (!parse_velmora_arguments(argc, argv).valid) return usage_error(HELP);
    return run_with_front_end({"velmora", "VELMORA"}, argc, argv, velmora_main);
}
