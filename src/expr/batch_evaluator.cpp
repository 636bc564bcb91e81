// evaluate_relation_batch: the prepared steps run over LANES points at a time.
// Each step dispatches once and then loops over all lanes with the same
// operations.h function as the single-point evaluator, so each lane gets the
// bits a single call would give; the loops of the arithmetic, comparison and
// logic steps vectorise. On x86-64 the lane loops are compiled twice, for the
// baseline instruction set and for AVX2, and the loader picks the one the
// processor runs; the wider vectors only do the same IEEE operations on more
// lanes (floating-point contraction stays off), so no bit changes.

#include "expr/expr.h"
#include "expr/operations.h"
#include "expr/prepared_relation.h"
#include "expr/stack_words.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// Run-time choice of the widest vectors: GCC and Clang on x86-64 with the
// loader's indirect functions. Elsewhere (the web build, other processors)
// the baseline code alone is built.
#if defined(__OPTIMIZE__) && defined(__x86_64__) && defined(__ELF__) && !defined(__EMSCRIPTEN__) && \
    defined(__has_attribute)
#if __has_attribute(target_clones)
#define VELMORA_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef VELMORA_WIDE_VECTORS
#define VELMORA_WIDE_VECTORS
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
// variables the code reads, x and y for a short pass.
struct LaneVariables {
    Lanes repeated[MAX_VARIABLES];
    Lanes x;
    Lanes y;
    const double* of[MAX_VARIABLES];
};

#define VELMORA_LANES(statement)                                  \
    do {                                                          \
        for (int i = 0; i < LANES; ++i) { statement; }            \
    } while (false)

// a^k over the lanes for a small whole k (is_small_whole_power), into out:
// whole_power lane by lane, its products vectorised; the lanes that it
// cannot settle ask binary_result, that is pow.
VELMORA_WIDE_VECTORS
void whole_power_lanes(const double* a, double k, double* out) {
    Lanes result_hi;
    Lanes result_lo;
    Lanes base_hi;
    Lanes base_lo;
    VELMORA_LANES(result_hi.v[i] = 1.0; result_lo.v[i] = 0.0; base_hi.v[i] = a[i]; base_lo.v[i] = 0.0);
    for (unsigned e = unsigned(k);;) {
        if (e & 1u) {
            VELMORA_LANES(const DoubleDouble p = dd_multiply({result_hi.v[i], result_lo.v[i]}, {base_hi.v[i], base_lo.v[i]});
                          result_hi.v[i] = p.hi; result_lo.v[i] = p.lo);
        }
        e >>= 1;
        if (e == 0) break;
        VELMORA_LANES(const DoubleDouble p = dd_multiply({base_hi.v[i], base_lo.v[i]}, {base_hi.v[i], base_lo.v[i]});
                      base_hi.v[i] = p.hi; base_lo.v[i] = p.lo);
    }
    bool settled[LANES];
    VELMORA_LANES(settled[i] = power_is_settled(result_hi.v[i], result_lo.v[i]));
    for (int i = 0; i < LANES; ++i) out[i] = settled[i] ? result_hi.v[i] : binary_result(OPC_POW, a[i], k);
}

// Runs the steps over the lanes into result. stack[0] is a placeholder so that
// entry i of the code's stack is stack[i + 1], and the top is stack[sp].
VELMORA_WIDE_VECTORS
void run_lanes(const PreparedStep* steps, const LaneVariables& lv, Lanes* stack, double* result) {
    int sp = 0;
    for (const PreparedStep* s = steps;; ++s) {
        double* const t = stack[sp].v;
        const double k = s->constant;
        const double* const v = lv.of[s->variable_index];
        switch (s->op) {
        case F_END: std::memcpy(result, t, sizeof(Lanes::v)); return;
        case F_CONST: { double* u = stack[++sp].v; VELMORA_LANES(u[i] = k); break; }
        case F_VAR: std::memcpy(stack[++sp].v, v, sizeof(Lanes::v)); break;
#define VELMORA_UNARY_CASE(name, code, a1, a2, r1, r2)                                          \
        case F_##name: VELMORA_LANES(t[i] = unary_result(name, t[i])); break;                  \
        case F_##name##_V: { double* u = stack[++sp].v; VELMORA_LANES(u[i] = unary_result(name, v[i])); break; }
        VELMORA_UNARY_OPERATORS(VELMORA_UNARY_CASE)
#undef VELMORA_UNARY_CASE
#define VELMORA_BINARY_CASE(name, code, a1, a2, r1, r2)                                         \
        case F_##name: {                                                                        \
            double* a = stack[--sp].v;                                                          \
            VELMORA_LANES(a[i] = binary_result(name, a[i], t[i]));                              \
            break;                                                                              \
        }                                                                                       \
        case F_##name##_K:                                                                      \
            if (name == OPC_POW && is_small_whole_power(k)) whole_power_lanes(t, k, t);         \
            else VELMORA_LANES(t[i] = binary_result(name, t[i], k));                            \
            break;                                                                              \
        case F_##name##_V: VELMORA_LANES(t[i] = binary_result(name, t[i], v[i])); break;        \
        case F_##name##_VK: {                                                                   \
            double* u = stack[++sp].v;                                                          \
            if (name == OPC_POW && is_small_whole_power(k)) whole_power_lanes(v, k, u);         \
            else VELMORA_LANES(u[i] = binary_result(name, v[i], k));                            \
            break;                                                                              \
        }                                                                                       \
        case F_##name##_VV: {                                                                   \
            const double* w = lv.of[s->right_variable];                                         \
            double* u = stack[++sp].v;                                                          \
            VELMORA_LANES(u[i] = binary_result(name, v[i], w[i]));                              \
            break;                                                                              \
        }                                                                                       \
        case F_##name##_KV: { double* u = stack[++sp].v; VELMORA_LANES(u[i] = binary_result(name, k, v[i])); break; } \
        case F_##name##_LK: VELMORA_LANES(t[i] = binary_result(name, k, t[i])); break;          \
        case F_##name##_LV: VELMORA_LANES(t[i] = binary_result(name, v[i], t[i])); break;       \
        case F_##name##_KEND: VELMORA_LANES(result[i] = binary_result(name, t[i], k)); return;  \
        case F_##name##_END: {                                                                  \
            const double* a = stack[sp - 1].v;                                                  \
            VELMORA_LANES(result[i] = binary_result(name, a[i], t[i]));                         \
            return;                                                                             \
        }
        VELMORA_BINARY_OPERATORS(VELMORA_BINARY_CASE)
