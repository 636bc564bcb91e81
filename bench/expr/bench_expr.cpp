// Benchmarks of the evaluator, the plot's inner loop. For each relation of a
// fixed set, every contestant evaluates the same 640 x 480 grid of (x, y)
// points in the same order: ours one point at a time, ours batched
// (evaluate_relation_batch a row at a time), muParser
// on the same expression, and the expression written as C++ and called one
// point at a time (the limit). The contestants take turns within one run, and
// each pass counts its true, false and undefined points; the benchmark fails
// when any contestant's counts differ from the others', so a figure is only
// printed for work that was really done. Then the table of ns per point, the
// ratios, and the parse time per relation.

#include "expr/expr.h"

#include <muParser.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int GRID_COLUMNS = 640;
constexpr int GRID_ROWS = 480;
constexpr int POINTS = GRID_COLUMNS * GRID_ROWS;
constexpr int ROUNDS = 7;  // passes per contestant; the fastest counts
constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

// The grid of a plot of the default area, row by row from the top.
struct Grid {
    std::vector<double> x = std::vector<double>(POINTS);
    std::vector<double> y = std::vector<double>(POINTS);
};

Grid make_grid() {
    Grid g;
    for (int row = 0; row < GRID_ROWS; ++row) {
        for (int col = 0; col < GRID_COLUMNS; ++col) {
            g.x[size_t(row * GRID_COLUMNS + col)] = -10.0 + 20.0 * col / (GRID_COLUMNS - 1);
            g.y[size_t(row * GRID_COLUMNS + col)] = 7.5 - 15.0 * row / (GRID_ROWS - 1);
        }
    }
    return g;
}

const Grid GRID = make_grid();

// How a pass classified its points; equal for every contestant, or the
// figures mean nothing. Each pass adds up its points in two registers, the
// same way for all, so the tally costs next to nothing.
struct Counts {
    long true_points = 0;
    long false_points = 0;
    long undefined_points = 0;
    bool operator==(const Counts&) const = default;
};

struct Tally {
    long points = 0;
    long trues = 0;
    long undefined = 0;
    void add(bool is_undefined, double v) {
        ++points;
        undefined += is_undefined;
        trues += !is_undefined & (v > 0.0);
    }
    // A plain value: undefined when not finite, else true when greater than 0.
    void add_value(double v) { add(!std::isfinite(v), v); }
    Counts counts() const { return Counts{trues, points - trues - undefined, undefined}; }
};

double mu_j0(double x) { return ::j0(x); }
double mu_y1(double x) { return ::y1(x); }
double mu_floor(double x) { return std::floor(x); }

// The relations written as C++, each kept out of line so that it runs one
// point at a time as a compiled relation would. Undefined is NaN.
[[gnu::noinline]] double circle(double x, double y) { return x * x + y * y < 4.0 ? 1.0 : 0.0; }
[[gnu::noinline]] double trig(double x, double y) {
    const double s = std::sin(x);
    const double c = std::cos(y);
    return s * s + c * c;
}
[[gnu::noinline]] double polynomial(double x, double y) {
    return 3.0 * std::pow(x, 4.0) - 2.0 * std::pow(x, 3.0) * y + x * (y * y) - 7.0 * y + 1.0;
}
[[gnu::noinline]] double logic(double x, double y) {
    return (x * x + y * y < 4.0 && y > x) || x < -1.0 ? 1.0 : 0.0;
}
[[gnu::noinline]] double root(double x, double y) {
    const double s = std::sqrt(x);
    return std::isnan(s) ? NAN_VALUE : (s > y ? 1.0 : 0.0);
}
[[gnu::noinline]] double fraction(double x, double y) { return x * y - std::floor(x * y) - 0.5; }
[[gnu::noinline]] double bessel(double x, double y) { return ::j0(x) + ::y1(std::fabs(y) + 1.0); }
[[gnu::noinline]] double rpn_stack(double x, double y) { return x * x + y * y < 4.0 ? 1.0 : 0.0; }
[[gnu::noinline]] double long_relation(double x, double y) {
    return std::sin(x) * std::cos(y) + x * x / (1.0 + y * y) - std::sqrt(std::fabs(x * y)) +
                       std::exp(-std::fabs(x)) * std::atan(y) - std::floor(x / 3.0) + std::max(x, y) -
                       std::min(2.0 * x, y / 3.0) + std::tanh(x - y) * std::log(1.0 + x * x) <
                   1.0
               ? 1.0
               : 0.0;
}

