// The cost of one j_n or y_n by the order and the argument's place against
// it: at the orders the platform computes (the largest of them), and above,
// where the underflow's zero, Debye's expansions or the short recurrence
// around the turning point take its place. Every case must stay well under a
// millisecond; the largest int order at 0.5 took the platform ten seconds.
#include "expr/bessel.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <string>

namespace {

constexpr int LARGEST = std::numeric_limits<int>::max();

struct Case {
    const char* name;
    int n;
    double x;
};

// The turning point x = n is the band's middle, where the recurrence is longest.
constexpr Case CASES[] = {
    {"platform order 65536, x = n", PLATFORM_BESSEL_ORDER_MAX, 65536.0},
    {"largest order, x = 0.5 (underflow)", LARGEST, 0.5},
    {"largest order, x = 0.9 n (underflow)", LARGEST, 0.9 * LARGEST},
    {"largest order, x = n (turning point)", LARGEST, double(LARGEST)},
    {"largest order, x = 1.5 n (oscillating)", LARGEST, 1.5 * LARGEST},
    {"order 10^6, x = n", 1000000, 1e6},
};

void bench_j(benchmark::State& state, Case c) {
    for (auto _ : state) benchmark::DoNotOptimize(bessel_j(c.n, c.x));
}

void bench_y(benchmark::State& state, Case c) {
    for (auto _ : state) benchmark::DoNotOptimize(bessel_y(c.n, c.x));
}

const bool REGISTERED = [] {
    for (const Case& c : CASES) {
        benchmark::RegisterBenchmark((std::string("j_n ") + c.name).c_str(), bench_j, c)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("y_n ") + c.name).c_str(), bench_y, c)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
