// Curves of equations end to end: the setting's row on the settings screen
// and its flag in relation files.

#include "program_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Down from the horizontal resolution to the curves row: vertical
// resolution, Show Axis, Grid, Overlay graph, Exact plot, Curves.
const std::string TO_CURVES_ROW = "key F4\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n";

TEST(CurvesFile, TheFlagIsSavedAndRetrieved) {
    // Given the curves turned on and the settings saved as CURVES
    RunOptions options;
    options.working_dir = make_temp_dir();
    const ProgramRun saved = run_headless("velmora", options,
                                          "type x=y\n" + TO_CURVES_ROW +
                                              "key Space\nkey Ctrl+S\ntype CURVES\nkey Enter\nsnapshot saved\n");
    EXPECT_EQ(text_at(saved, "saved", 16, 2, 23), "(X) Curves of equations");
    EXPECT_EQ(text_at(saved, "saved", 15, 2, 14), "( ) Exact plot");
    // Then the file's flags hold bit 4 beside the axes bit
    std::ifstream file(options.working_dir + "/CURVES.REL", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_EQ(bytes.size(), 524u);
    EXPECT_EQ(uint8_t(bytes[242]), 0x11);
    EXPECT_EQ(uint8_t(bytes[243]), 0x00);
    // And a fresh run that retrieves it shows the box set, and clears it
    // with Space on its row
    const ProgramRun retrieved =
        run_headless("velmora", options,
                     "key Ctrl+R\ntype CURVES\nkey Enter\nsnapshot retrieved\n" + TO_CURVES_ROW +
                         "key Space\nsnapshot cleared\n");
    EXPECT_EQ(text_at(retrieved, "retrieved", 16, 2, 23), "(X) Curves of equations");
    EXPECT_EQ(text_at(retrieved, "cleared", 16, 1, 24), ">( ) Curves of equations");
}

}  // namespace
