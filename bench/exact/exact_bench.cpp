// What an exact plot costs: for each relation at 640 x 480 over the default
// area, one plot at 16 x 12, one at 1 x 1 (the picture exact plotting must
// equal, sampled in batches) and exact plots at 16 x 12, 1 x 1, 4 x 3 and
// 255 x 255 (top-level blocks of one pixel, of a few, the default and the
// largest), with the point
// evaluations, the enclosure runs and the steps they walked per pixel, and
// the time against the 1 x 1 plot measured in the same run. The relations
// come in three kinds: smooth ones, whose blocks are mostly proven; ones
// that are never proven (an operand met twice, whose enclosures cannot know
// they are equal, and waves finer than a block), where the plot must cost
// about what sampling every pixel does; and ones beside a costly constant,
// which the prepared code folds once, so the proofs never see it.
//
// The machine runs with no front end: every poll finds no input.
#include "display/display.h"
#include "exact/exact_relation.h"
#include "expr/expr.h"
#include "pc/machine.h"
#include "plot/plot.h"
#include "settings/relation_settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

struct Relation {
    const char* name;
    const char* text;
};

constexpr std::array<Relation, 16> RELATIONS{{
    {"circle", "x^2 + y^2 < 16"},
    {"sin_product", "sin(x)*sin(y) > 0"},
    {"parabola", "x^2 - y"},
    {"half_undefined", "sqrt(x) > y"},
    {"and_or", "(x^2 + y^2 < 25 and y > 0) or x < -5"},
    {"bands", "sin(x*y) > cos(x)"},
    {"thin_band", "abs(x*x - y - 3) < 0.02"},
    {"islands", "sin(7*x)*sin(7*y) > 0.995"},
    {"bessel_y", "y_0(x) > y"},
    {"branches", "if(x > 0, sqrt(x), 0) > y"},
    {"never_fine_waves", "sin(40*x*y) > 0"},
    {"never_difference", "x - x = 0"},
    {"never_equal", "x = x"},
    {"never_square", "x*x - x^2 = 0"},
    {"constant_bessel", "x^2 + y^2 < 16 + 0*j_n(100000, 1)"},
    {"constant_sum", "x^2 + y^2 < 4*sin(1)^2 + 4*cos(1)^2 + 2*sqrt(ln(exp(9))) + 0*fact(170)"},
}};

// How a relation is plotted, by the index of its row below.
enum Mode : int64_t { DEFAULT_16X12 = 0, EVERY_PIXEL = 1 };
struct PlotMode {
    const char* name;
    uint8_t resolution_x;
    uint8_t resolution_y;
    bool exact;
};
constexpr PlotMode MODES[] = {
    {"16x12", 16, 12, false},       {"1x1", 1, 1, false},       {"exact 16x12", 16, 12, true},
    {"exact 1x1", 1, 1, true},      {"exact 4x3", 4, 3, true}, {"exact 255x255", 255, 255, true},
};

constexpr int16_t BENCH_MODE = 17;
constexpr double PIXELS = 640.0 * 480.0;

void start_machine() {
    static bool ready = false;
    if (ready) return;
    pc::reset_machine(pc::machine());
    set_video_mode(BENCH_MODE);
    if (register_fonts(VELMORA_DATA_DIR "/helvb.fon") > 0) set_font("t'helv'h12");
    ready = true;
}

bool prepare(size_t relation, Mode mode) {
    start_machine();
    settings = RelationSettings{};
    reset_plot_area(settings);
    const PlotMode& how = MODES[mode];
    settings.horizontal_resolution = how.resolution_x;
    settings.vertical_resolution = how.resolution_y;
    if (how.exact) settings.flags |= FLAG_EXACT;
    std::snprintf(settings.function_text, sizeof settings.function_text, "%s", RELATIONS[relation].text);
    if (parse_algebraic(settings.function_text, relation_code, settings.variables, settings.variable_count) ==
        nullptr)
        return false;
    for (uint8_t i = 0; i < settings.variable_count; ++i) {
        if (std::strcmp(settings.variables[i].name, "x") == 0) settings.horizontal_variable = i;
        if (std::strcmp(settings.variables[i].name, "y") == 0) settings.vertical_variable = i;
    }
    clear_screen(CLEAR_SCREEN);
    draw_axes();
    return true;
}

