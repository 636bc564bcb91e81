// What a plot costs: for a fixed set of relations at 640 x 480, the time of
// one plot at the default resolution (16 x 12) and at 1 x 1, the evaluations
// it makes as a fraction of the screen's pixels, and its time against a full
// grid (the same evaluator sampling every pixel once, no subdivision)
// measured in the same run, once point by point and once in batches of a row.
// Also one zoom redraw: clear, axes, plot. And curves of equations: a set of
// equations plotted at 1 x 1 with FLAG_CURVES, and with FLAG_EXACT too at
// 16 x 12, each against the plain 1 x 1 plot of the same text measured in
// the same run.
//
// The machine runs with no front end: the host hooks do nothing and every
// poll finds no input.
#include "display/display.h"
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

namespace {

struct Relation {
    const char* name;
    const char* text;
};

constexpr std::array<Relation, 5> RELATIONS{{
    {"circle", "x^2 + y^2 < 16"},
    {"sin_product", "sin(x)*sin(y) > 0"},
    {"parabola", "x^2 - y"},
    {"half_undefined", "sqrt(x) > y"},
    {"and_or", "(x^2 + y^2 < 25 and y > 0) or x < -5"},
}};

constexpr std::array<Relation, 5> EQUATIONS{{
    {"circle", "x^2 + y^2 = 16"},
    {"hyperbola", "x*y = 3"},
    {"sine", "sin(x) = y"},
    {"tangent_zeros", "tan(x) = 0"},
    {"half_circle", "(x^2 + y^2 = 9) and (x > 0)"},
}};

constexpr int16_t BENCH_MODE = 17;
constexpr int16_t WIDTH_PX = 640;
constexpr int16_t HEIGHT_PX = 480;
constexpr double PIXELS = double(WIDTH_PX) * double(HEIGHT_PX);
constexpr int BASELINE_RUNS = 10;

bool machine_ready = false;

void start_machine() {
    if (machine_ready) return;
    pc::reset_machine(pc::machine());
    set_video_mode(BENCH_MODE);
    if (register_fonts(VELMORA_DATA_DIR "/helvb.fon") > 0) set_font("t'helv'h12");
    machine_ready = true;
}

// The working settings for one relation over the default area, compiled and
// with the window mapping set.
bool prepare_text(const char* text, uint8_t horizontal_resolution, uint8_t vertical_resolution,
                  uint16_t flags = FLAG_SHOW_AXIS) {
    start_machine();
    settings = RelationSettings{};
    reset_plot_area(settings);
    settings.horizontal_resolution = horizontal_resolution;
    settings.vertical_resolution = vertical_resolution;
    settings.flags = flags;
    std::snprintf(settings.function_text, sizeof settings.function_text, "%s", text);
    if (parse_algebraic(settings.function_text, relation_code, settings.variables, settings.variable_count) ==
        nullptr) {
        return false;
    }
    for (uint8_t i = 0; i < settings.variable_count; ++i) {
        if (std::strcmp(settings.variables[i].name, "x") == 0) settings.horizontal_variable = i;
        if (std::strcmp(settings.variables[i].name, "y") == 0) settings.vertical_variable = i;
    }
    clear_screen(CLEAR_SCREEN);
    draw_axes();
    return true;
}

bool prepare(size_t relation, uint8_t horizontal_resolution, uint8_t vertical_resolution) {
    return prepare_text(RELATIONS[relation].text, horizontal_resolution, vertical_resolution);
}

// The window coordinates of every column and every row: x depends on the
// column alone and y on the row alone, so the grid passes below work them
// out once each, as the renderer does, and time the evaluator, not the
// mapping.
struct GridCoordinates {
    std::array<double, WIDTH_PX> x_of_column{};
    std::array<double, HEIGHT_PX> y_of_row{};
};

const GridCoordinates& grid_coordinates() {
    static GridCoordinates grid;
    for (int16_t col = 0; col < WIDTH_PX; ++col) grid.x_of_column[size_t(col)] = get_window_coord(col, 0).x;
    for (int16_t row = 0; row < HEIGHT_PX; ++row) grid.y_of_row[size_t(row)] = get_window_coord(0, row).y;
    return grid;
}

// Every pixel sampled once through the same evaluator, the state kept.
void full_grid_pass() {
    const GridCoordinates& grid = grid_coordinates();
    Variable* const horizontal = &settings.variables[settings.horizontal_variable];
    Variable* const vertical = &settings.variables[settings.vertical_variable];
    int states = 0;
    for (int16_t row = 0; row < HEIGHT_PX; ++row) {
        vertical->value = grid.y_of_row[size_t(row)];
        for (int16_t col = 0; col < WIDTH_PX; ++col) {
            horizontal->value = grid.x_of_column[size_t(col)];
            const double result = evaluate_relation(relation_code, settings.variables);
            states += evaluation_error != 0 ? -1 : result > 0.0;
        }
    }
    benchmark::DoNotOptimize(states);
}

// Every pixel sampled once by the batch evaluator, a row per call.
void batched_grid_pass() {
    const GridCoordinates& grid = grid_coordinates();
    static std::array<double, WIDTH_PX> ys{};
    static std::array<double, WIDTH_PX> values{};
    static std::array<uint8_t, WIDTH_PX> undefined{};
    int states = 0;
    for (int16_t row = 0; row < HEIGHT_PX; ++row) {
        ys.fill(grid.y_of_row[size_t(row)]);
        evaluate_relation_batch(relation_code, settings.variables, settings.horizontal_variable,
                                settings.vertical_variable, grid.x_of_column.data(), ys.data(), WIDTH_PX,
                                values.data(), undefined.data());
        for (int col = 0; col < WIDTH_PX; ++col)
            states += undefined[size_t(col)] != 0 ? -1 : values[size_t(col)] > 0.0;
    }
    benchmark::DoNotOptimize(states);
}

using Clock = std::chrono::steady_clock;

// The fastest of a few passes of a grid, once per relation and run.
template <void (*pass)()>
double grid_seconds(size_t relation) {
    static std::array<double, RELATIONS.size()> seconds{};
    if (seconds[relation] == 0.0) {
        double best = 1e30;
        for (int run = 0; run < BASELINE_RUNS; ++run) {
            const auto start = Clock::now();
            pass();
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        }
        seconds[relation] = best;
    }
    return seconds[relation];
}

void BM_full_grid(benchmark::State& state) {
    const auto relation = static_cast<size_t>(state.range(0));
    if (!prepare(relation, 16, 12)) {
        state.SkipWithError("relation does not compile");
        return;
    }
    for (auto _ : state) full_grid_pass();
    state.SetLabel(RELATIONS[relation].name);
    state.counters["evals/pixel"] = 1.0;
}

void BM_batched_grid(benchmark::State& state) {
    const auto relation = static_cast<size_t>(state.range(0));
    if (!prepare(relation, 16, 12)) {
        state.SkipWithError("relation does not compile");
        return;
    }
    for (auto _ : state) batched_grid_pass();
    state.SetLabel(RELATIONS[relation].name);
    state.counters["evals/pixel"] = 1.0;
}

// range(1) is the resolution: 0 for the default 16 x 12, else n x n.
void BM_plot(benchmark::State& state) {
    const auto relation = static_cast<size_t>(state.range(0));
    const auto resolution = static_cast<uint8_t>(state.range(1));
    const uint8_t horizontal = resolution == 0 ? 16 : resolution;
    const uint8_t vertical = resolution == 0 ? 12 : resolution;
    if (!prepare(relation, horizontal, vertical)) {
        state.SkipWithError("relation does not compile");
        return;
    }
    const double baseline = grid_seconds<full_grid_pass>(relation);
    const double batched_baseline = grid_seconds<batched_grid_pass>(relation);
    const uint64_t samples_before = sample_point_calls;
    const auto start = Clock::now();
    for (auto _ : state) plot_relation();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double plots = double(state.iterations());
    state.SetLabel(std::string(RELATIONS[relation].name) + " " + std::to_string(horizontal) + "x" +
                   std::to_string(vertical));
    state.counters["evals/pixel"] = double(sample_point_calls - samples_before) / plots / PIXELS;
    state.counters["vs_full_grid"] = seconds / plots / baseline;
    state.counters["vs_batched_grid"] = seconds / plots / batched_baseline;
}

// One redraw after a zoom: the screen cleared, the axes and the circle.
void BM_zoom_redraw(benchmark::State& state) {
    if (!prepare(0, 16, 12)) {
        state.SkipWithError("relation does not compile");
        return;
    }
    for (auto _ : state) {
        clear_screen(CLEAR_SCREEN);
        draw_axes();
        plot_relation();
    }
    state.SetLabel("circle 16x12, default area");
}

// The fastest of a few plain 1 x 1 plots of an equation, once per equation.
double plain_plot_seconds(size_t equation) {
    static std::array<double, EQUATIONS.size()> seconds{};
    if (seconds[equation] == 0.0) {
        if (!prepare_text(EQUATIONS[equation].text, 1, 1)) return 0.0;
        double best = 1e30;
        for (int run = 0; run < BASELINE_RUNS; ++run) {
            const auto start = Clock::now();
            plot_relation();
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        }
        seconds[equation] = best;
    }
    return seconds[equation];
}

// range(1): 0 the plain plot at 1 x 1, 1 the curves at 1 x 1, 2 the curves
// with the exact mode at 16 x 12.
void BM_curves(benchmark::State& state) {
    const auto equation = static_cast<size_t>(state.range(0));
    const auto mode = state.range(1);
    const double plain = plain_plot_seconds(equation);
    const uint8_t resolution_x = mode == 2 ? 16 : 1;
    const uint8_t resolution_y = mode == 2 ? 12 : 1;
    const uint16_t flags = mode == 0 ? 0 : mode == 1 ? FLAG_CURVES : uint16_t(FLAG_CURVES | FLAG_EXACT);
    if (plain == 0.0 || !prepare_text(EQUATIONS[equation].text, resolution_x, resolution_y, flags)) {
        state.SkipWithError("relation does not compile");
        return;
    }
    const auto start = Clock::now();
    for (auto _ : state) plot_relation();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    static const char* const MODES[] = {"plain 1x1", "curves 1x1", "curves exact 16x12"};
    state.SetLabel(std::string(EQUATIONS[equation].name) + " " + MODES[mode]);
    state.counters["vs_plain_1x1"] = seconds / double(state.iterations()) / plain;
}

void equations_and_modes(benchmark::internal::Benchmark* b) {
    for (int64_t e = 0; e < int64_t(EQUATIONS.size()); ++e)
        for (int64_t mode = 0; mode < 3; ++mode) b->Args({e, mode});
}

void relations(benchmark::internal::Benchmark* b) {
    for (int64_t r = 0; r < int64_t(RELATIONS.size()); ++r) b->Arg(r);
}
void relations_and_resolutions(benchmark::internal::Benchmark* b) {
    for (int64_t r = 0; r < int64_t(RELATIONS.size()); ++r) {
        b->Args({r, 0});
        b->Args({r, 1});
    }
}

BENCHMARK(BM_full_grid)->Apply(relations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_batched_grid)->Apply(relations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_plot)->Apply(relations_and_resolutions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_zoom_redraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curves)->Apply(equations_and_modes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
