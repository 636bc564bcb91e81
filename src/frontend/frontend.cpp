/*
 * Chooses between a scripted run and a window, readies the shared machine for it and hands over to
 * the program. Order matters: the quit check wraps the host's hooks, so it comes after the front
 * end has started, and program_main runs last, on the finished machine.
 */
#include "frontend/frontend.h"

#include "frontend/headless/headless.h"
#include "frontend/quit_signals.h"
#include "pc/machine.h"
#include "pc/own_path.h"
#ifdef VELMORA_HAVE_SDL
#include "frontend/sdl/sdl_frontend.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string env_or(const std::string& name, const char* fallback) {
    const char* v = std::getenv(name.c_str());
    // A variable set to nothing counts as unset, so an empty PREFIX_SCRIPT selects the window.
    return v && *v ? v : fallback;
}

}  // namespace

int run_with_front_end(const ProgramIdentity& program, int argc, char** argv,
                       ProgramMain program_main) {
    pc::Machine& m = pc::machine();
    m.dos.program_path = own_program_path(argc > 0 ? argv[0] : nullptr);
    install_quit_signals();

    const std::string prefix = program.env_prefix;
    const std::string script = env_or(prefix + "_SCRIPT", "");
    if (!script.empty()) {
        start_headless(program.name, script, env_or(prefix + "_SNAPSHOTS", "."));
    } else {
        pc::configure_from_environment(m);
#ifdef VELMORA_HAVE_SDL
        if (!start_sdl(program.name)) return 1;
#else
        std::fprintf(stderr, "%s: built without a window; set %s_SCRIPT\n", program.name,
                     program.env_prefix);
        return 1;
#endif
    }
    wrap_hooks_with_quit_check(m.host);
    return program_main(argc, argv);
}