struct BenchRelation {
    const char* name;
    const char* text;  // ours
    bool rpn;
    const char* muparser_text;
    double (*compiled)(double x, double y);
};

const std::array<BenchRelation, 9> RELATIONS = {{
    {"circle", "x^2+y^2<4", false, "x^2+y^2<4", circle},
    {"trig", "sin(x)^2+cos(y)^2", false, "sin(x)^2+cos(y)^2", trig},
    {"polynomial", "3x^4-2x^3y+x*y^2-7y+1", false, "3*x^4-2*x^3*y+x*y^2-7*y+1", polynomial},
    {"logic", "(x^2+y^2<4) and (y>x) or (x<-1)", false, "(x^2+y^2<4) && (y>x) || (x<-1)", logic},
    {"sqrt", "sqrt(x)>y", false, "x>=0 ? sqrt(x)>y : nan", root},
    {"fraction", "x*y-floor(x*y)-0.5", false, "x*y-floor(x*y)-0.5", fraction},
    {"bessel", "j_0(x)+y_1(abs(y)+1)", false, "j0(x)+y1(abs(y)+1)", bessel},
    {"rpn-stack", "x dup * y dup * + 4 <", true, "x*x+y*y<4", rpn_stack},
    {"long", "sin(x)*cos(y) + x^2/(1+y^2) - sqrt(abs(x*y)) + exp(-abs(x))*atan(y) - floor(x/3) + max(x, y) "
             "- min(2*x, y/3) + tanh(x-y)*ln(1+x^2) < 1",
     false,
     "sin(x)*cos(y) + x^2/(1+y^2) - sqrt(abs(x*y)) + exp(-abs(x))*atan(y) - floor(x/3) + max(x, y) "
     "- min(2*x, y/3) + tanh(x-y)*ln(1+x^2) < 1",
     long_relation},
}};

// Everything one relation's contestants need, set up once.
struct Contest {
    const BenchRelation* relation = nullptr;
    RelationCode code{};
    Variable variables[MAX_VARIABLES] = {};
    uint8_t count = 0;
    int x_index = -1;
    int y_index = -1;
    mu::Parser parser{};
    double mu_x = 0.0;
    double mu_y = 0.0;
    std::vector<double> values = std::vector<double>(GRID_COLUMNS);
    std::vector<uint8_t> undefined = std::vector<uint8_t>(GRID_COLUMNS);
};

bool compile_ours(const BenchRelation& r, RelationCode& code, Variable* variables, uint8_t& count) {
    char text[MAX_RELATION_TEXT + 1] = {};
    std::strncpy(text, r.text, MAX_RELATION_TEXT);
    return compile_relation(r.rpn ? Notation::RPN : Notation::ALGEBRAIC, text, code, variables, count) == COMPILE_OK;
}

bool set_up(Contest& c, const BenchRelation& r) {
    c.relation = &r;
    if (!compile_ours(r, c.code, c.variables, c.count)) {
        std::fprintf(stderr, "%s: does not compile\n", r.name);
        return false;
    }
    c.x_index = find_variable(c.variables, c.count, "x");
    c.y_index = find_variable(c.variables, c.count, "y");
    try {
        c.parser.DefineVar("x", &c.mu_x);
        c.parser.DefineVar("y", &c.mu_y);
        c.parser.DefineConst("nan", NAN_VALUE);
        c.parser.DefineFun("j0", mu_j0);
        c.parser.DefineFun("y1", mu_y1);
        c.parser.DefineFun("floor", mu_floor);
        c.parser.SetExpr(r.muparser_text);
        c.parser.Eval();
    } catch (const mu::Parser::exception_type& e) {
        std::fprintf(stderr, "%s: muParser: %s\n", r.name, e.GetMsg().c_str());
        return false;
    }
    return true;
}

Counts ours_single(Contest& c) {
    Tally tally;
    Variable* const x = &c.variables[c.x_index];
    Variable* const y = &c.variables[c.y_index];
    for (int p = 0; p < POINTS; ++p) {
        x->value = GRID.x[size_t(p)];
        y->value = GRID.y[size_t(p)];
        const double v = evaluate_relation(c.code, c.variables);
        tally.add(evaluation_error != 0, v);
    }
    return tally.counts();
}

