// Exact plotting end to end: for each relation of a corpus (thin bands, tiny
// islands, x = y, y = floor(x), undefined halves, if and isreal, Bessel, a
// text of 201 characters), each naming x first so that x is the horizontal
// axis, velmora plots it once at 1 x 1 and once with "Exact plot" on, in a
// fresh run each, and the two pictures must be equal pixel for pixel. And
// the flag travels in a relation file.

#include "program_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Area {
    double x_min, x_max, y_min, y_max;
};

struct ExactCase {
    const char* name;
    std::string text;
    bool rpn;
    const char* modes;  // PC_VIDEO_MODES
    int width_px, height_px;
    const Area* area;   // typed, or the default
    int resolution_x, resolution_y;  // of the exact plot
};

// j_0(x*y) = 0.6 where x*y = 1.33818, inside this small area.
constexpr Area SMALL{1.0, 1.0005, 1.3379, 1.3385};
constexpr Area HUGE_AREA{-1e300, 1e300, -7.5e299, 7.5e299};
// One unit per row, far from 0, so that y + 2000000 meets floor(x) on many rows.
constexpr Area OFFSET{999990.0, 1000010.0, -1000200.0, -999721.0};
// One unit per pixel on 640 x 200: x = y on a diagonal of whole numbers,
// where x + y is even and the checkerboard sets the pixel.
constexpr Area PIXELS_200{0.0, 639.0, 1.0, 200.0};

void PrintTo(const ExactCase& c, std::ostream* out) { *out << c.name; }

// A relation of exactly 201 characters: a band padded with zero terms.
std::string text_of_201_characters() {
    std::string text = "abs(sin(x)*3-y)<0.2";
    while (text.size() + 4 <= 201) text += "+0*x";
    text.append(201 - text.size(), ' ');
    return text;
}

std::string script_of(const ExactCase& c, bool exact) {
    std::string script;
    if (c.rpn) script += "key Up\nkey Space\nkey Down\n";
    script += "type " + c.text + "\n";
    // F4 opens the horizontal resolution; Enter moves on to the vertical one
    // and then to Show Axis.
    char style[200];
    if (exact) {
        std::snprintf(style, sizeof style,
                      "key F4\ntype %d\nkey Enter\ntype %d\nkey Enter\nkey Down\nkey Down\nkey Down\nkey Space\n",
                      c.resolution_x, c.resolution_y);
    } else {
        std::snprintf(style, sizeof style, "key F4\ntype 1\nkey Enter\ntype 1\nkey Enter\n");
    }
    script += style;
    if (c.area) {
        char area[200];
        std::snprintf(area, sizeof area,
                      "key F5\nkey Down\ntype %.17g\nkey Enter\ntype %.17g\nkey Enter\ntype %.17g\n"
                      "key Enter\ntype %.17g\n",
                      c.area->x_min, c.area->x_max, c.area->y_min, c.area->y_max);
        script += area;
    }
    // The view's zoom box is on the screen after a plot; the picture that
    // View shows is the one copied right after the plot.
    return script + "key Ctrl+P\nkey Esc\nkey Ctrl+V\nsnapshot plot\n";
}

IndexedImage plot_of(const ExactCase& c, bool exact) {
    RunOptions options;
    options.env = {{"PC_VIDEO_MODES", c.modes}};
    const ProgramRun run = run_headless("velmora", options, script_of(c, exact));
    IndexedImage image;
    EXPECT_TRUE(read_indexed_png(run.snapshot_path("plot", ".png"), &image))
        << (exact ? "exact: " : "1 x 1: ") << run.standard_error;
    return image;
}

class ExactPlotE2e : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactPlotE2e, PictureEqualsThePlotOfEveryPixel) {
    const ExactCase& c = GetParam();
    // Given the relation plotted at 1 x 1 and with exact plotting
    const IndexedImage every_pixel = plot_of(c, false);
    const IndexedImage exact = plot_of(c, true);
    // Then both have the mode's size, something on them, and the same pixels
    ASSERT_EQ(every_pixel.width, c.width_px);
    ASSERT_EQ(every_pixel.height, c.height_px);
    ASSERT_EQ(exact.width, c.width_px);
    ASSERT_EQ(exact.height, c.height_px);
    int lit = 0;
    int wrong = 0;
    for (int y = 0; y < c.height_px; ++y) {
        for (int x = 0; x < c.width_px; ++x) {
            lit += every_pixel.at(x, y) != 0;
            if (every_pixel.at(x, y) != exact.at(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(lit, 0);
}

const ExactCase CASES[] = {
    {"thin_band", "abs(x*x-y-3)<0.02", false, "17,3", 640, 480, nullptr, 16, 12},
    {"tiny_islands", "x 7 * sin y 7 * sin * 0.995 >", true, "15,3", 640, 350, nullptr, 16, 8},
    {"diagonal", "x=y", false, "6,3", 640, 200, &PIXELS_200, 16, 5},
    {"floor_offset", "floor(x)=y+2000000", false, "17,3", 640, 480, &OFFSET, 255, 255},
    {"undefined_half", "x sqrt y >", true, "15,3", 640, 350, nullptr, 16, 8},
    {"if_isreal_huge", "if(x>0,isreal(ln(y)),y>x*x/4e300)", false, "6,3", 640, 200, &HUGE_AREA, 7, 13},
    {"bessel_small", "j_0(x*y)>0.6", false, "17,3", 640, 480, &SMALL, 16, 12},
    {"text_201", text_of_201_characters(), false, "15,3", 640, 350, nullptr, 16, 8},
};

INSTANTIATE_TEST_SUITE_P(Corpus, ExactPlotE2e, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExactPlotFile, TheFlagIsSavedAndRetrieved) {
    // Given exact plotting turned on and the settings saved as EXACT
    RunOptions options;
    options.working_dir = make_temp_dir();
    const ProgramRun saved = run_headless(
        "velmora", options,
        "type x\nkey F4\nkey Enter\nkey Enter\nkey Down\nkey Down\nkey Down\nkey Space\n"
        "key Ctrl+S\ntype EXACT\nkey Enter\nsnapshot saved\n");
    EXPECT_EQ(text_at(saved, "saved", 15, 2, 14), "(X) Exact plot");
    // Then the file's flags hold bit 3 beside the axes bit
    std::ifstream file(options.working_dir + "/EXACT.REL", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_EQ(bytes.size(), 524u);
    EXPECT_EQ(uint8_t(bytes[242]), 0x09);
    EXPECT_EQ(uint8_t(bytes[243]), 0x00);
    // And a fresh run that retrieves it shows the box set
    const ProgramRun retrieved = run_headless(
        "velmora", options, "key Ctrl+R\ntype EXACT\nkey Enter\nsnapshot retrieved\n");
    EXPECT_EQ(text_at(retrieved, "retrieved", 15, 2, 14), "(X) Exact plot");
}

}  // namespace