using Clock = std::chrono::steady_clock;

double one_plot_seconds() {
    const auto start = Clock::now();
    plot_relation();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The fastest of three 1 x 1 plots, once per relation and run.
double every_pixel_seconds(size_t relation) {
    static std::array<double, RELATIONS.size()> seconds{};
    if (seconds[relation] == 0.0 && prepare(relation, EVERY_PIXEL)) {
        double best = 1e30;
        for (int run = 0; run < 3; ++run) best = std::min(best, one_plot_seconds());
        seconds[relation] = best;
    }
    return seconds[relation];
}

void BM_plot(benchmark::State& state) {
    const auto relation = static_cast<size_t>(state.range(0));
    const auto mode = static_cast<Mode>(state.range(1));
    const double baseline = every_pixel_seconds(relation);
    if (!prepare(relation, mode)) {
        state.SkipWithError("relation does not compile");
        return;
    }
    const uint64_t samples_before = sample_point_calls;
    const uint64_t enclosures_before = enclosure_runs;
    const uint64_t steps_before = enclosure_steps;
    const auto start = Clock::now();
    for (auto _ : state) plot_relation();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double plots = double(state.iterations());
    state.SetLabel(std::string(RELATIONS[relation].name) + " " + MODES[mode].name);
    state.counters["evals/pixel"] = double(sample_point_calls - samples_before) / plots / PIXELS;
    state.counters["encl/pixel"] = double(enclosure_runs - enclosures_before) / plots / PIXELS;
    state.counters["steps/pixel"] = double(enclosure_steps - steps_before) / plots / PIXELS;
    state.counters["vs_1x1"] = seconds / plots / baseline;
}

// The longest time between two polls of an exact plot: top-level blocks of
// 255 x 255 pixels with edges everywhere, for a relation of 201 characters.
void BM_worst_block(benchmark::State& state) {
    static char text[MAX_FUNCTION_LENGTH + 1] = "sin(40*x*y)>0";
    while (std::strlen(text) + 4 <= size_t(MAX_FUNCTION_LENGTH)) std::strcat(text, "+0*x");
    start_machine();
    settings = RelationSettings{};
    reset_plot_area(settings);
    settings.horizontal_resolution = settings.vertical_resolution = 255;
    settings.flags |= FLAG_EXACT;
    std::snprintf(settings.function_text, sizeof settings.function_text, "%s", text);
    if (parse_algebraic(settings.function_text, relation_code, settings.variables, settings.variable_count) ==
        nullptr) {
        state.SkipWithError("relation does not compile");
        return;
    }
    settings.horizontal_variable = 0;
    settings.vertical_variable = 1;
    draw_axes();
    const auto start = Clock::now();
    for (auto _ : state) plot_relation();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // 640 x 480 holds two full blocks of 255 x 255 and four clipped ones:
    // the full ones are 65025 of the 307200 pixels each.
    state.counters["ms/full block"] = seconds / double(state.iterations()) * 1e3 * 65025.0 / PIXELS;
    state.SetLabel(std::to_string(std::strlen(text)) + " characters, 255x255 blocks");
}

void relations_and_modes(benchmark::internal::Benchmark* b) {
    for (int64_t r = 0; r < int64_t(RELATIONS.size()); ++r)
        for (int64_t m = 0; m < int64_t(std::size(MODES)); ++m) b->Args({r, m});
}

BENCHMARK(BM_plot)->Apply(relations_and_modes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_worst_block)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
