// Benchmarks of the evaluator, the plot's inner loop: for each relation of a
// fixed set, ns per evaluation of ours, of muParser on the same expression,
// and of the expression written as C++ (the limit), over the same points;
// then a table of the ratios and of the parse time per relation.

#include "expr/expr.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int GRID = 32;  // GRID x GRID points per iteration
constexpr int POINTS = GRID * GRID;

double mu_j0(double x) { return ::j0(x); }
double mu_y1(double x) { return ::y1(x); }
double mu_jn(double n, double x) { return ::jn(int(n), x); }

struct BenchRelation {
    const char* name;
    const char* text;  // ours
    bool rpn;
    const char* muparser_text;
    double (*compiled)(double x, double y);
};

const std::array<BenchRelation, 6> RELATIONS = {{
    {"circle", "x^2+y^2<4", false, "x^2+y^2<4",
     [](double x, double y) { return std::pow(x, 2.0) + std::pow(y, 2.0) < 4.0 ? 1.0 : 0.0; }},
    {"trig", "sin(x)^2+cos(y)^2", false, "sin(x)^2+cos(y)^2",
     [](double x, double y) { return std::pow(std::sin(x), 2.0) + std::pow(std::cos(y), 2.0); }},
    {"polynomial", "3x^5 - 2x^4 y + x^3 - 4x^2 y^2 + 5x y^3 - y^4 + 7x - 2y + 1", false,
     "3*x^5-2*x^4*y+x^3-4*x^2*y^2+5*x*y^3-y^4+7*x-2*y+1",
     [](double x, double y) {
         return 3 * std::pow(x, 5.0) - 2 * std::pow(x, 4.0) * y + std::pow(x, 3.0) -
                4 * std::pow(x, 2.0) * std::pow(y, 2.0) + 5 * x * std::pow(y, 3.0) - std::pow(y, 4.0) +
                7 * x - 2 * y + 1;
     }},
    {"logic", "x > 0 and y > 0 or x < -1 and y < -1", false, "x>0 && y>0 || x<-1 && y<-1",
     [](double x, double y) { return (x > 0 && y > 0) || (x < -1 && y < -1) ? 1.0 : 0.0; }},
    {"bessel", "j_0(x) + y_1(abs(y)+1) - j_n(2, x*y)", false, "j0(x)+y1(abs(y)+1)-jn(2,x*y)",
     [](double x, double y) { return ::j0(x) + ::y1(std::fabs(y) + 1) - ::jn(2, x * y); }},
    {"rpn-stack", "x dup * y dup * + 4 <", true, "x*x+y*y<4",
     [](double x, double y) { return x * x + y * y < 4.0 ? 1.0 : 0.0; }},
}};

enum Implementation { OURS, MUPARSER, COMPILED, PARSE, IMPLEMENTATIONS };
constexpr const char* IMPLEMENTATION_NAMES[] = {"ours", "muparser", "compiled", "parse"};

// ns per evaluation (per compile for PARSE), from each benchmark's last run.
double ns_per_call[RELATIONS.size()][IMPLEMENTATIONS] = {};

struct Points {
    std::array<double, POINTS> x{};
    std::array<double, POINTS> y{};
};

Points make_points() {
    Points p;
    for (int i = 0; i < POINTS; ++i) {
        p.x[size_t(i)] = -10.0 + 20.0 * (i % GRID) / (GRID - 1);
        p.y[size_t(i)] = -7.5 + 15.0 * (i / GRID) / (GRID - 1);
    }
    return p;
}

const Points POINTS_OF_PLOT = make_points();

template <typename Run>
void timed(benchmark::State& state, size_t relation, Implementation impl, int calls_per_iteration, Run run) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) run();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double calls = double(state.iterations()) * calls_per_iteration;
    ns_per_call[relation][impl] = ns / calls;
    state.SetItemsProcessed(int64_t(calls));
}

bool compile_ours(const BenchRelation& r, RelationCode& code, Variable* variables, uint8_t& count) {
    char text[MAX_RELATION_TEXT + 1] = {};
    std::strncpy(text, r.text, MAX_RELATION_TEXT);
    return (r.rpn ? parse_rpn(text, code, variables, count) : parse_algebraic(text, code, variables, count)) != nullptr;
}

