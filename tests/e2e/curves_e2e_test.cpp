// Curves of equations end to end: the setting's row on the settings screen
// and its flag in relation files; velmora-render's exact plots of curves
// against its pictures of every pixel, on 1 and 8 threads; and the curves
// that velmora and velmora-render draw, found by analysing the pictures. A picture shows a
// true pixel only where the true texture sets it and the false one does not,
// so each relation is drawn four times, its area moved on by 0 to 3 pixels
// (steps of a power of two, so the moved pixels sample the very same
// points), and each pixel is read from a picture where it shows.

#include "program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string RENDER = std::string(VELMORA_BIN_DIR) + "/velmora-render";

// The pixels' states over the plotting area, a power-of-two step apart;
// the first rows (the caption) are left out.
constexpr int CAPTION_ROWS = 40;
struct Frame {
    int width = 0;
    int height = 0;
    double step = 0.0;
    double x_min = -10.0;
    double y_min = -7.5;
    std::vector<int> truth;  // 1 true, 0 not, -1 not seen
    double x(int c) const { return x_min + c * step; }
    double y(int r) const { return y_min + (height - 1 - r) * step; }
    int at(int c, int r) const { return truth[size_t(r) * size_t(width) + size_t(c)]; }
};

// The first columns show in fewer of the moved pictures.
constexpr int FIRST_SEEN_COLUMN = 3;

// Where a picture shows the true texture alone.
bool shows_truth(int c, int r) { return (c + r) % 2 == 0 && !(c % 4 == 0 && r % 4 == 0); }

// One program drawing a relation at 1 x 1 without axes over the frame's
// area moved right by `shift` pixels.
struct Program {
    const char* name;
    int width, height;
    double step;
    std::function<IndexedImage(const std::string& text, bool curves, int shift)> draw;
};
void PrintTo(const Program& p, std::ostream* out) { *out << p.name; }

std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

IndexedImage read_picture(const std::string& path) {
    IndexedImage image;
    EXPECT_TRUE(read_indexed_png(path, &image)) << path;
    return image;
}

