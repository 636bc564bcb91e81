// Plotting areas at the limits of the numbers, end to end: bounds that are
// unbounded, equal, a few units in the last place apart, that a zoom out
// would carry past the largest double, or that a relation file holds as NaN.
// A run types (or retrieves) the area, plots, works the view, and must come
// back to the settings screen; the area it leaves is saved and read back
// from the relation file, bit for bit. The pictures of such areas, and of
// the unit square's last row, are read from the saved screen that View shows.

#include "program_run.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

struct Bounds {
    double x_min, x_max, y_min, y_max;
};

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    return {text.begin(), text.end()};
}

double double_at(const std::vector<uint8_t>& file, size_t offset) {
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i) bits |= uint64_t(file[offset + i]) << (8 * i);
    return std::bit_cast<double>(bits);
}

// The area of a relation file: x min, y min, x max, y max from offset 2.
Bounds saved_area(const std::vector<uint8_t>& file) {
    return {double_at(file, 2), double_at(file, 18), double_at(file, 10), double_at(file, 26)};
}

std::string repeat(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) lines += line;
    return lines;
}

// The four bounds typed as text, then the function line made current: a
// bound's editor open when the screen comes back would round the bound to
// the six digits it shows as soon as it ends.
std::string type_bounds(const char* x_min, const char* x_max, const char* y_min, const char* y_max) {
    return std::string("key F5\nkey Down\ntype ") + x_min + "\nkey Enter\ntype " + x_max +
           "\nkey Enter\ntype " + y_min + "\nkey Enter\ntype " + y_max + "\nkey F2\n";
}

// After the view: the settings screen, the area saved as AREA.REL, Quit.
const std::string SAVE_AND_QUIT = "snapshot back\nkey Ctrl+S\ntype AREA\nkey Enter\nkey Ctrl+Q\n";

// The y of view row `row` of the default area, as the exact mapping gives
// it to within rounding.
double default_row_y(int row) { return 7.5 - 15.0 * row / (HEIGHT - 1); }

struct ViewCase {
    const char* name;
    std::string bounds;      // typed on the settings screen
    std::string view_keys;   // in the view, up to the one that leaves it for good
    Bounds area;             // what the view must leave: x bit for bit,
    double y_tolerance;      // y to within this (0: bit for bit too)
};

void expect_bound(double got, double want, double tolerance, const char* what) {
    if (tolerance == 0.0)
        EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << what << " " << got;
    else
        EXPECT_NEAR(got, want, tolerance) << what;
}

}  // namespace

