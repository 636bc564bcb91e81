// The launcher, driven headless: a copy of it in a directory of its own with
// stub siblings that record how they were started, or with the real velmora.

#include "program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::string BIN_DIR = VELMORA_BIN_DIR;
const char* const SIBLING_NAMES[] = {"dravik", "ostrel", "fennick", "velmora", "quillby", "marrant"};

// How one stub sibling was started.
struct StubStart {
    std::string argc;
    std::string argv0;
    std::string argv1;
    std::string cwd;
};

struct Suite {
    std::string dir;          // the launcher's own directory
    std::string record_path;  // where the stubs write
};

void copy_executable(const std::string& from, const std::string& to) {
    fs::copy_file(from, to);
    fs::permissions(to, fs::perms::owner_all, fs::perm_options::add);
}

RunOptions options_for(const Suite& suite) {
    RunOptions options;
    options.program_path = suite.dir + "/launcher";
    options.env["LAUNCHER_STUB_RECORD"] = suite.record_path;
    return options;
}

std::vector<StubStart> stub_starts(const Suite& suite) {
    std::vector<StubStart> starts;
    std::ifstream in(suite.record_path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        StubStart s;
        std::getline(fields, s.argc, '\t');
        std::getline(fields, s.argv0, '\t');
        std::getline(fields, s.argv1, '\t');
        std::getline(fields, s.cwd, '\t');
        starts.push_back(s);
    }
    return starts;
}

std::string blanks(size_t n) { return std::string(n, ' '); }
std::string padded(const std::string& text) { return text + blanks(80 - text.size()); }

// The menu screen as 6.1 lays it out, row by row (index 0 is row 1).
std::vector<std::string> expected_menu() {
    std::vector<std::string> rows(25, blanks(80));
    rows[0] = padded("Tarrigan's Plotting Programs 1.12" + blanks(15) + "(c) 2026 The Velmora developers");
    rows[3] = padded(blanks(30) + "MAIN  PLOT  MENU");
    const char* items[] = {"1) Dravik", "2) Ostrel", "3) Fennick", "4) Velmora",
                           "5) Quillby", "6) Marrant", "0) Exit"};
    for (int i = 0; i < 7; ++i) rows[size_t(6 + 2 * i)] = padded(blanks(16) + items[i]);
    rows[21] = padded(blanks(16) + "Enter Selection: ");
    return rows;
}

}  // namespace

// Each test's directories hold copies of the programs; they go when it ends.
class Launcher : public ::testing::Test {
protected:
    void TearDown() override {
        for (const std::string& dir : made_dirs) fs::remove_all(dir);
    }
    std::string fresh_dir() {
        made_dirs.push_back(make_temp_dir());
        return made_dirs.back();
    }
    // A copy of the launcher in a fresh directory, with stubs under the given names.
    Suite make_suite(std::initializer_list<const char*> siblings) {
        Suite suite;
        suite.dir = fresh_dir();
        suite.record_path = fresh_dir() + "/record.txt";
        copy_executable(BIN_DIR + "/launcher", suite.dir + "/launcher");
        for (const char* name : siblings) copy_executable(STUB_SIBLING_PATH, suite.dir + "/" + name);
        return suite;
    }
    ProgramRun run_launcher(const RunOptions& options, const std::string& script) {
        ProgramRun result = run_headless("launcher", options, script);
        made_dirs.push_back(fs::path(result.snapshot_dir).parent_path());
        return result;
    }
    std::vector<std::string> made_dirs;
};

TEST_F(Launcher, MenuIsLaidOutRowByRowAndZeroEndsWithStatus0) {
    // Given a launcher, when it shows its menu and 0 is typed
    const Suite suite = make_suite({});
    ProgramRun run = run_launcher(options_for(suite), "snapshot menu\nkey 0\n");
    // Then the menu had its layout and the launcher ended with 0
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_EQ(run.text_snapshot("menu"), expected_menu());
}

