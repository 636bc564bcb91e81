// velmora's start-up, driven headless: the first wait, the font lookup in the
// program's own directory, the display option and the mode fall-backs.

#include "program_run.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const std::string BIN_DIR = VELMORA_BIN_DIR;

// A copy of velmora in a directory of its own, with or without its font.
std::string lone_velmora(bool with_font) {
    const std::string dir = make_temp_dir();
    fs::copy_file(BIN_DIR + "/velmora", dir + "/velmora");
    if (with_font) fs::copy_file(BIN_DIR + "/helvb.fon", dir + "/helvb.fon");
    return dir + "/velmora";
}

// A relation record as Save writes it: function text, resolutions, area,
// axes and grid on, no variables.
std::string relation_record(const std::string& function, uint8_t horizontal, uint8_t vertical,
                            const double (&area)[4]) {
    std::string record(524, '\0');
    record[0] = 'R';
    for (size_t i = 0; i < 4; ++i) {
        const uint64_t bits = std::bit_cast<uint64_t>(area[i]);
        for (size_t b = 0; b < 8; ++b) record[2 + 8 * i + b] = char(bits >> (8 * b));
    }
    record[34] = char(horizontal);
    record[35] = char(vertical);
    record.replace(40, function.size(), function);
    record[242] = 3;
    return record;
}

}  // namespace

TEST(Startup, EmptyScriptEndsAtTheFirstWaitWithStatus3) {
    ProgramRun run = run_headless("velmora", {}, "");
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_NE(run.standard_error.find("script ended"), std::string::npos) << run.standard_error;
}

TEST(Startup, FontIsLookedUpBesideTheProgramNotInTheCurrentDirectory) {
    // Given a velmora without helvb.fon beside it, started where a copy lies
    RunOptions options;
    options.program_path = lone_velmora(false);
    options.working_dir = make_temp_dir();
    fs::copy_file(BIN_DIR + "/helvb.fon", options.working_dir + "/helvb.fon");

    // When nothing is typed, it waits at its message on the graphics screen;
    // a key ends it with status 1
    ProgramRun waiting = run_headless("velmora", options, "snapshot message\n");
    EXPECT_EQ(waiting.exit_status, 3);
    IndexedImage message;
    ASSERT_TRUE(read_indexed_png(waiting.snapshot_path("message", ".png"), &message));
    const std::string text = "Unable to load font.";
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_TRUE(cell_shows(message, 2, int(i) + 1, static_cast<unsigned char>(text[i]), 16))
            << "column " << i + 1;
    EXPECT_TRUE(cell_shows(message, 2, int(text.size()) + 1, ' ', 16));
    ProgramRun run = run_headless("velmora", options, "key Enter\n");
    EXPECT_EQ(run.exit_status, 1);
    // and standard error names each place it looked at
    const std::string dir = fs::path(options.program_path).parent_path().string();
    EXPECT_NE(run.standard_error.find("velmora: cannot find the label font helvb.fon (looked at " + dir +
                                      "/helvb.fon, " + dir + "/../../share/velmora/helvb.fon)"),
              std::string::npos)
        << run.standard_error;

    // And with the font beside it, it starts normally
    options.program_path = lone_velmora(true);
    EXPECT_EQ(run_headless("velmora", options, "").exit_status, 3);
}

TEST(Startup, InstalledTheFontIsFoundInTheSuitesDataDirectory) {
    // Given velmora in PREFIX/libexec/velmora and its font in PREFIX/share/velmora only
    const std::string prefix = make_temp_dir();
    fs::create_directories(prefix + "/libexec/velmora");
    fs::create_directories(prefix + "/share/velmora");
    fs::copy_file(BIN_DIR + "/velmora", prefix + "/libexec/velmora/velmora");
    fs::copy_file(BIN_DIR + "/helvb.fon", prefix + "/share/velmora/helvb.fon");
    RunOptions options;
    options.program_path = prefix + "/libexec/velmora/velmora";

    // When it plots, then the labels are drawn and no font message shows
    ProgramRun run = run_headless("velmora", options, "type x\nkey Ctrl+P\nsnapshot plot\n");
    EXPECT_EQ(run.exit_status, 3) << run.standard_error;
    EXPECT_EQ(run.standard_error.find("label font"), std::string::npos) << run.standard_error;
    IndexedImage plot;
    EXPECT_TRUE(read_indexed_png(run.snapshot_path("plot", ".png"), &plot));
}

