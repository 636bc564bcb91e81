// The relation code run over enclosures: the cells one by one, as the
// evaluator's reference interpreter runs them over values, with every
// operator replaced by its enclosure and the stack words moving enclosures.

#include "exact/exact_relation.h"

#include "exact/operator_enclosures.h"
#include "expr/expr.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct EnclosureStack {
    Enclosure entries[EVAL_STACK_SIZE] = {};
    int depth = 0;
};

// The count of rcl, sto and roll: a defined point, truncated, below the depth
// that includes it. Else false (parsed code always has one).
bool stack_count(const EnclosureStack& s, int& n) {
    if (s.depth < 1) return false;
    const Enclosure& top = s.entries[s.depth - 1];
    if (!top.defined || top.undefined || top.lo != top.hi) return false;
    const double t = std::trunc(top.lo);
    if (!(std::fabs(t) <= double(s.depth - 1))) return false;
    n = int(t);
    return true;
}

// Mirrors the evaluator's stack words; false when the count is not a known
// point, so the result cannot be told.
bool apply_stack(EnclosureStack& s, uint8_t code) {
    Enclosure* e = s.entries;
    int& depth = s.depth;
    int n = 0;
    switch (code) {
    case OPC_DROP: if (depth >= 2) --depth; return true;
    case OPC_DUP: if (depth >= 1 && depth < EVAL_STACK_SIZE) { e[depth] = e[depth - 1]; ++depth; } return true;
    case OPC_SWAP: if (depth >= 2) std::swap(e[depth - 1], e[depth - 2]); return true;
    case OPC_RCL:
        if (!stack_count(s, n)) return false;
        if (n >= 1) e[depth - 1] = e[depth - 1 - n];
        return true;
    case OPC_STO:
        if (!stack_count(s, n)) return false;
        --depth;
        if (n >= 1) e[depth - n] = e[depth - 1];
        return true;
    case OPC_ROLL:
        if (!stack_count(s, n)) return false;
        --depth;
        if (n >= 1) std::rotate(e + depth - n, e + depth - n + 1, e + depth);
        else if (n <= -1) std::rotate(e + depth + n, e + depth - 1, e + depth);
        return true;
    default: return false;
    }
}

}  // namespace

thread_local uint64_t enclosure_runs = 0;

namespace {

// The walk, and with TRACK_JUMPS beside it whether each entry may jump on the
// box (into *result_may_jump); only the curves of equations read that, and
// the exact mode's proofs do not pay for it. Stack words do not move the
// flags: there the result is given up as anything.
template <bool TRACK_JUMPS>
Enclosure walk(const RelationCode& code, const Variable* variables, uint8_t horizontal_variable,
               uint8_t vertical_variable, const AxisBox& box, bool* result_may_jump) {
    ++enclosure_runs;
    if (std::isnan(box.x_lo) || std::isnan(box.x_hi) || std::isnan(box.y_lo) || std::isnan(box.y_hi))
        return anything();
    Enclosure inputs[MAX_VARIABLES];
    for (int i = 0; i < MAX_VARIABLES; ++i) inputs[i] = point(variables[i].value);
    if (horizontal_variable < MAX_VARIABLES) inputs[horizontal_variable] = values(box.x_lo, box.x_hi);
    if (vertical_variable < MAX_VARIABLES) inputs[vertical_variable] = values(box.y_lo, box.y_hi);

    EnclosureStack s;
    Enclosure* e = s.entries;
    int& depth = s.depth;
    [[maybe_unused]] bool jumps[TRACK_JUMPS ? EVAL_STACK_SIZE : 1];
    for (const CodeCell* cell = code.cells; cell < code.cells + RELATION_CODE_CELLS; ++cell) {
        if (cell->opcode == OP_END) break;
        switch (cell->opcode) {
        case OP_CONST:
        case OP_VAR:
            if (depth >= EVAL_STACK_SIZE) return anything();
            if constexpr (TRACK_JUMPS) jumps[depth] = false;
            if (cell->opcode == OP_CONST) {
                e[depth++] = point(cell->constant);
            } else {
                if (cell->variable_index >= MAX_VARIABLES) return anything();
                e[depth++] = inputs[cell->variable_index];
            }
            break;
        case OP_UNARY:
            if (depth < 1) return anything();
            if constexpr (TRACK_JUMPS) {
                const Enclosure a = e[depth - 1];
                e[depth - 1] = enclose_unary(cell->operator_code, a);
                jumps[depth - 1] = may_jump(cell->operator_code, a, jumps[depth - 1], a, false, e[depth - 1]);
            } else {
                e[depth - 1] = enclose_unary(cell->operator_code, e[depth - 1]);
            }
            break;
        case OP_BINARY:
            if (depth < 2) return anything();
            --depth;
            if constexpr (TRACK_JUMPS) {
                const Enclosure r = enclose_binary(cell->operator_code, e[depth - 1], e[depth]);
                jumps[depth - 1] =
                    may_jump(cell->operator_code, e[depth - 1], jumps[depth - 1], e[depth], jumps[depth], r);
                e[depth - 1] = r;
            } else {
                e[depth - 1] = enclose_binary(cell->operator_code, e[depth - 1], e[depth]);
            }
            break;
        case OP_TERNARY:
            if (depth < 3) return anything();
            depth -= 2;
            if constexpr (TRACK_JUMPS) {
                const Enclosure r = enclose_if(e[depth - 1], e[depth], e[depth + 1]);
                jumps[depth - 1] = if_may_jump(e[depth - 1], jumps[depth], jumps[depth + 1], r);
                e[depth - 1] = r;
            } else {
                e[depth - 1] = enclose_if(e[depth - 1], e[depth], e[depth + 1]);
            }
            break;
        case OP_STACK:
            if (TRACK_JUMPS || !apply_stack(s, cell->operator_code)) return anything();
            break;
        default:
            return anything();
        }
    }
    if constexpr (TRACK_JUMPS) *result_may_jump = depth < 1 || jumps[0];
    return depth >= 1 ? e[0] : anything();
}

}  // namespace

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
    if (!result.defined) return BLOCK_UNDEFINED;
    if (result.undefined) return BLOCK_UNPROVEN;
    if (result.lo > 0.0) return BLOCK_TRUE;
    if (result.hi <= 0.0) return BLOCK_FALSE;
    return BLOCK_UNPROVEN;
}
