#include "frontend/quit_signals.h"

#include <array>
#include <csignal>
#include <cstdlib>

namespace {

constexpr std::array<int, 3> QUIT_SIGNALS = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t noted_signal = 0;

void note_signal(int signal) { noted_signal = signal; }

// The hooks the front end set, called after the check.
pc::Host inner;
int child_told = 0;  // pid of the child the signal was passed on to

void quit_if_signalled() {
    // Once: an exit handler that polled would otherwise call exit again.
    static bool leaving = false;
    if (noted_signal != 0 && !leaving) {
        leaving = true;
        std::exit(0);
    }
}

void checked_poll(pc::Machine& m, void*) {
    quit_if_signalled();
    if (inner.poll) inner.poll(m, inner.context);
}

void checked_waiting(pc::Machine& m, void*) {
    quit_if_signalled();
    if (inner.waiting) inner.waiting(m, inner.context);
}

void checked_delay(pc::Machine& m, void*, uint32_t ms) {
    quit_if_signalled();
    inner.delay(m, inner.context, ms);
}

// The launcher ends only after its child: the child is asked to quit too.
void checked_child_running(pc::Machine& m, void*, int child_pid) {
    if (noted_signal != 0 && child_told != child_pid) {
        child_told = child_pid;
        kill(child_pid, noted_signal);
    }
    if (inner.child_running) inner.child_running(m, inner.context, child_pid);
}

}  // namespace

void install_quit_signals() {
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : QUIT_SIGNALS) {
        // A signal the parent had ignored (nohup, a shell's background job)
        // stays ignored: the user asked that it not end the program.
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void wrap_hooks_with_quit_check(pc::Host& host) {
    inner = host;
    host.poll = checked_poll;
    host.waiting = checked_waiting;
    if (inner.delay) host.delay = checked_delay;
    host.child_running = checked_child_running;
    host.context = inner.context;
}
