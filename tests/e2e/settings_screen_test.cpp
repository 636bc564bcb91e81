// The settings screen driven headless: moving between items, the editors of
// the fields, the conversions of what is typed, the parse-error screen and
// the keys that plot or quit from anywhere.

#include "program_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

void expect_screen(const ProgramRun& run, const std::string& snapshot, const std::string& expected) {
    const std::vector<std::string> shown = run.text_snapshot(snapshot);
    const std::vector<std::string> wanted = expected_screen(expected);
    ASSERT_EQ(shown.size(), 25u) << snapshot << run.standard_error;
    ASSERT_EQ(wanted.size(), 25u) << expected;
    for (size_t row = 0; row < 25; ++row)
        EXPECT_EQ(shown[row], wanted[row]) << snapshot << " row " << row + 1;
}

bool marked(const ProgramRun& run, const std::string& snapshot, int row, int col) {
    return text_at(run, snapshot, row, col, 1) == ">";
}

int marker_rows(const ProgramRun& run, const std::string& snapshot) {
    int count = 0;
    for (const std::string& line : run.text_snapshot(snapshot)) count += line.find(MARKER) != std::string::npos;
    return count;
}

// The 100 ms beeps at 1600 Hz on standard error; the speaker's timer divisor
// makes the reported frequency a little off.
size_t error_beeps(const ProgramRun& run) {
    static const std::regex BEEP("beep (\\d+) Hz 100 ms");
    size_t count = 0;
    for (std::sregex_iterator it(run.standard_error.begin(), run.standard_error.end(), BEEP), end; it != end; ++it) {
        const int hz = std::stoi((*it)[1].str());
        count += hz >= 1595 && hz <= 1605;
    }
    return count;
}

}  // namespace

TEST(SettingsScreen, OpensInTheFunctionEditorAndEnterOrDownReopensIt) {
    // Given a fresh start, when Enter and Down end the editor and text is typed
    ProgramRun run = run_headless("velmora", {},
                                  "snapshot first\n"
                                  "key Enter\n"
                                  "key Down\n"
                                  "type y-x\n"
                                  "key Tab\n"
                                  "snapshot style\n"
                                  "key Shift+Tab\n"
                                  "key Up\n"
                                  "snapshot notation\n");

    // Then the first screen is the layout with the function line marked,
    EXPECT_EQ(run.exit_status, 3) << run.standard_error;
    expect_screen(run, "first", "settings_first_screen");
    // the typing still went to the function, Tab went on to the style,
    EXPECT_EQ(text_at(run, "style", 5, 2, 8), "0 = y-x ");
    EXPECT_TRUE(marked(run, "style", 10, 1));
    // and back in the function section Up moved to the notation box
    EXPECT_TRUE(marked(run, "notation", 4, 1));
    EXPECT_EQ(marker_rows(run, "notation"), 1);
    EXPECT_EQ(error_beeps(run), 0u);
}

TEST(SettingsScreen, ALongFunctionShowsItsFirstThirtyCharacters) {
    // Given a 31-character function, when the variables section compiles and
    // repaints it (its editor had left the text scrolled)
    ProgramRun run = run_headless("velmora", {},
                                  "type x^2+y^2+x*y+x+y+sin(x)+cos(y)+1\n"
                                  "key F6\n"
                                  "snapshot shown\n");
    EXPECT_EQ(text_at(run, "shown", 5, 1, 40), " 0 = x^2+y^2+x*y+x+y+sin(x)+cos(y)+     ");
    EXPECT_EQ(text_at(run, "shown", 6, 1, 40), std::string(40, ' '));
}