TEST(Startup, AMalformedFontFileIsRefusedLikeAMissingOne) {
    for (const char* contents : {"", "STARTFONT 2.1\nFONT broken\nCHARS 99999\n", "\x01\x02\xff"}) {
        // Given a velmora whose helvb.fon beside it is no font file
        RunOptions options;
        options.program_path = lone_velmora(false);
        std::ofstream(fs::path(options.program_path).parent_path() / "helvb.fon") << contents;

        // Then it waits at its message, and a key ends it with status 1
        ProgramRun waiting = run_headless("velmora", options, "snapshot message\n");
        EXPECT_EQ(waiting.exit_status, 3) << waiting.standard_error;
        IndexedImage message;
        ASSERT_TRUE(read_indexed_png(waiting.snapshot_path("message", ".png"), &message));
        EXPECT_TRUE(cell_shows(message, 2, 1, 'U', 16));
        EXPECT_EQ(run_headless("velmora", options, "key Enter\n").exit_status, 1);
    }
}

TEST(Startup, CgaInAnyCaseSelectsThe640By200ModeWithResolutions16By5) {
    for (const char* option : {"cga", "CGA", "cGa"}) {
        RunOptions options;
        options.args = {option};
        ProgramRun run =
            run_headless("velmora", options, "snapshot settings\ntype x\nkey Ctrl+P\nsnapshot plot\n");
        EXPECT_EQ(run.exit_status, 3) << option << run.standard_error;
        std::vector<std::string> screen = run.text_snapshot("settings");
        ASSERT_EQ(screen.size(), 25u) << option;
        EXPECT_EQ(screen[9].substr(1, 26), "Horizontal Resolution = 16") << option;
        EXPECT_EQ(screen[10].substr(1, 25), "Vertical Resolution   = 5") << option;
        IndexedImage plot;
        ASSERT_TRUE(read_indexed_png(run.snapshot_path("plot", ".png"), &plot)) << option;
        EXPECT_EQ(plot.width, 640);
        EXPECT_EQ(plot.height, 200);
    }
}

