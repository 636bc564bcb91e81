// The relation code run over enclosures: the evaluator's prepared steps one
// by one (constants folded once, when the code was prepared), as the
// evaluator runs them over values, with every operator replaced by its
// enclosure and the stack words moving enclosures.

#include "exact/exact_relation.h"

#include "exact/operator_enclosures.h"
#include "expr/expr.h"
#include "expr/prepared_relation.h"
#include "expr/stack_words.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Live entries are entries[0] to entries[depth - 1]. Lowering depth doesn't clear the slots above
// it, and the walk relies on that: it pops first and then reads the popped operands from where
// they still lie.
struct EnclosureStack {
    Enclosure entries[EVAL_STACK_SIZE] = {};
    int depth = 0;
};

// The inputs of one walk: every variable, the two axis variables over the box.
struct WalkInputs {
    Enclosure variables[MAX_VARIABLES];
};

Enclosure operand(const EnclosureStack& s, const WalkInputs& in, const PreparedStep& step, uint8_t from) {
    switch (from) {
    case FROM_TOP: return s.entries[s.depth - 1];
    case FROM_UNDER: return s.entries[s.depth - 2];
    case FROM_CONSTANT: return point(step.constant);
    case FROM_VARIABLE: return in.variables[step.variable_index];
    default: return in.variables[step.right_variable];
    }
}

// Whether the operand may jump: the stack's entries as flagged, a constant
// or a variable never (the axis variables are continuous on the box).
bool operand_jumps(const bool* jumps, int depth, uint8_t from) {
    switch (from) {
    case FROM_TOP: return jumps[depth - 1];
    case FROM_UNDER: return jumps[depth - 2];
    default: return false;
    }
}

// Depth the binary form needs on the stack before it runs.
int needed_depth(const BinaryOperands& o) {
    if (o.left == FROM_UNDER) return 2;
    return o.left == FROM_TOP || o.right == FROM_TOP ? 1 : 0;
}

bool push(EnclosureStack& s, const Enclosure& e) {
    if (s.depth >= EVAL_STACK_SIZE) return false;
    s.entries[s.depth++] = e;
    return true;
}

// The stack words with their count from the step, as prepared_relation.inc
// moves values; false when the count does not fit the stack (never for
// prepared code).
bool apply_stack(EnclosureStack& s, uint8_t code, int count) {
    Enclosure* e = s.entries;
    int& depth = s.depth;
    switch (code) {
    case OPC_DROP: if (depth < 2) return false; --depth; return true;
    case OPC_DUP: return depth >= 1 && push(s, e[depth - 1]);
    case OPC_SWAP: if (depth < 2) return false; std::swap(e[depth - 1], e[depth - 2]); return true;
    case OPC_RCL:
        if (count < 1 || count > depth || depth >= EVAL_STACK_SIZE) return false;
        recall_entry(e, depth, count);
        return true;
    case OPC_STO:
        if (count < 1 || count > depth) return false;
        store_entry(e, depth, count);
        return true;
    case OPC_ROLL:
        if (std::abs(count) > depth) return false;
        roll_entries(e, depth, count);
        return true;
    default: return false;
    }
}