// A row of the grid per call, as the renderer asks for points, so that the
// results are counted while they are still in the cache.
Counts ours_batched(Contest& c) {
    Tally tally;
    for (int row = 0; row < GRID_ROWS; ++row) {
        const size_t first = size_t(row) * GRID_COLUMNS;
        evaluate_relation_batch(c.code, c.variables, uint8_t(c.x_index), uint8_t(c.y_index), &GRID.x[first],
                                &GRID.y[first], GRID_COLUMNS, c.values.data(), c.undefined.data());
        for (int p = 0; p < GRID_COLUMNS; ++p) tally.add(c.undefined[size_t(p)] != 0, c.values[size_t(p)]);
    }
    return tally.counts();
}

Counts muparser(Contest& c) {
    Tally tally;
    for (int p = 0; p < POINTS; ++p) {
        c.mu_x = GRID.x[size_t(p)];
        c.mu_y = GRID.y[size_t(p)];
        tally.add_value(c.parser.Eval());
    }
    return tally.counts();
}

Counts compiled(Contest& c) {
    Tally tally;
    double (*const f)(double, double) = c.relation->compiled;
    for (int p = 0; p < POINTS; ++p) tally.add_value(f(GRID.x[size_t(p)], GRID.y[size_t(p)]));
    return tally.counts();
}

struct Contestant {
    const char* name;
    Counts (*run)(Contest&);
};

const Contestant CONTESTANTS[] = {
    {"ours", ours_single},
    {"batched", ours_batched},
    {"muparser", muparser},
    {"compiled", compiled},
};
constexpr int CONTESTANT_COUNT = int(sizeof CONTESTANTS / sizeof CONTESTANTS[0]);
// Positions in CONTESTANTS.
enum { OURS, BATCHED, MUPARSER, COMPILED };

using Clock = std::chrono::steady_clock;

double parse_ns(const BenchRelation& r) {
    static RelationCode code;
    constexpr int COMPILES = 2000;
    const auto start = Clock::now();
    for (int i = 0; i < COMPILES; ++i) {
        Variable variables[MAX_VARIABLES] = {};
        uint8_t count = 0;
        if (!compile_ours(r, code, variables, count)) return 0.0;
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / COMPILES;
}

}  // namespace

int main() {
    std::printf("%d x %d points per pass, %d interleaved rounds, fastest pass counts\n\n", GRID_COLUMNS,
                GRID_ROWS, ROUNDS);
    std::printf("%-11s", "relation");
    for (const Contestant& c : CONTESTANTS) std::printf(" %10s", (std::string(c.name) + " ns").c_str());
    std::printf(" %9s %9s %9s %9s\n", "ours/mu", "ours/C++", "batch/C++", "parse ns");
    bool agreed = true;
    for (const BenchRelation& r : RELATIONS) {
        const auto owned = std::make_unique<Contest>();
        Contest& contest = *owned;
        if (!set_up(contest, r)) return 1;
        double best_ns[CONTESTANT_COUNT];
        std::fill(best_ns, best_ns + CONTESTANT_COUNT, 1e300);
        Counts counts[CONTESTANT_COUNT];
        for (int round = 0; round < ROUNDS; ++round) {
            for (int i = 0; i < CONTESTANT_COUNT; ++i) {
                const auto start = Clock::now();
                counts[i] = CONTESTANTS[i].run(contest);
                const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
                best_ns[i] = std::min(best_ns[i], ns / POINTS);
            }
        }
        std::printf("%-11s", r.name);
        for (int i = 0; i < CONTESTANT_COUNT; ++i) std::printf(" %10.2f", best_ns[i]);
        std::printf(" %9.2f %9.2f %9.2f %9.0f\n", best_ns[OURS] / best_ns[MUPARSER], best_ns[OURS] / best_ns[COMPILED],
                    best_ns[BATCHED] / best_ns[COMPILED], parse_ns(r));
        for (int i = 1; i < CONTESTANT_COUNT; ++i) {
            if (counts[i] == counts[0]) continue;
            agreed = false;
            const Counts& mine = counts[i];
            const Counts& first = counts[0];
            std::fprintf(stderr, "%s: %s counts %ld true, %ld false, %ld undefined; %s %ld, %ld, %ld\n", r.name,
                         CONTESTANTS[i].name, mine.true_points, mine.false_points, mine.undefined_points,
                         CONTESTANTS[0].name, first.true_points, first.false_points, first.undefined_points);
        }
    }
    if (!agreed) {
        std::fprintf(stderr, "the contestants disagree: the figures above are not comparable\n");
        return 1;
    }
    return 0;
}
