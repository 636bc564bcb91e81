// Curves of equations in the renderer: every pixel the square rule lights
// holds a zero of a continuous a - b, checked by sampling its square finely
// and closing in on a sign change; and the pictures of the three ways of
// rendering (pixel rows at 1 x 1, sampled pixels, proven blocks) agree.

#include "display/display.h"
#include "expr/expr.h"
#include "pc/machine.h"
#include "plot/plot.h"
#include "settings/relation_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Area {
    double x_min, x_max, y_min, y_max;
};

// A machine of the test's own with a memory surface, the relation compiled
// over x (across) and y (up).
class CurvesTest : public ::testing::Test {
protected:
    void SetUp() override {
        before_ = pc::bound_thread_machine();
        pc::bind_thread_machine(&machine_);
        reset_display_state();
    }
    void TearDown() override { pc::bind_thread_machine(before_); }

    bool compile(const std::string& text, RelationCode& code) {
        relation_ = RelationSettings{};
        std::strcpy(relation_.variables[0].name, "x");
        std::strcpy(relation_.variables[1].name, "y");
        relation_.variable_count = 2;
        relation_.horizontal_variable = 0;
        relation_.vertical_variable = 1;
        std::snprintf(relation_.function_text, sizeof relation_.function_text, "%s", text.c_str());
        return parse_algebraic(relation_.function_text, code, relation_.variables, relation_.variable_count) !=
               nullptr;
    }

    RenderJob job_of(const RelationCode& code, int width_px, int height_px, const Area& area, uint16_t flags,
                     uint8_t block_px) {
        set_memory_surface(int16_t(width_px), int16_t(height_px));
        set_window(true, area.x_min, area.y_min, area.x_max, area.y_max);
        relation_.flags = flags;
        relation_.horizontal_resolution = relation_.vertical_resolution = block_px;
        return render_job_of(relation_, code);
    }

    std::vector<uint8_t> plot(RenderJob job) {
        plot_relation(job);
        return machine_.video.memory;
    }

    pc::Machine machine_;
    pc::Machine* before_ = nullptr;
    RelationSettings relation_;
};

// Random terms over x and y: the continuous operators and the ones that
// jump (floor, sign, frac, tan, a division, if).
std::string random_term(std::mt19937& random, int depth) {
    static const char* const LEAVES[] = {"x", "y", "x", "y", "1", "2", "0.5", "3"};
    static const char* const UNARY[] = {"sin", "cos", "tan", "floor", "sqrt", "abs", "exp", "frac", "sign", "atan"};
    static const char* const BINARY[] = {"+", "-", "*", "/", "+", "*"};
    const int kind = depth <= 0 ? 0 : int(random() % 4);
    if (kind == 0) return LEAVES[random() % std::size(LEAVES)];
    if (kind == 1) return std::string(UNARY[random() % std::size(UNARY)]) + "(" + random_term(random, depth - 1) + ")";
    if (kind == 2)
        return "if(" + random_term(random, depth - 1) + ">0," + random_term(random, depth - 1) + "," +
               random_term(random, depth - 1) + ")";
    return "(" + random_term(random, depth - 1) + BINARY[random() % std::size(BINARY)] +
           random_term(random, depth - 1) + ")";
}

// Whether f (= a - b) has a zero on the square [x0, x1] x [y0, y1] that a
// continuous function shows: sampled on a fine grid, every value defined,
// and a zero, or a sign change between neighbours across which halving
// closes in on a value near 0 (a jump stays away from 0).
bool square_holds_zero(const RelationCode& f, Variable* variables, double x0, double x1, double y0, double y1) {
    constexpr int N = 8;
    double values[N + 1][N + 1];
    double largest = 0.0;
    const auto at = [&](double x, double y) {
        variables[0].value = x;
        variables[1].value = y;
        const PointValue v = evaluate_point(f, variables);
        return v.undefined ? std::nan("") : v.value;
    };
    const auto x_of = [&](int i) { return x0 + (x1 - x0) * i / N; };
    const auto y_of = [&](int j) { return y0 + (y1 - y0) * j / N; };
    for (int i = 0; i <= N; ++i) {
        for (int j = 0; j <= N; ++j) {
            values[i][j] = at(x_of(i), y_of(j));
            if (std::isnan(values[i][j])) return false;
            if (values[i][j] == 0.0) return true;
            largest = std::max(largest, std::fabs(values[i][j]));
        }
    }
    // Neighbours along rows and columns with opposite signs.
    for (int i = 0; i <= N; ++i) {
        for (int j = 0; j <= N; ++j) {
            for (const auto& [di, dj] : {std::pair{1, 0}, std::pair{0, 1}}) {
                if (i + di > N || j + dj > N || (values[i][j] < 0.0) == (values[i + di][j + dj] < 0.0)) continue;
                double xa = x_of(i), ya = y_of(j), xb = x_of(i + di), yb = y_of(j + dj);
                double va = values[i][j];
                double nearest = std::min(std::fabs(va), std::fabs(values[i + di][j + dj]));
                for (int step = 0; step < 80 && nearest > 0.0; ++step) {
                    const double xm = 0.5 * xa + 0.5 * xb, ym = 0.5 * ya + 0.5 * yb;
                    const double vm = at(xm, ym);
                    if (std::isnan(vm)) break;
                    nearest = std::min(nearest, std::fabs(vm));
                    if ((vm < 0.0) == (va < 0.0)) {
                        xa = xm, ya = ym, va = vm;
                    } else {
                        xb = xm, yb = ym;
                    }
                }
                if (nearest <= 1e-9 * (1.0 + largest)) return true;
            }
        }
    }
    return false;
}