TEST_F(Launcher, FirstThreeCharactersOfTheArgumentArePassedOn) {
    struct Case {
        std::vector<std::string> args;
        const char* passed;
    };
    const Case cases[] = {{{"cga"}, "cga"}, {{"vga640"}, "vga"}, {{}, ""}};
    for (const Case& c : cases) {
        // Given a launcher started with the case's arguments
        const Suite suite = make_suite({"velmora"});
        RunOptions options = options_for(suite);
        options.args = c.args;
        // When 4 is chosen, then 0
        ProgramRun run = run_launcher(options, "key 4\nkey 0\n");
        // Then velmora got its path and the passed-on argument
        EXPECT_EQ(run.exit_status, 0) << run.standard_error;
        const std::vector<StubStart> starts = stub_starts(suite);
        ASSERT_EQ(starts.size(), 1u) << c.passed;
        EXPECT_EQ(starts[0].argc, "2");
        EXPECT_EQ(starts[0].argv0, suite.dir + "/velmora");
        EXPECT_EQ(starts[0].argv1, c.passed);
    }
}

TEST_F(Launcher, EachDigitStartsItsProgramAndTheMenuComesBackAtOnce) {
    // Given all six siblings
    const Suite suite = make_suite({"dravik", "ostrel", "fennick", "velmora", "quillby", "marrant"});
    // When 1 to 6 are chosen in turn
    ProgramRun run = run_launcher(options_for(suite),
                                  "key 1\nkey 2\nkey 3\nkey 4\nkey 5\nkey 6\nsnapshot after\nkey 0\n");
    // Then each started its own program, in order
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    const std::vector<StubStart> starts = stub_starts(suite);
    ASSERT_EQ(starts.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(starts[i].argv0, suite.dir + "/" + SIBLING_NAMES[i]);
    // And after the last one the menu was painted again without a key
    EXPECT_EQ(run.text_snapshot("after"), expected_menu());
}

TEST_F(Launcher, ClickAnywhereOnRow13StartsVelmora) {
    for (const char* col : {"1", "40", "70", "80"}) {
        const Suite suite = make_suite({"velmora"});
        ProgramRun run = run_launcher(options_for(suite),
                                      std::string("cell 13 ") + col + "\nclick left\nkey 0\n");
        EXPECT_EQ(run.exit_status, 0) << run.standard_error;
        const std::vector<StubStart> starts = stub_starts(suite);
        ASSERT_EQ(starts.size(), 1u) << "column " << col;
        EXPECT_EQ(starts[0].argv0, suite.dir + "/velmora");
    }
}

TEST_F(Launcher, ClicksOffTheItemsOrNotPlainLeftAreIgnored) {
    // Given velmora beside the launcher
    const Suite suite = make_suite({"velmora"});
    // When row 8 is clicked, row 13 right-clicked and Shift-clicked
    ProgramRun run = run_launcher(options_for(suite),
                                  "cell 8 20\nclick left\n"
                                  "cell 13 20\nclick right\nclick left Shift\n"
                                  "snapshot after\nkey 0\n");
    // Then nothing was started and the menu stands as it was
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_TRUE(stub_starts(suite).empty());
    EXPECT_EQ(run.text_snapshot("after"), expected_menu());
}

TEST_F(Launcher, MissingProgramIsReportedAndTheMenuComesBackAfterAKey) {
    // Given no velmora beside the launcher
    const Suite suite = make_suite({"dravik"});
    // When 4 is chosen
    ProgramRun run = run_launcher(options_for(suite),
                                  "key 4\nsnapshot message\nkey x\nsnapshot menu\nkey 0\n");
    // Then the digit is echoed and the message names what was looked for
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    const std::vector<std::string> message = run.text_snapshot("message");
    ASSERT_EQ(message.size(), 25u);
    EXPECT_EQ(message[21], padded(blanks(16) + "Enter Selection: 4"));
    EXPECT_EQ(message[23], padded("Cannot find \"velmora\""));
    // And after a key the menu is back
    EXPECT_EQ(run.text_snapshot("menu"), expected_menu());
}

TEST_F(Launcher, FileThatCannotBeExecutedIsUnableToLoad) {
    // Given a velmora beside the launcher that is not executable
    const Suite suite = make_suite({});
    std::ofstream(suite.dir + "/velmora") << "not a program\n";
    fs::permissions(suite.dir + "/velmora", fs::perms::owner_read | fs::perms::owner_write);
    // When 4 is chosen
    ProgramRun run = run_launcher(options_for(suite), "key 4\nsnapshot message\nkey x\nkey 0\n");
    // Then it could not be loaded
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    const std::vector<std::string> message = run.text_snapshot("message");
    ASSERT_EQ(message.size(), 25u);
    EXPECT_EQ(message[23], padded("Unable to load \"velmora\""));
}

TEST_F(Launcher, ProgramsComeFromTheLaunchersDirectoryNotTheCurrentOne) {
    // Given a launcher started from another directory, which holds a velmora of its own
    const Suite suite = make_suite({"velmora"});
    RunOptions options = options_for(suite);
    options.working_dir = fresh_dir();
    copy_executable(STUB_SIBLING_PATH, options.working_dir + "/velmora");
    // When 4 is chosen
    ProgramRun run = run_launcher(options, "key 4\nkey 0\n");
    // Then the velmora beside the launcher ran, in the unchanged current directory
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    const std::vector<StubStart> starts = stub_starts(suite);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].argv0, suite.dir + "/velmora");
    EXPECT_EQ(fs::canonical(starts[0].cwd), fs::canonical(options.working_dir));
}

