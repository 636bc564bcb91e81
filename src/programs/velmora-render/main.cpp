// velmora-render: a relation, typed or from a relation file, drawn as velmora
// plots it (caption, axes, ticks, labels, textures) into a PNG or PCX picture
// of any size up to 16384 x 16384, in tiles on every core.
//
//   velmora-render 'x^2+y^2<16' -o circle.png --size 3840x2160
//   velmora-render --file PLOT.REL -o plot.pcx --threads 4
//
// Exit status: 0 drawn and written; 1 an unreadable or invalid relation file
// or an output that cannot be written; 2 the relation does not compile (the
// settings screen's message); 64 bad options.

#include "pc/dos.h"
#include "programs/common/program_options.h"
#include "render/render_picture.h"

#include <csignal>
#include <unistd.h>

namespace {

// A signal that ends the render takes the hidden temporary of the picture
// with it, and the status is the shell's 128 + the signal.
void remove_temporaries_and_exit(int signal) {
    pc::safe_write_remove_temporaries();
    _exit(128 + signal);
}

// Installs that handler for the signals that end a program from outside;
// one that was ignored at the start (nohup) stays ignored.
void install_end_signals() {
    struct sigaction action {};
    action.sa_handler = remove_temporaries_and_exit;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = answer_version("velmora-render", argc, argv); status >= 0) return status;
    install_end_signals();
    return render_main(argc, argv);
}
