// --help and --version of every program: printed on standard output, status
// 0, and no window opened (the runs have no display to open one on).

#include <gtest/gtest.h>

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(fd);
    return text;
}

// The program run with no display and no script: anything that tried to open
// a window would fail and say so.
Outcome run_program(const std::string& program, const std::string& option) {
    const std::string path = std::string(VELMORA_BIN_DIR) + "/" + program;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name.ends_with("_SCRIPT")) continue;
        env.push_back(entry);
    }
    env.push_back("SDL_VIDEODRIVER=x11");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(path.c_str()), const_cast<char*>(option.c_str()),
                               nullptr};

    int out_pipe[2];
    int err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
    posix_spawn_file_actions_addclose(&actions, err_pipe[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out_pipe[1]);
    close(err_pipe[1]);
    Outcome run;
    // The outputs are small: reading one pipe after the other cannot block.
    run.out = read_all(out_pipe[0]);
    run.err = read_all(err_pipe[0]);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

// The suite's own programs print their usage and version lines in one form;
// velmora-render (when built) is held only to the conventions themselves.
struct Program {
    std::string name;
    bool own_form = true;
};

std::vector<Program> programs() {
    std::vector<Program> list = {{"velmora"}, {"launcher"}, {"velmora-calc"}};
    if (access((std::string(VELMORA_BIN_DIR) + "/velmora-render").c_str(), X_OK) == 0)
        list.push_back({"velmora-render", false});
    return list;
}

TEST(CommandLine, GivenHelpWhenRunThenTheUsageIsPrintedAndNoWindowOpens) {
    for (const Program& program : programs()) {
        const Outcome run = run_program(program.name, "--help");
        EXPECT_EQ(run.status, 0) << program.name << ": " << run.err;
        EXPECT_NE(run.out.find(program.name), std::string::npos) << program.name << ": " << run.out;
        EXPECT_NE(run.out.find("--help"), std::string::npos) << program.name;
        EXPECT_EQ(run.err, "") << program.name;
        if (program.own_form) {
            EXPECT_EQ(run.out.rfind("usage: " + program.name, 0), 0u) << program.name << ": " << run.out;
            EXPECT_NE(run.out.find("--version"), std::string::npos) << program.name;
        }
    }
}

TEST(CommandLine, GivenVersionWhenRunThenNameVersionAndLicenceArePrinted) {
    for (const Program& program : programs()) {
        const Outcome run = run_program(program.name, "--version");
        EXPECT_EQ(run.status, 0) << program.name << ": " << run.err;
        EXPECT_NE(run.out.find(VELMORA_VERSION), std::string::npos) << program.name << ": " << run.out;
        EXPECT_EQ(run.err, "") << program.name;
        if (program.own_form) {
            EXPECT_EQ(run.out.rfind(program.name + " " + VELMORA_VERSION + "\n", 0), 0u)
                << program.name << ": " << run.out;
            EXPECT_NE(run.out.find("GPL-2.0-or-later"), std::string::npos) << program.name;
        }
    }
}

TEST(CommandLine, GivenOtherOptionsWhenVelmoraStartsWithoutADisplayThenItTriesTheWindow) {
    // The display option and unknown words are no --help: velmora goes on to
    // open its window, which fails here, so the check above means something.
    for (const char* option : {"cga", "CGA", "--helpful"}) {
        const Outcome run = run_program("velmora", option);
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_NE(run.err.find("cannot open a window"), std::string::npos) << option << run.err;
    }
}

}  // namespace
