// Left clicks on the settings screen, headless: the regions by row and
// column, the check boxes, Purge against its heading, and the clicks with a
// modifier held, which only beep.

#include "program_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

size_t beeps(const ProgramRun& run) {
    static const std::regex BEEP("beep \\d+ Hz 100 ms");
    return size_t(std::distance(
        std::sregex_iterator(run.standard_error.begin(), run.standard_error.end(), BEEP), std::sregex_iterator()));
}

bool has_png(const ProgramRun& run, const std::string& snapshot) {
    IndexedImage image;
    return read_indexed_png(run.snapshot_path(snapshot, ".png"), &image);
}

}  // namespace

TEST(SettingsClicks, TheCellBeforePlotPlotsItsLastLetterOnlySelects) {
    // Given a function, when the last letter of "Plot" and then the cell
    // before it are clicked
    ProgramRun run = run_headless("velmora", {},
                                  "type x-y\n"
                                  "cell 25 12\n"
                                  "click left\n"
                                  "snapshot selected\n"
                                  "cell 25 8\n"
                                  "click left\n"
                                  "snapshot plotted\n");

    // Then the first only marked Plot, and the second plotted
    EXPECT_EQ(text_at(run, "selected", 25, 1, 16), " <F8>  >Plot   V");
    EXPECT_FALSE(has_png(run, "selected"));
    EXPECT_TRUE(has_png(run, "plotted")) << run.standard_error;
}

TEST(SettingsClicks, TheAreaHeadingOpensYMin) {
    ProgramRun run = run_headless("velmora", {},
                                  "cell 20 5\n"
                                  "click left\n"
                                  "type 3\n"
                                  "key Enter\n"
                                  "snapshot area\n");
    // y min took the typed 3, and Enter went on to y max's editor
    EXPECT_EQ(text_at(run, "area", 23, 1, 40), " y min = 3          >y max = 7.5        ");
    EXPECT_EQ(text_at(run, "area", 22, 1, 12), " x min = -10");
}

TEST(SettingsClicks, CheckBoxesToggleWhereClicked) {
    ProgramRun run = run_headless("velmora", {},
                                  "cell 13 3\n"
                                  "click left\n"
                                  "cell 12 10\n"
                                  "click left\n"
                                  "cell 14 40\n"
                                  "click left\n"
                                  "cell 15 20\n"
                                  "click left\n"
                                  "snapshot boxes\n"
                                  "cell 16 30\n"
                                  "click left\n"
                                  "snapshot curves\n"
                                  "key Space\n"
                                  "snapshot curves_off\n");
    // The grid is set but not shown while the axes are off
    EXPECT_EQ(text_at(run, "boxes", 12, 1, 14), " ( ) Show Axis");
    EXPECT_EQ(text_at(run, "boxes", 13, 1, 9), " ( ) Grid");
    EXPECT_EQ(text_at(run, "boxes", 14, 1, 18), " (X) Overlay graph");
    EXPECT_EQ(text_at(run, "boxes", 15, 1, 15), ">(X) Exact plot");
    EXPECT_EQ(text_at(run, "boxes", 16, 1, 24), " ( ) Curves of equations");
    // A click on the row below sets the curves, and Space on it clears them
    EXPECT_EQ(text_at(run, "curves", 15, 1, 15), " (X) Exact plot");
    EXPECT_EQ(text_at(run, "curves", 16, 1, 24), ">(X) Curves of equations");
    EXPECT_EQ(text_at(run, "curves_off", 16, 1, 24), ">( ) Curves of equations");
}

TEST(SettingsClicks, PurgeIsDoneByItsItemNotByTheHeading) {
    // Given four variables, the function changed to use only two of them
    ProgramRun run = run_headless("velmora", {},
                                  "type a+b+x+y\n"
                                  "key F6\n"
                                  "key F2\n"
                                  "type x+y\n"
                                  "cell 3 50\n"
                                  "click left\n"
                                  "snapshot heading\n"
                                  "cell 4 45\n"
                                  "click left\n"
                                  "snapshot purged\n");

    // When the heading is clicked, the list is compiled but keeps all four
    EXPECT_EQ(text_at(run, "heading", 4, 41, 23), ">Purge Unused Variables");
    EXPECT_EQ(text_at(run, "heading", 5, 42, 21), "a = <horizontal axis>");
    EXPECT_EQ(text_at(run, "heading", 6, 42, 19), "b = <vertical axis>");
    EXPECT_EQ(text_at(run, "heading", 7, 42, 5), "x = 0");
    EXPECT_EQ(text_at(run, "heading", 8, 42, 5), "y = 0");
    EXPECT_EQ(text_at(run, "heading", 5, 2, 10), "0 = x+y   ");

    // When Purge is clicked, only the two used variables are left
    EXPECT_EQ(text_at(run, "purged", 5, 42, 21), "x = <horizontal axis>");
    EXPECT_EQ(text_at(run, "purged", 6, 42, 19), "y = <vertical axis>");
    EXPECT_EQ(text_at(run, "purged", 7, 41, 40), std::string(40, ' '));
    EXPECT_EQ(text_at(run, "purged", 8, 41, 40), std::string(40, ' '));
}

TEST(SettingsClicks, AClickWithAModifierOrBothButtonsOnlyBeeps) {
    for (const char* click : {"click left Shift", "click left Ctrl", "click both"}) {
        // Given the first screen, when Quit is clicked that way
        ProgramRun run = run_headless("velmora", {},
                                      "snapshot before\n"
                                      "cell 25 68\n" +
                                          std::string(click) + "\nsnapshot after\n");

        // Then it beeps once and the screen stays as it was: no Quit
        EXPECT_EQ(run.exit_status, 3) << click << run.standard_error;
        EXPECT_EQ(beeps(run), 1u) << click << run.standard_error;
        const std::vector<std::string> before = run.text_snapshot("before");
        ASSERT_EQ(before.size(), 25u) << click;
        EXPECT_EQ(run.text_snapshot("after"), before) << click;
    }
}