TEST(AreaLimitsE2e, TheViewAlwaysLeadsBackToTheSettingsWithAnAreaThatCanBeDrawn) {
    const double one_ulp_above_one = std::nextafter(1.0, 2.0);
    // The cursor starts at the centre (320, 240); 8 and 2 move it 10 rows.
    const double top_y = default_row_y(240 - 30), bottom_y = default_row_y(240 + 30);
    const double centre_y = default_row_y(240);
    const ViewCase cases[] = {
        // The box over the whole view is the area itself, to the last bit,
        // so accepting it draws nothing again.
        {"whole view boxed", type_bounds("0", "1", "0", "1"),
         "key End\nkey F1\nkey PgUp\nkey F2\nkey Enter\n", {0, 1, 0, 1}, 0},
        // An unbounded axis is left as it is by a zoom out.
        {"zoom out, both x bounds infinite", type_bounds("1e999", "1e999", "-7.5", "7.5"),
         "key Ctrl+Enter\n", {INF, INF, -7.5, 7.5}, 0},
        {"zoom out, x from -infinity to infinity", type_bounds("-1e999", "1e999", "-7.5", "7.5"),
         "key Ctrl+Enter\n", {-INF, INF, -7.5, 7.5}, 0},
        // Margins of 4e307 grown five times would pass the largest double:
        // x stays, and so does y, which the box spans whole.
        {"zoom out past the largest double", type_bounds("0", "1e308", "-7.5", "7.5"),
         repeat("key 4\n", 6) + repeat("key Left\n", 4) + "key L\n" + repeat("key 6\n", 12) +
             repeat("key Right\n", 7) + "key R\nkey Ctrl+Enter\n",
         {0, 1e308, -7.5, 7.5}, 0},
        // An axis without extent keeps its one value; the box still sets the
        // other axis, in its own units.
        {"box on an area without width", type_bounds("3", "3", "-7.5", "7.5"),
         repeat("key 8\n", 3) + "key F1\n" + repeat("key 2\n", 6) + "key F2\nkey Enter\nkey Enter\n",
         {3, 3, bottom_y, top_y}, 1e-12},
        // A box of no size one unit in the last place wide cannot be widened
        // by a hundredth of that: x keeps its extent, y zooms in.
        {"zoom in at the last place", type_bounds("1", "1.0000000000000002", "-7.5", "7.5"),
         "key F1\nkey F2\nkey Enter\nkey Enter\n", {1, one_ulp_above_one, centre_y, centre_y + 0.15},
         1e-12},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Given x < y and the typed area, when it is plotted and the view worked
        ProgramRun run = run_headless("velmora", {},
                                      "type x<y\n" + c.bounds + "key Ctrl+P\n" + c.view_keys +
                                          SAVE_AND_QUIT);
        // Then the settings screen came back and Quit was reached
        EXPECT_EQ(run.text_snapshot("back").size(), 25u) << "no settings screen after the view";
        EXPECT_EQ(run.exit_status, 0) << run.standard_error;
        // And the area is the one the view must leave
        const std::vector<uint8_t> file = read_bytes(run.snapshot_dir + "/../AREA.REL");
        if (file.size() != 524u) {
            ADD_FAILURE() << "no relation file saved";
            continue;
        }
        const Bounds area = saved_area(file);
        expect_bound(area.x_min, c.area.x_min, 0.0, "x min");
        expect_bound(area.x_max, c.area.x_max, 0.0, "x max");
        expect_bound(area.y_min, c.area.y_min, c.y_tolerance, "y min");
        expect_bound(area.y_max, c.area.y_max, c.y_tolerance, "y max");
    }
}

namespace {

bool lit(const IndexedImage& image, int x, int y) { return image.at(x, y) != 0; }

int lit_in(const IndexedImage& image, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += lit(image, x, y);
    return n;
}

bool full_column(const IndexedImage& image, int col) {
    return lit_in(image, col, 1, col, image.height - 2) == image.height - 2;
}
bool full_row(const IndexedImage& image, int row) {
    return lit_in(image, 1, row, image.width - 2, row) == image.width - 2;
}

}  // namespace

