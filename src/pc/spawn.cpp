// Starting a child program with an argument vector and waiting for it.
#include "pc/dos.h"
#include "pc/machine.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

// Passed to posix_spawn, so the child inherits this process's environment.
extern char** environ;

namespace pc {

namespace {

SpawnResult result_of_errno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return SpawnResult::NOT_FOUND;
    case ENOMEM:
    // An argument list and environment too large for the system count as a memory shortage too.
    case E2BIG:
        return SpawnResult::NO_MEMORY;
    default:
        return SpawnResult::OTHER;
    }
}

// Waits for the child, calling the host's child_running hook between looks
// when there is one.
pid_t wait_for_child(Machine& m, pid_t pid, int* status) {
    // With no hook to call, the wait can block inside waitpid; a signal that interrupts it only
    // restarts the wait.
    if (m.host.child_running == nullptr) {
        pid_t waited = 0;
        do {
            waited = waitpid(pid, status, 0);
        } while (waited < 0 && errno == EINTR);
        return waited;
    }
    for (;;) {
        const pid_t waited = waitpid(pid, status, WNOHANG);
        // With WNOHANG, 0 means the child is still running. Only that and an interrupted call go
        // on to the hook, so a child that has ended by the first look never triggers it.
        if (waited != 0 && !(waited < 0 && errno == EINTR)) return waited;
        m.host.child_running(m, m.host.context, pid);
        // The whole pause is in the nanoseconds field, which nanosleep accepts only below one
        // second, so CHILD_CHECK_MS must stay under 1000.
        timespec pause{0, CHILD_CHECK_MS * 1000000L};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

// Brackets the run with before_child and after_child on every path, including a failed start. The
// argv entries point into args and host_path, which must outlive the spawn call. When the start
// fails here, *exit_status keeps its old value.
SpawnResult host_spawn_wait(Machine& m, const std::string& host_path, const std::vector<std::string>& args,
                            int* exit_status) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    if (argv.empty()) argv.push_back(const_cast<char*>(host_path.c_str()));
    argv.push_back(nullptr);

    if (m.host.before_child != nullptr) m.host.before_child(m, m.host.context);
    if (m.host.spawn != nullptr) {
        const SpawnResult result = m.host.spawn(m, m.host.context, host_path, args, exit_status);
        if (m.host.after_child != nullptr) m.host.after_child(m, m.host.context);
        return result;
    }
    pid_t pid = 0;
    // glibc reports a failed exec as posix_spawn's own result.
    const int error = posix_spawn(&pid, host_path.c_str(), nullptr, nullptr, argv.data(), environ);
    SpawnResult result = SpawnResult::STARTED;
    if (error != 0) {
        result = result_of_errno(error);
    } else {
        int status = 0;
        const pid_t waited = wait_for_child(m, pid, &status);
        if (exit_status != nullptr) {
            // The child did start, so a failed wait still returns STARTED and shows only as -1
            // here. A child ended by signal 9 gives 128 + 9 = 137.
            if (waited < 0) *exit_status = -1;
            else if (WIFEXITED(status)) *exit_status = WEXITSTATUS(status);
            else *exit_status = 128 + WTERMSIG(status);
        }
    }
    if (m.host.after_child != nullptr) m.host.after_child(m, m.host.context);
    return result;
}

SpawnResult dos_spawn_wait(Machine& m, const std::string& path, const std::vector<std::string>& args,
                           int* exit_status) {
    return host_spawn_wait(m, dos_host_path(path), args, exit_status);
}

}  // namespace pc
