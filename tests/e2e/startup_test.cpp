// velmora's start-up, driven headless: the first wait, the font lookup in the
// program's own directory, the display option and the mode fall-backs.

#include "program_run.h"

#include <gtest/gtest.h>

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

    // And with the font beside it, it starts normally
    options.program_path = lone_velmora(true);
    EXPECT_EQ(run_headless("velmora", options, "").exit_status, 3);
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
        options.args = {option, "ignored"};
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