void bench_ours(benchmark::State& state, size_t i) {
    static RelationCode code;
    Variable variables[MAX_VARIABLES] = {};
    uint8_t count = 0;
    if (!compile_ours(RELATIONS[i], code, variables, count)) {
        state.SkipWithError("does not compile");
        return;
    }
    const int x = find_variable(variables, count, "x");
    const int y = find_variable(variables, count, "y");
    timed(state, i, OURS, POINTS, [&] {
        double sum = 0.0;
        for (int p = 0; p < POINTS; ++p) {
            variables[x].value = POINTS_OF_PLOT.x[size_t(p)];
            variables[y].value = POINTS_OF_PLOT.y[size_t(p)];
            const double v = evaluate_relation(code, variables);
            if (evaluation_error == 0) sum += v;
        }
        benchmark::DoNotOptimize(sum);
    });
}

void bench_muparser(benchmark::State& state, size_t i) {
    double x = 0.0;
    double y = 0.0;
    mu::Parser parser;
    try {
        parser.DefineVar("x", &x);
        parser.DefineVar("y", &y);
        parser.DefineFun("j0", mu_j0);
        parser.DefineFun("y1", mu_y1);
        parser.DefineFun("jn", mu_jn);
        parser.SetExpr(RELATIONS[i].muparser_text);
        parser.Eval();
    } catch (const mu::Parser::exception_type& e) {
        state.SkipWithError(e.GetMsg().c_str());
        return;
    }
    timed(state, i, MUPARSER, POINTS, [&] {
        double sum = 0.0;
        for (int p = 0; p < POINTS; ++p) {
            x = POINTS_OF_PLOT.x[size_t(p)];
            y = POINTS_OF_PLOT.y[size_t(p)];
            sum += parser.Eval();
        }
        benchmark::DoNotOptimize(sum);
    });
}

void bench_compiled(benchmark::State& state, size_t i) {
    double (*const f)(double, double) = RELATIONS[i].compiled;
    timed(state, i, COMPILED, POINTS, [&] {
        double sum = 0.0;
        for (int p = 0; p < POINTS; ++p) {
            double x = POINTS_OF_PLOT.x[size_t(p)];
            double y = POINTS_OF_PLOT.y[size_t(p)];
            benchmark::DoNotOptimize(x);  // as opaque as a variable table
            benchmark::DoNotOptimize(y);
            sum += f(x, y);
        }
        benchmark::DoNotOptimize(sum);
    });
}

void bench_parse(benchmark::State& state, size_t i) {
    static RelationCode code;
    timed(state, i, PARSE, 1, [&] {
        Variable variables[MAX_VARIABLES] = {};
        uint8_t count = 0;
        benchmark::DoNotOptimize(compile_ours(RELATIONS[i], code, variables, count));
    });
}

void print_table() {
    std::printf("\n%-12s %10s %10s %10s %12s %12s %10s\n", "relation", "ours ns", "muparser", "compiled",
                "ours/muparser", "ours/compiled", "parse ns");
    for (size_t i = 0; i < RELATIONS.size(); ++i) {
        const double* r = ns_per_call[i];
        const auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
        std::printf("%-12s %10.2f %10.2f %10.2f %12.2f %12.2f %10.1f\n", RELATIONS[i].name, r[OURS], r[MUPARSER],
                    r[COMPILED], ratio(r[OURS], r[MUPARSER]), ratio(r[OURS], r[COMPILED]), r[PARSE]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using Bench = void (*)(benchmark::State&, size_t);
    const Bench benches[IMPLEMENTATIONS] = {bench_ours, bench_muparser, bench_compiled, bench_parse};
    for (size_t i = 0; i < RELATIONS.size(); ++i)
        for (int impl = 0; impl < IMPLEMENTATIONS; ++impl)
            benchmark::RegisterBenchmark((std::string(IMPLEMENTATION_NAMES[impl]) + "/" + RELATIONS[i].name).c_str(),
                                         benches[impl], i);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_table();
    return 0;
}
