// A whole visit of velmora, headless, from a fresh start to Quit: a relation
// typed and plotted, one zoom with the keyboard box, a variable and the grid
// changed, a second plot, and Quit with status 0 (the script is
// tests/scripts/settings/session.script). Also View, which shows the last
// picture again.

#include "program_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number after "label = " on a row of a snapshot.
double number_after(const ProgramRun& run, const std::string& snapshot, int row, int col) {
    return std::strtod(text_at(run, snapshot, row, col + 8, 11).c_str(), nullptr);
}

// Lit pixels per pixel in the rectangle: 1/2 for the true texture, 1/16
// for the false one.
double lit_fraction(const IndexedImage& image, int left, int top, int right, int bottom) {
    int lit = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) lit += image.at(x, y) != 0;
    return double(lit) / double((right - left + 1) * (bottom - top + 1));
}

int lit_pixels(const IndexedImage& image, int left, int top, int right, int bottom) {
    int lit = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) lit += image.at(x, y) != 0;
    return lit;
}

}  // namespace

TEST(SettingsSession, FromAFreshStartToQuit) {
    // Given a fresh start, when the whole session is played
    const std::string script =
        read_text(std::string(VELMORA_TEST_DATA_DIR) + "/../scripts/settings/session.script");
    ASSERT_FALSE(script.empty());
    ProgramRun run = run_headless("velmora", {}, script);

    // Then it ends by Quit
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;

    // The first screen is the layout; the typed relation shows on its line
    const std::vector<std::string> first = run.text_snapshot("first");
    EXPECT_EQ(first, expected_screen("settings_first_screen"));
    EXPECT_EQ(text_at(run, "typed", 5, 1, 20), ">0 = x^2+y^2<16     ");

    // The plot: the disc of radius 4 checkered, the rest dotted
    IndexedImage plot, zoomed, replot;
    ASSERT_TRUE(read_indexed_png(run.snapshot_path("plot", ".png"), &plot));
    ASSERT_EQ(plot.width, 640);
    ASSERT_EQ(plot.height, 480);
    EXPECT_NEAR(lit_fraction(plot, 250, 170, 290, 210), 0.5, 0.05);
    EXPECT_NEAR(lit_fraction(plot, 520, 60, 600, 120), 1.0 / 16, 0.02);

    // The zoom to the upper right quarter: the disc's quarter at the bottom left
    ASSERT_TRUE(read_indexed_png(run.snapshot_path("zoomed", ".png"), &zoomed));
    EXPECT_NEAR(lit_fraction(zoomed, 40, 380, 100, 440), 0.5, 0.05);
    EXPECT_NEAR(lit_fraction(zoomed, 400, 50, 600, 200), 1.0 / 16, 0.02);

    // Back on the settings screen, the area is the zoomed one
    EXPECT_NEAR(number_after(run, "back", 22, 2), 0.0, 0.1);
    EXPECT_NEAR(number_after(run, "back", 22, 22), 10.0, 0.1);
    EXPECT_NEAR(number_after(run, "back", 23, 2), 0.0, 0.1);
    EXPECT_NEAR(number_after(run, "back", 23, 22), 7.5, 0.1);
    EXPECT_EQ(text_at(run, "back", 5, 1, 20), ">0 = x^2+y^2<16     ");
    EXPECT_EQ(text_at(run, "back", 5, 42, 21), "x = <horizontal axis>");
    EXPECT_EQ(text_at(run, "back", 6, 42, 19), "y = <vertical axis>");

    // The new variable is listed with its axis roles, then takes its value
    const std::vector<std::string> variables = run.text_snapshot("variables");
    const std::vector<std::string> expected_variables = expected_screen("settings_variable_list");
    ASSERT_EQ(variables.size(), 25u);
    ASSERT_EQ(expected_variables.size(), 25u);
    for (int row = 3; row <= 8; ++row)
        EXPECT_EQ(variables[size_t(row - 1)], expected_variables[size_t(row - 1)]) << "row " << row;
    EXPECT_EQ(text_at(run, "radius", 7, 41, 8), ">r = 9  ");

    // The grid is on, and the second plot is the smaller disc with a grid
    EXPECT_EQ(text_at(run, "grid", 13, 1, 9), ">(X) Grid");
    ASSERT_TRUE(read_indexed_png(run.snapshot_path("replot", ".png"), &replot));
    EXPECT_NEAR(lit_fraction(replot, 40, 380, 100, 440), 0.5, 0.05);
    EXPECT_GT(lit_pixels(replot, 400, 50, 600, 200), lit_pixels(zoomed, 400, 50, 600, 200));

    // After the second view the screen reopens on the grid
    EXPECT_EQ(text_at(run, "again", 13, 1, 9), ">(X) Grid");
}

TEST(SettingsSession, ViewShowsTheLastPictureUntilAKey) {
    // Given a plot, when the view is left and Ctrl+V pressed
    ProgramRun run = run_headless("velmora", {},
                                  "type x<y\n"
                                  "key Ctrl+P\n"
                                  "snapshot plot\n"
                                  "key Enter\n"
                                  "key Ctrl+V\n"
                                  "snapshot view\n"
                                  "key Space\n"
                                  "snapshot settings\n");

    // Then the picture is the plot again (inside the zoom box that the plot's
    // view drew along the screen's edges), and a key brings back the screen
    // with View marked
    IndexedImage plot, view;
    ASSERT_TRUE(read_indexed_png(run.snapshot_path("plot", ".png"), &plot)) << run.standard_error;
    ASSERT_TRUE(read_indexed_png(run.snapshot_path("view", ".png"), &view)) << run.standard_error;
    ASSERT_EQ(view.width, plot.width);
    ASSERT_EQ(view.height, plot.height);
    int differing = 0;
    for (int y = 1; y < plot.height - 1; ++y)
        for (int x = 1; x < plot.width - 1; ++x) differing += view.at(x, y) != plot.at(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit_pixels(view, 0, 0, view.width - 1, view.height - 1), 0);
    EXPECT_EQ(text_at(run, "settings", 25, 15, 5), ">View");
}
