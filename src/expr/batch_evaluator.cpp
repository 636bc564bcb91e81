// evaluate_relation_batch: the prepared steps run over LANES points at a time.
// Each step dispatches once and then loops over all lanes with the same
// operations.h function as the single-point evaluator, so each lane gets the
// bits a single call would give; the loops of the arithmetic, comparison and
// logic steps vectorise. On x86-64 the lane loops (batch_lanes.inc) are
// compiled twice, for the baseline instruction set and for AVX2, and the
// first batch picks the one the processor runs; the wider vectors only do
// the same IEEE operations on more lanes (floating-point contraction stays
// off), so no bit changes.

#include "expr/expr.h"
#include "expr/operations.h"
#include "expr/prepared_relation.h"
#include "expr/row_split.h"
#include "expr/stack_words.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

// Run-time choice of the widest vectors: GCC and Clang on x86-64, when
// optimising. Elsewhere (the web build, other processors) the baseline code
// alone is built.
#if defined(__OPTIMIZE__) && defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#define VELMORA_AVX2_LANES 1
#else
#define VELMORA_AVX2_LANES 0
#endif

namespace {

// Points per pass of the steps: enough to pay for each dispatch many times
// over, few enough that the rows a relation works on stay in the first-level
// cache (measured: 64 beats 32 and 128).
constexpr int LANES = 64;

// A last pass of at most this many points goes one point at a time: for the
// cheapest relations a pass of lanes costs what about ten points one at a
// time cost (measured), and for a slow operator (a huge Bessel order) each
// idle lane costs a point's time, which a batch of one point must not pay
// 64 times over.
constexpr int MAX_POINTS_ONE_AT_A_TIME = 8;

// One stack entry across all lanes; a struct so that the stack words can
// move whole entries.
struct Lanes {
    alignas(64) double v[LANES];
};

// The values of the variables across the lanes of one pass: the two axis
// variables point at the pass's coordinates, the others at their value
// repeated. Lanes are filled only where they are read: repeated for the
// variables the code reads, x and y for a short pass. A row split's parts
// worked out at every column are read as variables past the relation's.
struct LaneVariables {
    Lanes repeated[MAX_VARIABLES];
    Lanes x;
    Lanes y;
    const double* of[MAX_VARIABLES + MAX_COLUMN_PARTS];
};

// The lane passes, once for the baseline instruction set and, where the
// vectors can be wider, once more for AVX2.
namespace baseline {
#include "expr/batch_lanes.inc"
}  // namespace baseline

#if VELMORA_AVX2_LANES
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {
#include "expr/batch_lanes.inc"
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

using RunPasses = void (*)(const PreparedStep*, LaneVariables&, uint8_t, uint8_t, const double*, const double*,
                           int, double*, uint8_t*);
using RunRowPasses = void (*)(const PreparedStep*, LaneVariables&, uint8_t, const double*,
                              const std::vector<std::vector<double>>&, int, int, double*, uint8_t*);

// The passes the processor runs best, chosen on the first batch. A plain
// pointer rather than the loader's indirect functions: their resolvers run
// before anything is set up, a sanitizer's run-time included, and crash it.
RunPasses chosen_passes() {
#if VELMORA_AVX2_LANES
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return avx2::run_passes;
#endif
    return baseline::run_passes;
}

void run_passes(const PreparedStep* steps, LaneVariables& lv, uint8_t horizontal, uint8_t vertical,
                const double* xs, const double* ys, int count, double* values, uint8_t* undefined) {
    static const RunPasses passes = chosen_passes();
    passes(steps, lv, horizontal, vertical, xs, ys, count, values, undefined);
}

RunRowPasses chosen_row_passes() {
#if VELMORA_AVX2_LANES
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return avx2::run_row_passes;
#endif
    return baseline::run_row_passes;
}

// The points one at a time by evaluate_point, on a copy of the variables.
void points_one_at_a_time(const RelationCode& code, const Variable* variables, uint8_t horizontal,
                          uint8_t vertical, const double* xs, const double* ys, int count, double* values,
                          uint8_t* undefined) {
    Variable local[MAX_VARIABLES];
    std::copy(variables, variables + MAX_VARIABLES, local);
    for (int p = 0; p < count; ++p) {
        local[horizontal].value = xs[p];
        local[vertical].value = ys[p];
        const PointValue result = evaluate_point(code, local);
        values[p] = result.value;
        undefined[p] = result.undefined ? 1 : 0;
    }
}

// The points in passes of lanes. Only the variables the code reads need
// their lanes; one variable on both axes takes the vertical coordinate, as
// when the renderer stores the two in turn: the second store wins
// (run_passes sets it last).
// Points the lanes of the variables the code reads, other than the axis
// ones, at their values repeated.
void repeat_variables(LaneVariables& lv, uint16_t variables_read, const Variable* variables, uint8_t horizontal,
                      uint8_t vertical) {
    for (int n = 0; n < MAX_VARIABLES; ++n) {
        lv.of[n] = lv.repeated[n].v;
        if (n == horizontal || n == vertical || (variables_read >> n & 1u) == 0) continue;
        std::fill(lv.repeated[n].v, lv.repeated[n].v + LANES, variables[n].value);
    }
}

void run_lane_passes(const RelationCode& code, const Variable* variables, uint8_t horizontal, uint8_t vertical,
                     const double* xs, const double* ys, int count, double* values, uint8_t* undefined) {
    LaneVariables lv;
    repeat_variables(lv, code.prepared.variables_read, variables, horizontal, vertical);
    run_passes(code.prepared.steps, lv, horizontal, vertical, xs, ys, count, values, undefined);
}

// The split was built for these values of the variables other than the axis
// ones (compared as bits, so that a NaN equals itself).
bool split_holds(const RowSplit& split, const Variable* variables, uint8_t horizontal, uint8_t vertical) {
    for (int n = 0; n < MAX_VARIABLES; ++n) {
        if (n == horizontal || n == vertical) continue;
        if (std::memcmp(&split.values_of[n], &variables[n].value, sizeof(double)) != 0) return false;
    }
    return true;
}

// A row by the whole code at every point, a few passes at a time.
void row_by_whole_code(const RelationCode& code, const RowSplit& split, const Variable* variables,
                       uint8_t horizontal, uint8_t vertical, int first_column, double y, int count, double* values,
                       uint8_t* undefined) {
    constexpr int CHUNK = 4 * LANES;
    double ys[CHUNK];
    std::fill(ys, ys + CHUNK, y);
    for (int done = 0; done < count; done += CHUNK) {
        evaluate_relation_batch(code, variables, horizontal, vertical, split.xs.data() + first_column + done, ys,
                                std::min(CHUNK, count - done), values + done, undefined + done);
    }
}

}  // namespace

void evaluate_relation_batch(const RelationCode& code, const Variable* variables, uint8_t horizontal,
                             uint8_t vertical, const double* xs, const double* ys, int count, double* values,
                             uint8_t* undefined) {
    if (count <= 0) return;
    if (!code.prepared.ready) {
        points_one_at_a_time(code, variables, horizontal, vertical, xs, ys, count, values, undefined);
        return;
    }
    const int last_pass = count % LANES;
    const int in_lanes = last_pass <= MAX_POINTS_ONE_AT_A_TIME ? count - last_pass : count;
    if (in_lanes > 0) run_lane_passes(code, variables, horizontal, vertical, xs, ys, in_lanes, values, undefined);
    if (in_lanes < count) {
        points_one_at_a_time(code, variables, horizontal, vertical, xs + in_lanes,
                             ys + in_lanes, count - in_lanes, values + in_lanes, undefined + in_lanes);
    }
}

void evaluate_relation_row(const RelationCode& code, const RowSplit& split, const Variable* variables,
                           uint8_t horizontal, uint8_t vertical, int first_column, double y, int count,
                           double* values, uint8_t* undefined) {
    if (count <= 0) return;
    if (!split.split || !split_holds(split, variables, horizontal, vertical)) {
        row_by_whole_code(code, split, variables, horizontal, vertical, first_column, y, count, values, undefined);
        return;
    }
    // The parts worked out once per row become the constants of this row's
    // steps (a copy kept per thread, so that a row allocates nothing).
    static thread_local std::vector<PreparedStep> row_steps;
    const PreparedStep* steps = split.steps.data();
    if (!split.row_parts.empty()) {
        row_steps.assign(split.steps.begin(), split.steps.end());
        Variable local[MAX_VARIABLES];
        std::copy(variables, variables + MAX_VARIABLES, local);
        local[vertical].value = y;
        for (const RowPart& part : split.row_parts) row_steps[part.step].constant = evaluate_point(part.code, local).value;
        steps = row_steps.data();
    }
    LaneVariables lv;
    repeat_variables(lv, code.prepared.variables_read, variables, horizontal, vertical);
    std::fill(lv.y.v, lv.y.v + LANES, y);
    lv.of[vertical] = lv.y.v;
    static const RunRowPasses passes = chosen_row_passes();
    passes(steps, lv, horizontal, split.xs.data(), split.column_values, first_column, count, values, undefined);
}
