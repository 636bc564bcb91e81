// --help and --version of every program: printed on standard output, status
// 0, and no window opened (the runs have no display to open one on).

#include "program_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// The program run with no display and no script: anything that tried to open
// a window would fail and say so.
CommandRun run_program(const std::string& program, const std::string& option) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name.ends_with("_SCRIPT")) continue;
        env.push_back(entry);
    }
    env.push_back("SDL_VIDEODRIVER=x11");
    return run_command({std::string(VELMORA_BIN_DIR) + "/" + program, option}, {}, &env);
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
        const CommandRun run = run_program(program.name, "--help");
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
        const CommandRun run = run_program(program.name, "--version");
        EXPECT_EQ(run.status, 0) << program.name << ": " << run.err;
        EXPECT_NE(run.out.find(VELMORA_VERSION), std::string::npos) << program.name << ": " << run.out;
        EXPECT_EQ(run.err, "") << program.name;
        if (program.own_form) {
            EXPECT_EQ(run.out.rfind(program.name + " " + VELMORA_VERSION + "\n", 0), 0u)
                << program.name << ": " << run.out;
            EXPECT_NE(run.out.find("GPL-2.0-or-later"), std::string::npos) << program.name;
            EXPECT_NE(run.out.find("\nCopyright (C) 2026 The Velmora developers\n"), std::string::npos)
                << program.name << ": " << run.out;
        }
    }
}

TEST(CommandLine, TheVersionIsTheOneTheSettingsScreensTitleShows) {
    // Given the title of velmora's settings screen, "Velmora  1.12"
    const ProgramRun screen = run_headless("velmora", {}, "snapshot first\n");
    const std::vector<std::string> first = screen.text_snapshot("first");
    ASSERT_FALSE(first.empty()) << screen.standard_error;
    const std::string title = first[0].substr(0, first[0].find("  ", 9));
    ASSERT_EQ(title.rfind("Velmora  ", 0), 0u) << title;
    const std::string shown = title.substr(9);
    // When velmora prints its version, then it is that version
    const CommandRun run = run_program("velmora", "--version");
    EXPECT_EQ(run.out.rfind("velmora " + shown + ".", 0), 0u) << shown << " | " << run.out;
}

TEST(CommandLine, GivenOtherOptionsWhenVelmoraStartsWithoutADisplayThenItTriesTheWindow) {
    // The display option and a relation file are no --help: velmora goes on
    // to open its window, which fails here, so the check above means something.
    for (const char* option : {"cga", "CGA", "PLOT.REL"}) {
        const CommandRun run = run_program("velmora", option);
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_NE(run.err.find("cannot open a window"), std::string::npos) << option << run.err;
    }
}

TEST(CommandLine, GivenAnUnknownOptionWhenRunThenTheUsageGoesToStandardErrorWithStatus64) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"velmora", {"--helpful"}},
        {"velmora", {"-h"}},
        {"velmora", {"cga", "--bogus"}},
        {"velmora", {"A.REL", "B.REL"}},
        {"velmora", {"cga", "A.REL", "B.REL"}},
        {"launcher", {"--bogus"}},
        {"launcher", {"-h"}},
        {"launcher", {"cga", "extra"}},
        {"velmora-calc", {"--bogus", "x"}},
        {"velmora-render", {"--bogus", "x<1", "-o", "out.png"}},
    };
    for (const Case& c : cases) {
        if (access((std::string(VELMORA_BIN_DIR) + "/" + c.program).c_str(), X_OK) != 0) continue;
        std::vector<std::string> args = {std::string(VELMORA_BIN_DIR) + "/" + c.program};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CommandRun run = run_command(args, make_temp_dir(), nullptr);
        EXPECT_EQ(run.status, 64) << c.program << " " << c.args.back();
        EXPECT_NE(run.err.find(std::string("usage: ") + c.program), std::string::npos)
            << c.args.back() << run.err;
        EXPECT_EQ(run.out, "") << c.args.back();
    }
}

TEST(CommandLine, GivenNoDisplayWhenAWindowProgramStartsThenItSaysSoAndEndsWithStatus1) {
    // Without DISPLAY and WAYLAND_DISPLAY, and with a DISPLAY no server
    // answers; SDL_VIDEODRIVER is the user's to set, so it is unset here.
    // timeout ends a program that would wait for keys in an unseen window.
    for (const char* display : {"", ":987"}) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" ||
                name.ends_with("_SCRIPT"))
                continue;
            env.push_back(entry);
        }
        if (*display != '\0') env.push_back(std::string("DISPLAY=") + display);
        env.push_back("ASAN_OPTIONS=detect_leaks=0");  // the system's D-Bus library keeps a buffer
        for (const char* program : {"velmora", "launcher"}) {
            const CommandRun run =
                run_command({"/usr/bin/timeout", "10", std::string(VELMORA_BIN_DIR) + "/" + program}, {}, &env);
            EXPECT_EQ(run.status, 1) << program << " DISPLAY=" << display;
            EXPECT_EQ(run.err.rfind(std::string(program) + ": cannot open a window: ", 0), 0u)
                << program << " DISPLAY=" << display << ": " << run.err;
        }
    }
}

}  // namespace
