// velmora in a real window on a private X display, driven by real X input:
// every screen is compared with the headless run of the same steps, which
// is what the window must show (scaled to 4:3, the pointer laid over it).

#include "window_fixture.h"

#include <fstream>

namespace {

std::vector<std::string> lines_of(const ProgramRun& run, const std::string& name) {
    return run.text_snapshot(name);
}

IndexedImage image_of(const ProgramRun& run, const std::string& name) {
    IndexedImage image;
    read_indexed_png(run.snapshot_path(name, ".png"), &image);
    return image;
}

// Lit pixels of a snapshot in a rectangle (the disc's inside is half lit).
double lit_fraction(const IndexedImage& image, int left, int top, int right, int bottom) {
    int lit = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) lit += image.at(x, y) != 0;
    return double(lit) / double((right - left + 1) * (bottom - top + 1));
}

const char* SESSION_SCRIPT =
    "snapshot first\n"
    "type x^2+y^2<16\n"
    "snapshot typed\n"
    "key Ctrl+P\n"
    "snapshot plot\n"
    "pixel 200 150\n"
    "click left\n"
    "snapshot corner1\n"
    "pixel 440 330\n"
    "click right\n"
    "snapshot corner2\n"
    "key Enter\n"
    "snapshot zoomed\n"
    "key Enter\n"
    "snapshot back\n"
    "key Ctrl+Q\n";

}  // namespace

TEST_F(WindowTest, TypePlotZoomWithTheMouseAndQuit) {
    // Given the headless run of the same steps, which says what each screen shows
    const ProgramRun expected = run_headless("velmora", {}, SESSION_SCRIPT);
    ASSERT_EQ(expected.exit_status, 0) << expected.standard_error;
    const IndexedImage plot = image_of(expected, "plot");
    const IndexedImage zoomed = image_of(expected, "zoomed");
    ASSERT_EQ(plot.width, 640);
    ASSERT_EQ(plot.height, 480);
    // The disc of radius 4 in the default area is shaded, its surroundings sparse.
    EXPECT_NEAR(lit_fraction(plot, 290, 210, 350, 270), 0.5, 0.05);
    EXPECT_LT(lit_fraction(plot, 20, 300, 80, 360), 0.1);

    // When velmora starts in a window
    const size_t v = start("velmora");
    const unsigned long w = window_of("velmora");
    ASSERT_NE(w, 0u) << read_text_file(children[v].stderr_path);
    TextCompare t;
    EXPECT_TRUE(shows_text(w, lines_of(expected, "first"), &t)) << describe(t);

    // and a relation is typed
    xdo({"type", "--delay", "40", "x^2+y^2<16"});
    EXPECT_TRUE(shows_text(w, lines_of(expected, "typed"), &t)) << describe(t);

    // and plotted with Ctrl+P
    key("ctrl+p");
    GraphicsCompare g;
    EXPECT_TRUE(shows_graphics(w, plot, true, &g)) << describe(g);
    const Capture first_plot = capture(w);

    // and the box is set with a left and a right click
    xdo({"mousemove", "--window", std::to_string(w), "200", "150"});
    xdo({"click", "1"});
    EXPECT_TRUE(shows_graphics(w, image_of(expected, "corner1"), true, &g)) << describe(g);
    xdo({"mousemove", "--window", std::to_string(w), "440", "330"});
    xdo({"click", "3"});
    EXPECT_TRUE(shows_graphics(w, image_of(expected, "corner2"), true, &g)) << describe(g);

    // and accepted with Enter: the plot is drawn again for the box
    key("Return");
    EXPECT_TRUE(shows_graphics(w, zoomed, true, &g)) << describe(g);
    const Capture second_plot = capture(w);
    ASSERT_EQ(first_plot.pixels.size(), second_plot.pixels.size());
    size_t changed = 0;
    for (size_t i = 0; i < first_plot.pixels.size(); ++i)
        changed += first_plot.pixels[i] != second_plot.pixels[i];
    EXPECT_GT(changed, first_plot.pixels.size() / 10) << "the zoomed plot looks like the first";

    // Then Enter goes back to the settings screen, which shows the new area
    key("Return");
    const std::vector<std::string> back = lines_of(expected, "back");
    EXPECT_TRUE(shows_text(w, back, &t)) << describe(t);
    const std::vector<std::string> typed = lines_of(expected, "typed");
    ASSERT_EQ(back.size(), 25u);
    EXPECT_NE(back[21], typed[21]);
    EXPECT_NE(back[22], typed[22]);

    // and Ctrl+Q ends the program with status 0
    key("ctrl+q");
    EXPECT_EQ(wait_child(children[v], WINDOW_WAIT_MS), 0)
        << read_text_file(children[v].stderr_path);
}