IndexedImage draw_by_render(const std::string& text, bool curves, int shift) {
    const double step = 1.0 / 16.0;
    const double x_min = -10.0 + shift * step;
    const std::string dir = make_temp_dir();
    std::vector<std::string> args{RENDER, text, "--size", "320x240",
                                  "--area=" + number(x_min) + ",-7.5," + number(x_min + 319 * step) + "," +
                                      number(-7.5 + 239 * step),
                                  "--resolution", "1x1", "--no-axes", "--quiet", "-o", "out.png"};
    if (curves) args.push_back("--curves");
    const CommandRun run = run_command(args, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    return read_picture(dir + "/out.png");
}

IndexedImage draw_by_velmora(const std::string& text, bool curves, int shift) {
    const double step = 1.0 / 32.0;
    const double x_min = -10.0 + shift * step;
    // 1 x 1, then Space on Show Axis, then down to the curves row.
    std::string script = "type " + text + "\nkey F4\ntype 1\nkey Enter\ntype 1\nkey Enter\nkey Space\n";
    if (curves) script += "key Down\nkey Down\nkey Down\nkey Down\nkey Space\n";
    script += "key F5\nkey Down\ntype " + number(x_min) + "\nkey Enter\ntype " + number(x_min + 639 * step) +
              "\nkey Enter\ntype -7.5\nkey Enter\ntype " + number(-7.5 + 479 * step) + "\n";
    script += "key Ctrl+P\nkey Esc\nkey Ctrl+V\nsnapshot plot\n";
    RunOptions options;
    options.env = {{"PC_VIDEO_MODES", "17,3"}};
    const ProgramRun run = run_headless("velmora", options, script);
    return read_picture(run.snapshot_path("plot", ".png"));
}

const Program PROGRAMS[] = {
    {"velmora_render", 320, 240, 1.0 / 16.0, draw_by_render},
    {"velmora", 640, 480, 1.0 / 32.0, draw_by_velmora},
};

// The curves picture of the relation read from its four moved pictures.
Frame frame_of(const Program& program, const std::string& text) {
    Frame f;
    f.width = program.width;
    f.height = program.height;
    f.step = program.step;
    f.truth.assign(size_t(f.width) * size_t(f.height), -1);
    for (int shift = 0; shift < 4; ++shift) {
        const IndexedImage picture = program.draw(text, true, shift);
        if (picture.width != f.width || picture.height != f.height) {
            ADD_FAILURE() << "picture of " << picture.width << " x " << picture.height;
            return f;
        }
        for (int r = CAPTION_ROWS; r < f.height; ++r) {
            for (int c = shift; c < f.width; ++c) {
                int& truth = f.truth[size_t(r) * size_t(f.width) + size_t(c)];
                if (truth < 0 && shows_truth(c - shift, r)) truth = picture.at(c - shift, r) != 0 ? 1 : 0;
            }
        }
    }
    return f;
}

using Function = double (*)(double, double);

// Whether f changes sign or is zero on the square of (c, r) grown by one
// pixel on each side, sampled finely.
bool near_zero(const Frame& f, Function fn, int c, int r) {
    constexpr int SAMPLES = 24;
    bool negative = false;
    bool positive = false;
    for (int i = 0; i <= SAMPLES; ++i) {
        for (int j = 0; j <= SAMPLES; ++j) {
            const double x = f.x(c) + (-1.5 + 3.0 * i / SAMPLES) * f.step;
            const double y = f.y(r) + (-1.5 + 3.0 * j / SAMPLES) * f.step;
            const double v = fn(x, y);
            if (v == 0.0) return true;
            negative = negative || v < 0.0;
            positive = positive || v > 0.0;
        }
    }
    return negative && positive;
}

// Every true pixel lies within one pixel of f = 0.
void expect_every_true_pixel_near(const Frame& f, Function fn) {
    int wrong = 0;
    for (int r = CAPTION_ROWS; r < f.height; ++r)
        for (int c = 0; c < f.width; ++c)
            if (f.at(c, r) == 1 && !near_zero(f, fn, c, r) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << c << ", " << r << ") at (" << f.x(c) << ", " << f.y(r)
                              << ") is far from the curve";
    EXPECT_EQ(wrong, 0);
}

// The runs of true pixels down column c (or along row r), as first and last.
struct Run {
    int first, last;
};
std::vector<Run> runs_down(const Frame& f, int c) {
    std::vector<Run> runs;
    for (int r = CAPTION_ROWS; r < f.height; ++r) {
        if (f.at(c, r) != 1) continue;
        if (!runs.empty() && runs.back().last == r - 1)
            runs.back().last = r;
        else
            runs.push_back({r, r});
    }
    return runs;
}
std::vector<Run> runs_along(const Frame& f, int r) {
    std::vector<Run> runs;
    for (int c = 0; c < f.width; ++c) {
        if (f.at(c, r) != 1) continue;
        if (!runs.empty() && runs.back().last == c - 1)
            runs.back().last = c;
        else
            runs.push_back({c, c});
    }
    return runs;
}

int column_of(const Frame& f, double x) { return int(std::lround((x - f.x_min) / f.step)); }
int row_of(const Frame& f, double y) { return f.height - 1 - int(std::lround((y - f.y_min) / f.step)); }

double circle(double x, double y) { return x * x + y * y - 9.0; }
double hyperbola(double x, double y) { return x * y - 3.0; }
double sine(double x, double y) { return y - std::sin(x); }
double sine_zeros(double x, double) { return std::sin(x); }

// Every column and row within the circle, off its sides, crosses it twice:
// once above (right of) the centre and once below (left of) it.
void expect_circle(const Frame& f, bool right_half_only) {
    expect_every_true_pixel_near(f, circle);
    for (int c = column_of(f, -2.9); c <= column_of(f, 2.9); ++c) {
        const std::vector<Run> runs = runs_down(f, c);
        if (right_half_only && f.x(c) <= 0.0) {
            EXPECT_TRUE(runs.empty()) << "column at x = " << f.x(c);
            continue;
        }
        ASSERT_EQ(runs.size(), 2u) << "column at x = " << f.x(c);
        EXPECT_GT(f.y(runs[0].last), 0.0);
        EXPECT_LT(f.y(runs[1].first), 0.0);
    }
    for (int r = row_of(f, 2.9); r <= row_of(f, -2.9); ++r) {
        const std::vector<Run> runs = runs_along(f, r);
        ASSERT_EQ(runs.size(), right_half_only ? 1u : 2u) << "row at y = " << f.y(r);
        EXPECT_GT(f.x(runs.back().first), 0.0);
    }
}

struct CurveCase {
    const char* name;
    const char* text;
    std::function<void(const Frame&)> check;  // none: the picture is the one without curves
};
void PrintTo(const CurveCase& c, std::ostream* out) { *out << c.name; }

const CurveCase CURVE_CASES[] = {
    {"circle", "x^2+y^2 = 9", [](const Frame& f) { expect_circle(f, false); }},
    {"right_half", "(x^2+y^2 = 9) and (x > 0)", [](const Frame& f) { expect_circle(f, true); }},
    {"hyperbola", "x*y = 3",
     [](const Frame& f) {
         // One branch in each of the first and third quadrants.
         expect_every_true_pixel_near(f, hyperbola);
         for (int c = FIRST_SEEN_COLUMN; c < f.width; ++c) {
             const double x = f.x(c);
             const std::vector<Run> runs = runs_down(f, c);
             if (std::fabs(x) < 0.25) {
                 EXPECT_TRUE(runs.empty()) << "column at x = " << x;
             } else if (std::fabs(x) >= 0.6) {
                 ASSERT_EQ(runs.size(), 1u) << "column at x = " << x;
                 EXPECT_GT(f.y(runs[0].first) * x, 0.0) << "column at x = " << x;
             }
         }
     }},
    {"sine", "sin(x) = y",
     [](const Frame& f) {
         // One run a column, each touching the next.
         expect_every_true_pixel_near(f, sine);
         std::vector<Run> previous;
         for (int c = FIRST_SEEN_COLUMN; c < f.width; ++c) {
             const std::vector<Run> runs = runs_down(f, c);
             ASSERT_EQ(runs.size(), 1u) << "column at x = " << f.x(c);
             if (!previous.empty()) {
                 EXPECT_LE(runs[0].first, previous[0].last + 1) << "column at x = " << f.x(c);
                 EXPECT_GE(runs[0].last, previous[0].first - 1) << "column at x = " << f.x(c);
             }
             previous = runs;
         }
     }},
    {"tangent", "tan(x) = 0",
     [](const Frame& f) {
         // Lines at the zeros k pi, nothing at the poles between them.
         expect_every_true_pixel_near(f, sine_zeros);
         for (int k = -3; k <= 3; ++k) {
             const int c = column_of(f, k * M_PI);
             bool some_column_whole = false;
             for (int near = c - 1; near <= c + 1; ++near)
                 some_column_whole = some_column_whole ||
                                     (runs_down(f, near).size() == 1 &&
                                      runs_down(f, near)[0].first == CAPTION_ROWS &&
                                      runs_down(f, near)[0].last == f.height - 1);
             EXPECT_TRUE(some_column_whole) << "no line at x = " << k << " pi";
         }
     }},
    {"floor_regions", "floor(x) = floor(y)", nullptr},
    {"touching_zero", "x^2 + y^2 = 0", nullptr},
};

class CurvesE2e : public ::testing::TestWithParam<std::tuple<Program, CurveCase>> {};

TEST_P(CurvesE2e, TheCurveIsDrawn) {
    const auto& [program, c] = GetParam();
    if (c.check) {
        c.check(frame_of(program, c.text));
        return;
    }
    // The picture is the one of the sample points alone, and not empty
    const IndexedImage with = program.draw(c.text, true, 0);
    const IndexedImage without = program.draw(c.text, false, 0);
    ASSERT_EQ(with.width, program.width);
    ASSERT_EQ(without.width, program.width);
    EXPECT_TRUE(with.pixels == without.pixels);
    long lit = 0;
    for (unsigned char p : with.pixels) lit += p != 0;
    EXPECT_GT(lit, 0);
}

INSTANTIATE_TEST_SUITE_P(Relations, CurvesE2e,
                         ::testing::Combine(::testing::ValuesIn(PROGRAMS), ::testing::ValuesIn(CURVE_CASES)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

struct ExactCase {
    const char* name;
    const char* text;
    const char* area;  // XMIN,YMIN,XMAX,YMAX
};
void PrintTo(const ExactCase& c, std::ostream* out) { *out << c.name; }

const ExactCase EXACT_CASES[] = {
    {"circle", "x^2+y^2 = 9", "-10,-7.5,10,7.5"},
    {"half_circle_tangent", "(x^2+y^2 = 9) and (x > 0) or tan(x) = 0", "-10,-7.5,10,7.5"},
    {"hyperbola_or_not_parabola", "x*y = 3 or x <> y*y", "-10,-7.5,10,7.5"},
    {"small", "j_0(x*y) = 0.6", "1,1.3379,1.0005,1.3385"},
    {"huge", "x = 2*y + 1e299", "-1e300,-7.5e299,1e300,7.5e299"},
    {"offset", "x - 1000000 = 3*sin(y + 1000000)", "999990,-1000200,1000010,-999721"},
    {"tiny", "x*x + y*y = 2.5e-25", "-1e-12,-7.5e-13,1e-12,7.5e-13"},
};

class CurvesExactE2e : public ::testing::TestWithParam<ExactCase> {};

IndexedImage render_picture(const ExactCase& c, const std::vector<std::string>& options, bool curves = true) {
    const std::string dir = make_temp_dir();
    std::vector<std::string> args{RENDER, c.text, std::string("--area=") + c.area, "--no-axes", "--quiet",
                                  "-o", "out.png"};
    if (curves) args.push_back("--curves");
    args.insert(args.end(), options.begin(), options.end());
    const CommandRun run = run_command(args, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    return read_picture(dir + "/out.png");
}

TEST_P(CurvesExactE2e, ExactPlotDrawsThePictureOfEveryPixel) {
    const ExactCase& c = GetParam();
    // Given the curves of every pixel, on one thread
    const IndexedImage every_pixel = render_picture(c, {"--resolution", "1x1", "--threads", "1"});
    ASSERT_EQ(every_pixel.width, 640);
    // Then exact plots on 1 and 8 threads, and every pixel on 8, draw it too
    const IndexedImage pictures[] = {
        render_picture(c, {"--resolution", "16x12", "--exact", "--threads", "1"}),
        render_picture(c, {"--resolution", "16x12", "--exact", "--threads", "8"}),
        render_picture(c, {"--resolution", "1x1", "--threads", "8"}),
    };
    for (const IndexedImage& picture : pictures) EXPECT_TRUE(picture.pixels == every_pixel.pixels);
    // And a curve is drawn: the picture is not that of the sample points
    EXPECT_FALSE(every_pixel.pixels == render_picture(c, {"--resolution", "1x1"}, false).pixels);
}

INSTANTIATE_TEST_SUITE_P(Relations, CurvesExactE2e, ::testing::ValuesIn(EXACT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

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