#undef VELMORA_BINARY_CASE
#define VELMORA_COMPARED_CASE(arithmetic, comparison)                                           \
        case F_##arithmetic##_##comparison##_KEND: {                                            \
            const double* a = stack[sp - 1].v;                                                  \
            VELMORA_LANES(result[i] = binary_result(comparison, binary_result(arithmetic, a[i], t[i]), k)); \
            return;                                                                             \
        }
        VELMORA_COMPARED_ARITHMETIC(VELMORA_COMPARED_CASE)
#undef VELMORA_COMPARED_CASE
        case F_IF: {
            sp -= 2;
            double* c = stack[sp].v;
            const double* yes = stack[sp + 1].v;
            const double* no = stack[sp + 2].v;
            VELMORA_LANES(c[i] = if_result(c[i], yes[i], no[i]));
            break;
        }
        case F_DROP: --sp; break;
        case F_DUP: stack[sp + 1] = stack[sp]; ++sp; break;
        case F_SWAP: std::swap(stack[sp], stack[sp - 1]); break;
        case F_RCL: stack[sp + 1] = stack[sp + 1 - s->count]; ++sp; break;
        case F_STO: if (s->count > 1) stack[sp - s->count + 1] = stack[sp]; break;
        case F_ROLL: roll_entries(stack + 1, sp, s->count); break;
        default: VELMORA_LANES(result[i] = UNDEFINED); return;
        }
    }
}

// The passes of lanes of one call: each full pass reads its coordinates
// where they are and leaves its values straight in values; the definedness
// flags come from the values in one vectorised loop. A short last pass
// follows when count is not a whole number of passes.
VELMORA_WIDE_VECTORS
void run_passes(const PreparedStep* steps, LaneVariables& lv, uint8_t horizontal, uint8_t vertical,
                const double* xs, const double* ys, int count, double* values, uint8_t* undefined) {
    // 66 KB: kept off the call stack, one per thread.
    static thread_local Lanes stack[EVAL_STACK_SIZE + 1];
    int first = 0;
    for (; first + LANES <= count; first += LANES) {
        lv.of[horizontal] = xs + first;
        lv.of[vertical] = ys + first;
        double* const out = values + first;
        run_lanes(steps, lv, stack, out);
        uint8_t* const flags = undefined + first;
        VELMORA_LANES(flags[i] = uint8_t(std::isnan(out[i])));
    }
    if (first == count) return;
    // The short pass repeats its last point, so that no lane runs on stale
    // values (a slow operator could take long on them).
    const int n = count - first;
    for (int i = 0; i < LANES; ++i) {
        const int p = first + std::min(i, n - 1);
        lv.x.v[i] = xs[p];
        lv.y.v[i] = ys[p];
    }
    lv.of[horizontal] = lv.x.v;
    lv.of[vertical] = lv.y.v;
    Lanes result;
    run_lanes(steps, lv, stack, result.v);
    for (int i = 0; i < n; ++i) {
        values[first + i] = result.v[i];
        undefined[first + i] = uint8_t(std::isnan(result.v[i]));
    }
}

#undef VELMORA_LANES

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
void run_lane_passes(const RelationCode& code, const Variable* variables, uint8_t horizontal, uint8_t vertical,
                     const double* xs, const double* ys, int count, double* values, uint8_t* undefined) {
    LaneVariables lv;
    for (int n = 0; n < MAX_VARIABLES; ++n) {
        lv.of[n] = lv.repeated[n].v;
        if (n == horizontal || n == vertical || (code.prepared.variables_read >> n & 1u) == 0) continue;
        std::fill(lv.repeated[n].v, lv.repeated[n].v + LANES, variables[n].value);
    }
    run_passes(code.prepared.steps, lv, horizontal, vertical, xs, ys, count, values, undefined);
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