TEST(SettingsScreen, ToggledNotationEmptiesTheFunctionAndF6ShowsTheRpnError) {
    // Given a typed function, when the notation box is toggled and F6 pressed
    ProgramRun run = run_headless("velmora", {},
                                  "type x+y\n"
                                  "key Up\n"
                                  "key Space\n"
                                  "snapshot toggled\n"
                                  "key F6\n"
                                  "snapshot error\n"
                                  "key Space\n"
                                  "snapshot after\n");

    // Then the box is set and the text gone,
    EXPECT_EQ(text_at(run, "toggled", 4, 1, 18), ">(X) RPN notation ");
    EXPECT_EQ(text_at(run, "toggled", 5, 2, 8), "0 =     ");
    // the error stands alone on the screen after a beep,
    expect_screen(run, "error", "settings_rpn_error");
    EXPECT_EQ(error_beeps(run), 1u) << run.standard_error;
    // and a key brings back the screen in the function section
    EXPECT_EQ(text_at(run, "after", 1, 1, 13), "Velmora  1.12");
    EXPECT_TRUE(marked(run, "after", 4, 1));
}

TEST(SettingsScreen, PlotKeysWorkFromInsideAnEditor) {
    // Each plot code ends the editor it is typed in and plots at once.
    for (const char* command : {"key Ctrl+P", "key Ctrl+Enter", "click right"}) {
        // Given an empty function, the algebraic error is shown instead
        ProgramRun empty = run_headless("velmora", {}, std::string(command) + "\nsnapshot error\n");
        EXPECT_EQ(text_at(empty, "error", 12, 20, 36), "Algebraic Error: no function entered") << command;

        // Given a function typed in its editor and the resolution's editor open
        ProgramRun run = run_headless("velmora", {},
                                      "type x-y\n"
                                      "key Tab\n" +
                                          std::string(command) + "\nsnapshot plot\n");
        IndexedImage plot;
        EXPECT_TRUE(read_indexed_png(run.snapshot_path("plot", ".png"), &plot)) << command;
        EXPECT_EQ(plot.width, 640) << command;
    }
}

TEST(SettingsScreen, ResolutionsKeepTheirLowEightBitsOrTheOldValue) {
    ProgramRun run = run_headless("velmora", {},
                                  "key Tab\n"
                                  "type 300\n"
                                  "key Enter\n"
                                  "type abc\n"
                                  "key Enter\n"
                                  "snapshot typed\n"
                                  "key Up\n"
                                  "key Up\n"
                                  "type 256\n"
                                  "key Down\n"
                                  "key End\n"
                                  "key Backspace\n"
                                  "key Backspace\n"
                                  "key Enter\n"
                                  "snapshot more\n");
    // 300 became 44; letters kept 12, and Enter moved on to Show Axis
    EXPECT_EQ(text_at(run, "typed", 10, 1, 28), " Horizontal Resolution = 44 ");
    EXPECT_EQ(text_at(run, "typed", 11, 1, 28), " Vertical Resolution   = 12 ");
    EXPECT_TRUE(marked(run, "typed", 12, 1));
    // 256 became 0; an emptied field kept 12
    EXPECT_EQ(text_at(run, "more", 10, 1, 28), " Horizontal Resolution = 0  ");
    EXPECT_EQ(text_at(run, "more", 11, 1, 28), " Vertical Resolution   = 12 ");
}

TEST(SettingsScreen, ALongResolutionLeavesNoDigitsBehindItsValue) {
    // Given nine digits typed into each resolution field, which fill more
    // of the field than the value they give, 21
    ProgramRun run = run_headless("velmora", {},
                                  "key Tab\n"
                                  "type 123456789\n"
                                  "key Enter\n"
                                  "type 123456789\n"
                                  "key Enter\n"
                                  "snapshot typed\n");
    // Then each row shows the value and blanks to the field's end
    for (int row : {10, 11}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(text_at(run, "typed", row, 26, 11), "21         ");
    }
}

TEST(SettingsScreen, AreaBoundsTakeTheLeadingNumberAndEscRestoresTheField) {
    ProgramRun run = run_headless("velmora", {},
                                  "key F5\n"
                                  "key Down\n"
                                  "type 2.5abc\n"
                                  "key Enter\n"
                                  "type km\n"
                                  "key Enter\n"
                                  "type 5\n"
                                  "key Esc\n"
                                  "snapshot bounds\n");
    // x min took 2.5, x max had no number, and y min is back after Esc,
    // its editor open again
    EXPECT_EQ(text_at(run, "bounds", 22, 1, 40), " x min = 2.5         x max = 0          ");
    EXPECT_EQ(text_at(run, "bounds", 23, 1, 40), ">y min = -7.5        y max = 7.5        ");
}