TEST_F(CurvesTest, EveryPixelTheRuleLightsHoldsAZeroOfAContinuousDifference) {
    // One unit is 8 pixels, so the squares' corners are exact.
    constexpr int W = 49, H = 33;
    const Area area{-3.0, 3.0, -2.0, 2.0};
    std::mt19937 random(20270103);
    int decided = 0;
    for (int n = 0; n < 60; ++n) {
        const std::string a = random_term(random, 3);
        const std::string b = random_term(random, 2);
        RelationCode code;
        RelationCode difference;
        ASSERT_TRUE(compile("(" + a + ")-(" + b + ")", difference));
        Variable variables[MAX_VARIABLES];
        std::copy(relation_.variables, relation_.variables + MAX_VARIABLES, variables);
        ASSERT_TRUE(compile(a + "=" + b, code)) << a << "=" << b;
        RenderJob plain = job_of(code, W, H, area, 0, 1);
        RenderJob curves = job_of(code, W, H, area, FLAG_CURVES, 1);
        for (int16_t r = 0; r < H; ++r) {
            for (int16_t c = 0; c < W; ++c) {
                if (sample_point(curves, c, r) != POINT_TRUE || sample_point(plain, c, r) == POINT_TRUE) continue;
                ++decided;
                const double x = area.x_min + c / 8.0, y = area.y_max - r / 8.0;
                EXPECT_TRUE(square_holds_zero(difference, variables, x - 1 / 16.0, x + 1 / 16.0, y - 1 / 16.0,
                                              y + 1 / 16.0))
                    << a << " = " << b << " at pixel (" << c << ", " << r << ")";
            }
        }
    }
    // Then the rule lit pixels beyond the sample points, each one checked
    EXPECT_GT(decided, 0);
}

struct PictureCase {
    const char* text;
    Area area;
};

const Area DEFAULT_AREA{-10.0, 10.0, -7.5, 7.5};
const Area SMALL{1.0, 1.0005, 1.3379, 1.3385};
const Area HUGE_AREA{-1e300, 1e300, -7.5e299, 7.5e299};
const Area OFFSET{999990.0, 1000010.0, -1000200.0, -999721.0};
const Area TINY{-1e-12, 1e-12, -7.5e-13, 7.5e-13};

const PictureCase PICTURE_CASES[] = {
    {"x^2+y^2 = 9", DEFAULT_AREA},
    {"(x^2+y^2 = 9) and (x > 0)", DEFAULT_AREA},
    {"tan(x) = 0", DEFAULT_AREA},
    {"floor(x) = floor(y)", DEFAULT_AREA},
    {"x*y = 3 or x <> y*y", DEFAULT_AREA},
    {"j_0(x*y) = 0.6", SMALL},
    {"x = 2*y", HUGE_AREA},
    {"floor(x) = y + 2000000", OFFSET},
    {"x - 1000000 = sin(y + 1000000)", OFFSET},
    {"x*x + y*y = 2.5e-25", TINY},
};

TEST_F(CurvesTest, PixelRowsSampledPixelsAndProvenBlocksDrawOnePicture) {
    for (const PictureCase& c : PICTURE_CASES) {
        SCOPED_TRACE(c.text);
        RelationCode code;
        ASSERT_TRUE(compile(c.text, code));
        // Given the curves drawn at 1 x 1 by pixel rows
        const std::vector<uint8_t> rows = plot(job_of(code, 160, 100, c.area, FLAG_CURVES, 1));
        // When they are drawn pixel by pixel and by proven blocks
        RenderJob by_pixel = job_of(code, 160, 100, c.area, FLAG_CURVES, 1);
        for (int16_t r = 0; r < 100; ++r)
            for (int16_t col = 0; col < 160; ++col) render_block(by_pixel, col, r, col, r, CORNER_NONE, POINT_FALSE);
        const std::vector<uint8_t> pixels = machine_.video.memory;
        const std::vector<uint8_t> exact = plot(job_of(code, 160, 100, c.area, FLAG_CURVES | FLAG_EXACT, 16));
        // Then the three pictures are one, and it differs from the sample points'
        const std::vector<uint8_t> plain = plot(job_of(code, 160, 100, c.area, 0, 1));
        EXPECT_TRUE(pixels == rows);
        EXPECT_TRUE(exact == rows);
        EXPECT_TRUE(std::string(c.text).find("floor(x) = floor") != std::string::npos || plain != rows);
    }
}

TEST_F(CurvesTest, BlocksSampleTheSquareRuleAtTheirPixels) {
    RelationCode code;
    ASSERT_TRUE(compile("x^2+y^2 = 9", code));
    // Given the circle drawn in blocks of 4 x 4, with and without curves
    const std::vector<uint8_t> blocks = plot(job_of(code, 160, 100, DEFAULT_AREA, FLAG_CURVES, 4));
    const std::vector<uint8_t> plain_blocks = plot(job_of(code, 160, 100, DEFAULT_AREA, 0, 4));
    const std::vector<uint8_t> every_pixel = plot(job_of(code, 160, 100, DEFAULT_AREA, FLAG_CURVES, 1));
    // Then the blocks find parts of the curve, and only pixels of it
    EXPECT_TRUE(blocks != plain_blocks);
    ASSERT_EQ(blocks.size(), every_pixel.size());
    for (size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(blocks[i] & ~every_pixel[i], 0) << "byte " << i;
}

}  // namespace
