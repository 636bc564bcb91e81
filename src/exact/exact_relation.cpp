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

Enclosure enclose_relation(const RelationCode& code, const Variable* variables,
                           uint8_t horizontal_variable, uint8_t vertical_variable, const AxisBox& box) {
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
    for (const CodeCell* cell = code.cells; cell < code.cells + RELATION_CODE_CELLS; ++cell) {
        if (cell->opcode == OP_END) break;
        switch (cell->opcode) {
        case OP_CONST:
        case OP_VAR:
            if (depth >= EVAL_STACK_SIZE) return anything();
            if (cell->opcode == OP_CONST) {
                e[depth++] = point(cell->constant);
            } else {
                if (cell->variable_index >= MAX_VARIABLES) return anything();
                e[depth++] = inputs[cell->variable_index];
            }
            break;
        case OP_UNARY: {
            if (depth < 1) return anything();
            const Enclosure a = e[depth - 1];
            e[depth - 1] = enclose_unary(cell->operator_code, a);
            e[depth - 1].may_jump = may_jump(cell->operator_code, a, a, e[depth - 1]);
            break;
        }
        case OP_BINARY: {
            if (depth < 2) return anything();
            --depth;
            const Enclosure a = e[depth - 1];
            const Enclosure b = e[depth];
            Enclosure r = enclose_binary(cell->operator_code, a, b);
            r.may_jump = may_jump(cell->operator_code, a, b, r);
            e[depth - 1] = r;
            break;
        }
        case OP_TERNARY: {
            if (depth < 3) return anything();
            depth -= 2;
            Enclosure r = enclose_if(e[depth - 1], e[depth], e[depth + 1]);
            r.may_jump = if_may_jump(e[depth - 1], e[depth], e[depth + 1], r);
            e[depth - 1] = r;
            break;
        }
        case OP_STACK:
            if (!apply_stack(s, cell->operator_code)) return anything();
            break;
        default:
            return anything();
        }
    }
    return depth >= 1 ? e[0] : anything();
}

int16_t proven_state(const Enclosure& result) {
    if (!result.defined) return BLOCK_UNDEFINED;
    if (result.undefined) return BLOCK_UNPROVEN;
    if (result.lo > 0.0) return BLOCK_TRUE;
    if (result.hi <= 0.0) return BLOCK_FALSE;
    return BLOCK_UNPROVEN;
}