TEST(SettingsScreen, RoleLettersMoveTheAxesAndNumbersKeepThem) {
    ProgramRun run = run_headless("velmora", {},
                                  "type x^2+y^2<r\n"
                                  "key F6\n"
                                  "key Down\n"
                                  "key Down\n"
                                  "key Down\n"
                                  "type 9\n"
                                  "key Up\n"
                                  "type h\n"
                                  "key Enter\n"
                                  "snapshot roles\n"
                                  "key Up\n"
                                  "key Up\n"
                                  "type 7\n"
                                  "key Tab\n"
                                  "snapshot value\n");
    // h on the vertical y made it horizontal and moved vertical to entry 0
    EXPECT_EQ(text_at(run, "roles", 5, 42, 22), "x = <vertical axis>   ");
    EXPECT_EQ(text_at(run, "roles", 6, 42, 22), "y = <horizontal axis> ");
    EXPECT_EQ(text_at(run, "roles", 7, 41, 8), ">r = 9  ");
    // A number typed over the vertical x's "v" leaves it on its axis
    EXPECT_EQ(text_at(run, "value", 5, 42, 22), "x = <vertical axis>   ");
    EXPECT_EQ(text_at(run, "value", 6, 42, 22), "y = <horizontal axis> ");
}

TEST(SettingsScreen, CtrlQQuitsAtOnceFromTheEditor) {
    ProgramRun run = run_headless("velmora", {}, "type x\nkey Ctrl+Q\nsnapshot never\n");
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_TRUE(run.text_snapshot("never").empty());
}

TEST(SettingsScreen, ALongNamesFieldStaysOnItsOwnRow) {
    // Given a 19-character variable on row 10, beside the resolutions
    ProgramRun run = run_headless("velmora", {},
                                  "type a+b+c+d+f+abcdefghijklmnopqrs\n"
                                  "key F6\n"
                                  "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
                                  "snapshot field\n"
                                  "type 2\n"
                                  "key Tab\n"
                                  "snapshot stored\n");

    // When its field is opened, the blanks before the editor stop at the
    // screen's edge and the next row keeps its text
    EXPECT_EQ(text_at(run, "field", 10, 41, 23), ">abcdefghijklmnopqrs = ");
    EXPECT_EQ(text_at(run, "field", 11, 1, 27), " Vertical Resolution   = 12");
    EXPECT_EQ(text_at(run, "stored", 10, 42, 23), "abcdefghijklmnopqrs = 2");
    EXPECT_EQ(text_at(run, "stored", 11, 1, 27), " Vertical Resolution   = 12");
}

TEST(SettingsScreen, CtrlSAndCtrlRRunTheFileCommandsWithTheScreensName) {
    // Given a function saved with Ctrl+S under a typed name
    ProgramRun run = run_headless("velmora", {},
                                  "type x^2<y\n"
                                  "key Ctrl+S\n"
                                  "snapshot save\n"
                                  "type circle\n"
                                  "key Enter\n"
                                  "snapshot saved\n"
                                  "key Ctrl+R\n"
                                  "snapshot retrieve\n"
                                  "key Enter\n"
                                  "snapshot retrieved\n");

    // Then Save asked for the name and marked its item after the repaint,
    EXPECT_EQ(text_at(run, "save", 1, 1, 13), "Save to File:");
    EXPECT_EQ(text_at(run, "saved", 25, 22, 5), ">Save");
    // and Retrieve offered the same name again, completed with its extension
    EXPECT_EQ(text_at(run, "retrieve", 1, 1, 19), "Retrieve from File:");
    bool offered = false;
    for (const std::string& line : run.text_snapshot("retrieve"))
        offered = offered || line.find("Enter file name: circle.REL") != std::string::npos;
    EXPECT_TRUE(offered);
    EXPECT_EQ(text_at(run, "retrieved", 25, 29, 9), ">Retrieve");
    EXPECT_EQ(text_at(run, "retrieved", 5, 2, 12), "0 = x^2<y   ");
}