TEST(AreaLimitsE2e, AnAxisWithoutExtentIsNeitherShadedNorTicked) {
    struct Case {
        const char* name;
        std::string bounds;
        bool x_ticked, y_ticked;
    };
    const Case cases[] = {
        {"no width", type_bounds("3", "3", "-7.5", "7.5"), false, true},
        {"no height", type_bounds("-10", "10", "0", "0"), true, false},
        {"x unbounded", type_bounds("-1e999", "1e999", "-7.5", "7.5"), false, true},
        {"both without extent", type_bounds("2", "2", "1e999", "1e999"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given x < y, which holds on half of any area, when it is plotted
        // and the saved picture shown by View
        ProgramRun run = run_headless(
            "velmora", {}, "type x<y\n" + c.bounds + "key Ctrl+P\nkey Enter\nkey Ctrl+V\nsnapshot plot\n");
        IndexedImage plot;
        ASSERT_TRUE(read_indexed_png(run.snapshot_path("plot", ".png"), &plot)) << run.standard_error;
        ASSERT_EQ(plot.width, WIDTH);
        ASSERT_EQ(plot.height, HEIGHT);

        // Then the axis of a valid extent is drawn through the middle of the
        // screen, the other not at all
        const int mid_col = (WIDTH - 1) / 2, mid_row = (HEIGHT - 1) / 2;
        int axis_col = -1, axis_row = -1;
        for (int col = mid_col - 1; col <= mid_col + 2; ++col)
            if (full_column(plot, col)) axis_col = col;
        for (int row = mid_row - 1; row <= mid_row + 2; ++row)
            if (full_row(plot, row)) axis_row = row;
        EXPECT_EQ(axis_col >= 0, c.y_ticked) << "vertical axis";
        EXPECT_EQ(axis_row >= 0, c.x_ticked) << "horizontal axis";
        // And no texture anywhere: the four corners of the screen, away from
        // the caption, the axes and their labels, are blank
        const int caption_end = HEIGHT / 24 + 16;
        EXPECT_EQ(lit_in(plot, 1, caption_end, 200, 200), 0) << "upper left";
        EXPECT_EQ(lit_in(plot, 400, 1, WIDTH - 2, 200), 0) << "upper right";
        EXPECT_EQ(lit_in(plot, 1, 280, 200, HEIGHT - 2), 0) << "lower left";
        EXPECT_EQ(lit_in(plot, 400, 280, WIDTH - 2, HEIGHT - 2), 0) << "lower right";
    }
}

TEST(AreaLimitsE2e, UnitSquaresBottomRowIsYZeroExactly) {
    // Given the area 0..1 by 0..1 without axes, when 0*x+y=0 is plotted
    // and the saved picture shown by View
    ProgramRun run = run_headless("velmora", {},
                                  "type 0*x+y=0\nkey F4\nkey Down\nkey Down\nkey Space\n" +
                                      type_bounds("0", "1", "0", "1") +
                                      "key Ctrl+P\nkey Enter\nkey Ctrl+V\nsnapshot plot\n");
    IndexedImage plot;
    ASSERT_TRUE(read_indexed_png(run.snapshot_path("plot", ".png"), &plot)) << run.standard_error;
    ASSERT_EQ(plot.height, HEIGHT);
    // Then the bottom row, y = 0, holds: it carries the checkerboard
    int wrong = 0;
    for (int x = 0; x < WIDTH; ++x) wrong += lit(plot, x, HEIGHT - 1) != ((x + HEIGHT - 1) % 2 == 0);
    EXPECT_EQ(wrong, 0);
    // and the row above it, y > 0, does not: its dots fall on other rows
    EXPECT_EQ(lit_in(plot, 0, HEIGHT - 2, WIDTH - 1, HEIGHT - 2), 0);
}

namespace {

// A relation file of x<y over the given area (raw bits), 16 x 12.
std::vector<uint8_t> relation_file(const double (&area)[4]) {
    std::vector<uint8_t> file(524, 0);
    file[0] = 0x52;
    for (size_t i = 0; i < 4; ++i) {
        const uint64_t bits = std::bit_cast<uint64_t>(area[i]);
        for (size_t b = 0; b < 8; ++b) file[2 + 8 * i + b] = uint8_t(bits >> (8 * b));
    }
    file[34] = 16;
    file[35] = 12;
    std::memcpy(&file[40], "x<y", 3);
    file[242] = 1;  // axes on
    return file;
}

}  // namespace

TEST(AreaLimitsE2e, ARetrievedAreaThatIsNotFiniteIsBroughtIntoRange) {
    // Given a relation file whose x min is not a number and y max infinite
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double stored[4] = {nan, -2.5, 4.75, INF};  // x min, y min, x max, y max
    const std::string dir = make_temp_dir();
    const std::vector<uint8_t> bytes = relation_file(stored);
    std::ofstream(dir + "/ODD.REL", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    RunOptions options;
    options.working_dir = dir;

    // When it is retrieved, plotted and the view left at once
    ProgramRun run = run_headless("velmora", options,
                                  "key Ctrl+R\ntype ODD\nkey Enter\nsnapshot retrieved\nkey Ctrl+P\n"
                                  "key Enter\n" + SAVE_AND_QUIT);

    // Then the two bounds are those of the reset area, the others as stored
    EXPECT_EQ(text_at(run, "retrieved", 22, 2, 19), "x min = -10        ");
    EXPECT_EQ(text_at(run, "retrieved", 22, 22, 19), "x max = 4.75       ");
    EXPECT_EQ(text_at(run, "retrieved", 23, 2, 19), "y min = -2.5       ");
    EXPECT_EQ(text_at(run, "retrieved", 23, 22, 19), "y max = 7.5        ");
    // And the view led back to the settings screen
    EXPECT_EQ(run.text_snapshot("back").size(), 25u);
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
}