TEST_F(Launcher, ProgramsComeFromADirectoryWhoseNameHoldsABackslash) {
    // Given the launcher and velmora in a directory named "plots\2026"
    Suite suite = make_suite({});
    suite.dir += "/plots\\2026";
    fs::create_directory(suite.dir);
    copy_executable(BIN_DIR + "/launcher", suite.dir + "/launcher");
    copy_executable(STUB_SIBLING_PATH, suite.dir + "/velmora");
    // When 4 is chosen
    ProgramRun run = run_launcher(options_for(suite), "key 4\nsnapshot menu\nkey 0\n");
    // Then the velmora beside it ran, and the menu came back without a message
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    const std::vector<StubStart> starts = stub_starts(suite);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].argv0, suite.dir + "/velmora");
    EXPECT_EQ(run.text_snapshot("menu"), expected_menu());
}

#ifdef VELMORA_BUILT
TEST_F(Launcher, StartsTheRealVelmoraWhichRunsItsOwnScript) {
    // Given the real velmora and its font beside the launcher, with a script of its own
    const Suite suite = make_suite({});
    copy_executable(BIN_DIR + "/velmora", suite.dir + "/velmora");
    fs::copy_file(BIN_DIR + "/helvb.fon", suite.dir + "/helvb.fon");
    const std::string velmora_dir = fresh_dir();
    std::ofstream(velmora_dir + "/velmora.script") << "snapshot settings\n";
    RunOptions options = options_for(suite);
    options.args = {"cga"};
    options.env["VELMORA_SCRIPT"] = velmora_dir + "/velmora.script";
    options.env["VELMORA_SNAPSHOTS"] = velmora_dir;
    // When a click on row 13 starts it
    ProgramRun run = run_launcher(options, "cell 13 70\nclick left\nsnapshot menu\nkey 0\n");
    // Then velmora ran its script to the end and the launcher's menu came back
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_NE(run.standard_error.find("script ended"), std::string::npos) << run.standard_error;
    std::ifstream settings(velmora_dir + "/settings.txt");
    std::string first_line;
    ASSERT_TRUE(std::getline(settings, first_line));
    EXPECT_EQ(first_line.substr(0, 7), "Velmora");
    EXPECT_EQ(run.text_snapshot("menu"), expected_menu());
}
#endif