// The walk over the steps, counting them in `walked`; anything() for steps
// it cannot follow. With TRACK_JUMPS it keeps beside each entry whether it
// may jump on the box and sets *result_may_jump for the result; only the
// curves of equations read that, and the exact mode's proofs do not pay for
// it. Stack words do not move the flags: there the result is given up as
// anything (and *result_may_jump is left as it was).
template <bool TRACK_JUMPS>
Enclosure enclose_steps(const PreparedRelation& prepared, const WalkInputs& in, uint64_t& walked,
                        bool* result_may_jump) {
    EnclosureStack s;
    Enclosure* e = s.entries;
    [[maybe_unused]] bool jumps[TRACK_JUMPS ? EVAL_STACK_SIZE : 1] = {};
    for (const PreparedStep& step : prepared.steps) {
        ++walked;
        if (step.op >= F_COUNT) return anything();
        const StepShape shape = STEP_SHAPES[step.op];
        if (step.variable_index >= MAX_VARIABLES || step.right_variable >= MAX_VARIABLES) return anything();
        switch (shape.kind) {
        case STEP_END:
            if (s.depth < 1) return anything();
            if constexpr (TRACK_JUMPS) *result_may_jump = jumps[s.depth - 1];
            return e[s.depth - 1];
        case STEP_CONST:
        case STEP_VAR:
            if constexpr (TRACK_JUMPS) if (s.depth < EVAL_STACK_SIZE) jumps[s.depth] = false;
            if (!push(s, shape.kind == STEP_CONST ? point(step.constant) : in.variables[step.variable_index]))
                return anything();
            break;
        case STEP_UNARY: {
            const bool on_variable = shape.form == UNARY_VARIABLE;
            if (!on_variable && s.depth < 1) return anything();
            const Enclosure a = on_variable ? in.variables[step.variable_index] : e[s.depth - 1];
            const Enclosure r = enclose_unary(shape.operator_code, a);
            if (on_variable) {
                if (!push(s, r)) return anything();
                if constexpr (TRACK_JUMPS) jumps[s.depth - 1] = may_jump(shape.operator_code, a, false, a, false, r);
            } else {
                if constexpr (TRACK_JUMPS)
                    jumps[s.depth - 1] = may_jump(shape.operator_code, a, jumps[s.depth - 1], a, false, r);
                e[s.depth - 1] = r;
            }
            break;
        }
        case STEP_BINARY: {
            const BinaryOperands& o = BINARY_FORM_OPERANDS[shape.form];
            if (s.depth < needed_depth(o)) return anything();
            const Enclosure a = operand(s, in, step, o.left);
            const Enclosure b = operand(s, in, step, o.right);
            const Enclosure r = enclose_binary(shape.operator_code, a, b);
            [[maybe_unused]] bool r_jumps = false;
            if constexpr (TRACK_JUMPS)
                r_jumps = may_jump(shape.operator_code, a, operand_jumps(jumps, s.depth, o.left), b,
                                   operand_jumps(jumps, s.depth, o.right), r);
            if (o.result == RESULT_RETURNED) {
                if constexpr (TRACK_JUMPS) *result_may_jump = r_jumps;
                return r;
            }
            if (o.left == FROM_UNDER) --s.depth;
            if (o.result == RESULT_PUSHED) {
                if (!push(s, r)) return anything();
            } else {
                e[s.depth - 1] = r;
            }
            if constexpr (TRACK_JUMPS) jumps[s.depth - 1] = r_jumps;
            break;
        }
        case STEP_COMPARED_END: {
            if (s.depth < 2) return anything();
            const Enclosure a = e[s.depth - 2];
            const Enclosure b = e[s.depth - 1];
            const Enclosure arithmetic = enclose_binary(shape.operator_code, a, b);
            const Enclosure k = point(step.constant);
            const Enclosure r = enclose_binary(shape.comparison_code, arithmetic, k);
            if constexpr (TRACK_JUMPS) {
                const bool arithmetic_jumps =
                    may_jump(shape.operator_code, a, jumps[s.depth - 2], b, jumps[s.depth - 1], arithmetic);
                *result_may_jump = may_jump(shape.comparison_code, arithmetic, arithmetic_jumps, k, false, r);
            }
            return r;
        }
        case STEP_IF: {
            if (s.depth < 3) return anything();
            s.depth -= 2;
            const Enclosure r = enclose_if(e[s.depth - 1], e[s.depth], e[s.depth + 1]);
            if constexpr (TRACK_JUMPS)
                jumps[s.depth - 1] = if_may_jump(e[s.depth - 1], jumps[s.depth], jumps[s.depth + 1], r);
            e[s.depth - 1] = r;
            break;
        }
        case STEP_STACK:
            if (TRACK_JUMPS || !apply_stack(s, shape.operator_code, step.count)) return anything();
            break;
        default:
            return anything();
        }
    }
    return anything();
}

// The inputs of a walk over the box, or false where nothing can be proven
// over it: code that would not prepare is no parser's, and a NaN bound.
bool walk_inputs(const RelationCode& code, const Variable* variables, uint8_t horizontal_variable,
                 uint8_t vertical_variable, const AxisBox& box, WalkInputs& in) {
    if (!code.prepared.ready) return false;
    if (std::isnan(box.x_lo) || std::isnan(box.x_hi) || std::isnan(box.y_lo) || std::isnan(box.y_hi))
        return false;
    // Only the variables that some step reads.
    for (int i = 0; i < MAX_VARIABLES; ++i)
        if ((code.prepared.variables_read >> i) & 1u) in.variables[i] = point(variables[i].value);
    if (horizontal_variable < MAX_VARIABLES) in.variables[horizontal_variable] = values(box.x_lo, box.x_hi);
    if (vertical_variable < MAX_VARIABLES) in.variables[vertical_variable] = values(box.y_lo, box.y_hi);
    return true;
}

template <bool TRACK_JUMPS>
Enclosure walk(const RelationCode& code, const Variable* variables, uint8_t horizontal_variable,
               uint8_t vertical_variable, const AxisBox& box, bool* result_may_jump) {
    ++enclosure_runs;
    WalkInputs in;
    if (!walk_inputs(code, variables, horizontal_variable, vertical_variable, box, in)) return anything();
    uint64_t walked = 0;
    const Enclosure result = enclose_steps<TRACK_JUMPS>(code.prepared, in, walked, result_may_jump);
    enclosure_steps += walked;
    return result;
}

}  // namespace

thread_local uint64_t enclosure_runs = 0;
thread_local uint64_t enclosure_steps = 0;

Enclosure enclose_relation(const RelationCode& code, const Variable* variables,
                           uint8_t horizontal_variable, uint8_t vertical_variable, const AxisBox& box) {
    return walk<false>(code, variables, horizontal_variable, vertical_variable, box, nullptr);
}

Continuity enclose_continuity(const RelationCode& code, const Variable* variables,
                              uint8_t horizontal_variable, uint8_t vertical_variable, const AxisBox& box) {
    Continuity c;
    c.may_jump = true;
    c.range = walk<true>(code, variables, horizontal_variable, vertical_variable, box, &c.may_jump);
    return c;
}

int16_t proven_state(const Enclosure& result) {
    // Tested first because the bounds mean nothing without a defined value: never_defined() holds
    // [0, 0], which would otherwise pass for false.
    if (!result.defined) return BLOCK_UNDEFINED;
    if (result.undefined) return BLOCK_UNPROVEN;
    if (result.lo > 0.0) return BLOCK_TRUE;
    if (result.hi <= 0.0) return BLOCK_FALSE;
    // The range straddles the threshold: [0, 2] holds 0, which is false, and 2, which is true.
    return BLOCK_UNPROVEN;
}