TEST(Startup, WithoutAnOptionTheBestModeIsTakenAndItsResolutionsFollow) {
    struct Case {
        const char* modes;
        int width, height;
        const char* horizontal;
        const char* vertical;
    };
    const Case cases[] = {
        {"17,15,6,8,3", 640, 480, "16", "12"},
        {"15,6,8,3", 640, 350, "16", "8"},
        {"6,8,3", 640, 200, "16", "5"},
        {"8,3", 720, 348, "18", "8"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.env = {{"PC_VIDEO_MODES", c.modes}};
        ProgramRun run =
            run_headless("velmora", options, "snapshot settings\ntype x\nkey Ctrl+P\nsnapshot plot\n");
        EXPECT_EQ(run.exit_status, 3) << c.modes << run.standard_error;
        std::vector<std::string> screen = run.text_snapshot("settings");
        ASSERT_EQ(screen.size(), 25u) << c.modes;
        EXPECT_EQ(screen[9].substr(25, 2).find(c.horizontal), 0u) << c.modes << screen[9];
        EXPECT_EQ(screen[10].substr(25, 2).find(c.vertical), 0u) << c.modes << screen[10];
        IndexedImage plot;
        ASSERT_TRUE(read_indexed_png(run.snapshot_path("plot", ".png"), &plot)) << c.modes;
        EXPECT_EQ(plot.width, c.width);
        EXPECT_EQ(plot.height, c.height);
    }
}

TEST(Startup, ARefusedModeIsFatalAfterAKey) {
    struct Case {
        std::vector<std::string> args;
        const char* modes;
    };
    // "cga" has no fall-back; without it, a card with no plotting mode at all.
    for (const Case& c : {Case{{"cga"}, "17,15,8,3"}, Case{{}, "3"}}) {
        RunOptions options;
        options.args = c.args;
        options.env = {{"PC_VIDEO_MODES", c.modes}};
        EXPECT_EQ(run_headless("velmora", options, "snapshot message\n").exit_status, 3);
        ProgramRun run = run_headless("velmora", options, "snapshot message\nkey Space\n");
        EXPECT_EQ(run.exit_status, 1) << c.modes;
        std::vector<std::string> screen = run.text_snapshot("message");
        ASSERT_FALSE(screen.empty()) << c.modes;
        const std::string expected = c.args.empty()
                                         ? "This program requires CGA, EGA, MCGA, VGA, or Hercules"
                                         : "Unable to set indicated video mode.";
        EXPECT_EQ(screen[0].substr(0, expected.size()), expected) << c.modes;
        EXPECT_EQ(screen[1].substr(0, 26), "Press any key to continue.");
    }
}

TEST(Startup, ARelationFileNamedOnTheCommandLineIsOnTheFirstSettingsScreen) {
    // Given a relation file, one whose name begins with a dash, and one in another directory
    const std::string dir = make_temp_dir();
    const std::string record = relation_record("x^2<y", 8, 6, {-5, -3.5, 6, 2.25});
    std::ofstream(dir + "/PARABOLA.REL", std::ios::binary) << record;
    std::ofstream(dir + "/-dash.rel", std::ios::binary) << record;
    // (with cga the file's resolutions stay too)
    const std::vector<std::string> cases[] = {
        {"PARABOLA.REL"},
        {"cga", "PARABOLA.REL"},
        {"--", "-dash.rel"},
        {dir + "/PARABOLA.REL"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args.front() + " " + args.back());
        RunOptions options;
        options.args = args;
        options.working_dir = args.back()[0] == '/' ? make_temp_dir() : dir;

        // When velmora starts with it
        ProgramRun run = run_headless("velmora", options, "snapshot settings\n");

        // Then the settings screen shows the file's settings at once
        ASSERT_EQ(run.exit_status, 3) << run.standard_error;
        EXPECT_EQ(text_at(run, "settings", 5, 1, 9), ">0 = x^2<");
        EXPECT_EQ(text_at(run, "settings", 10, 1, 27), " Horizontal Resolution = 8 ");
        EXPECT_EQ(text_at(run, "settings", 11, 1, 27), " Vertical Resolution   = 6 ");
        EXPECT_EQ(text_at(run, "settings", 13, 1, 9), " (X) Grid");
        EXPECT_EQ(text_at(run, "settings", 22, 1, 40), " x min = -5          x max = 6          ");
        EXPECT_EQ(text_at(run, "settings", 23, 1, 40), " y min = -3.5        y max = 2.25       ");
    }
}

TEST(Startup, ABadRelationFileNamedOnTheCommandLineGetsRetrievesMessageThenTheDefaults) {
    // Given a text file, an empty file, a directory and a name that does not exist
    const std::string dir = make_temp_dir();
    std::ofstream(dir + "/NOTES.TXT") << "x^2+y^2<16\n";
    std::ofstream(dir + "/EMPTY.REL");
    std::filesystem::create_directory(dir + "/FOLDER.REL");
    struct Case {
        const char* name;
        std::vector<std::string> messages;  // rows 2 and on
    };
    const Case cases[] = {
        {"NOTES.TXT", {"Retrieving data file...", "Invalid Relation datafile."}},
        {"EMPTY.REL", {"Retrieving data file...", "Invalid Relation datafile."}},
        {"FOLDER.REL", {"Error retrieving file."}},
        {"MISSING.REL", {"Error retrieving file."}},
    };
    const std::vector<std::string> defaults = expected_screen("settings_first_screen");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        options.args = {c.name};
        options.working_dir = dir;

        // When velmora starts with it
        ProgramRun run = run_headless("velmora", options, "snapshot message\nkey Space\nsnapshot settings\n");

        // Then Retrieve's messages wait for a key, and the settings screen has the defaults
        ASSERT_EQ(run.exit_status, 3) << run.standard_error;
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(text_at(run, "message", int(i) + 2, 1, int(c.messages[i].size()) + 1),
                      c.messages[i] + " ");
        std::vector<std::string> screen = run.text_snapshot("settings");
        for (std::string& line : screen) line = plain_marker(line);
        std::vector<std::string> expected = defaults;
        for (std::string& line : expected) line = plain_marker(line);
        EXPECT_EQ(screen, expected);
    }
}

TEST(Startup, AnotherDisplayOptionPassedOnByTheLauncherIsIgnoredNotOpened) {
    // Given the first three characters of launcher options other than cga,
    // beside a file of that very name
    const std::string dir = make_temp_dir();
    std::ofstream(dir + "/vga") << "not a relation file";
    const std::vector<std::string> defaults = expected_screen("settings_first_screen");
    for (const char* option : {"vga", "ega", "h"}) {
        SCOPED_TRACE(option);
        RunOptions options;
        options.args = {option};
        options.working_dir = dir;

        // When velmora starts with it
        ProgramRun run = run_headless("velmora", options, "snapshot settings\n");

        // Then no file is retrieved: the first screen is the settings screen with the defaults
        ASSERT_EQ(run.exit_status, 3) << run.standard_error;
        std::vector<std::string> screen = run.text_snapshot("settings");
        for (std::string& line : screen) line = plain_marker(line);
        std::vector<std::string> expected = defaults;
        for (std::string& line : expected) line = plain_marker(line);
        EXPECT_EQ(screen, expected);
    }
}
