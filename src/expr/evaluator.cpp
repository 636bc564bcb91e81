// evaluate_relation's reference form: the cells run one by one over a stack
// of StackValues, each with its own undefined flag, exactly as the operation
// tables give it. The prepared form (prepared_relation.cpp) must match it.

#include "expr/expr.h"
#include "expr/operations.h"
#include "expr/stack_words.h"

#include <cmath>
#include <utility>

thread_local int16_t evaluation_error = 0;

double factorial(double x) {
    if (std::isnan(x)) return x;
    if (x < 0.0) return 0.0;
    double p = 1.0;
    // Once the product overflows the factorial has failed: stop there, since
    // a huge x would otherwise count down for ever. The failure is NaN, not
    // infinity, so that a quotient of factorials (perm, comb) cannot turn it
    // into a defined 0.
    for (double n = std::trunc(x); n >= 2.0; n -= 1.0) {
        p *= n;
        if (std::isinf(p)) return UNDEFINED;
    }
    return p;
}

namespace {

struct ValueStack {
    StackValue entries[EVAL_STACK_SIZE] = {};
    int depth = 0;
};

// A defined value, or undefined when the operation failed.
StackValue from_result(double r) {
    return std::isnan(r) ? StackValue{0.0, 1} : StackValue{r, 0};
}

void apply_unary(StackValue& a, uint8_t code) {
    if (code == OPC_ISREAL) {
        a = StackValue{a.undefined ? 0.0 : 1.0, 0};
    } else if (code == OPC_NOT) {
        a = StackValue{!a.undefined && a.value > 0.0 ? 0.0 : 1.0, 0};
    } else if (!a.undefined) {
        a = from_result(unary_result(code, a.value));
    }
}

void apply_binary(StackValue& a, const StackValue& b, uint8_t code) {
    switch (code) {
    case OPC_NE:
        if (a.undefined && b.undefined) return;
        a = StackValue{a.undefined || b.undefined || a.value != b.value ? 1.0 : 0.0, 0};
        return;
    case OPC_AND:
    case OPC_OR:
    case OPC_XOR: {
        // An undefined operand counts as 0: false.
        const double p = a.undefined ? 0.0 : a.value;
        const double q = b.undefined ? 0.0 : b.value;
        a = StackValue{binary_result(code, p, q), 0};
        return;
    }
    default:
        if (a.undefined || b.undefined) {
            a.undefined = 1;
            return;
        }
        a = from_result(binary_result(code, a.value, b.value));
        return;
    }
}

// Stack words on hand-made code with an unusable count leave only the count
// removed; parsed code always has a valid one.
void apply_stack(ValueStack& s, uint8_t code) {
    StackValue* e = s.entries;
    int& depth = s.depth;
    int n = 0;
    switch (code) {
    case OPC_DROP: if (depth >= 2) --depth; return;
    case OPC_DUP: if (depth >= 1 && depth < EVAL_STACK_SIZE) { e[depth] = e[depth - 1]; ++depth; } return;
    case OPC_SWAP: if (depth >= 2) std::swap(e[depth - 1], e[depth - 2]); return;
    case OPC_RCL:
        if (stack_count(e, depth, n) && n >= 1) {
            --depth;
            recall_entry(e, depth, n);
        }
        return;
    case OPC_STO:
        if (!stack_count(e, depth, n)) { if (depth >= 2) --depth; return; }
        --depth;
        if (n >= 1) store_entry(e, depth, n);
        return;
    case OPC_ROLL:
        if (!stack_count(e, depth, n)) { if (depth >= 2) --depth; return; }
        --depth;
        roll_entries(e, depth, n);
        return;
    default: return;
    }
}

}  // namespace

double interpret_relation(const RelationCode& code, const Variable* variables) {
    const PointValue result = interpret_point(code, variables);
    evaluation_error = result.undefined ? EVALUATION_UNDEFINED : 0;
    return result.value;
}

PointValue interpret_point(const RelationCode& code, const Variable* variables) {
    ValueStack s;
    StackValue* e = s.entries;
    int& depth = s.depth;
    bool broken = false;  // hand-made code that would leave the stack
    for (const CodeCell* cell = code.cells; cell < code.cells + RELATION_CODE_CELLS && !broken; ++cell) {
        if (cell->opcode == OP_END) break;
        switch (cell->opcode) {
        case OP_CONST:
        case OP_VAR: {
            if (depth >= EVAL_STACK_SIZE) { broken = true; break; }
            const double v = cell->opcode == OP_CONST ? cell->constant : variables[cell->variable_index].value;
            e[depth++] = StackValue{v, uint8_t(std::isnan(v) ? 1 : 0)};
            break;
        }
        case OP_UNARY:
            if (depth < 1) { broken = true; break; }
            apply_unary(e[depth - 1], cell->operator_code);
            break;
        case OP_BINARY:
            if (depth < 2) { broken = true; break; }
            --depth;
            apply_binary(e[depth - 1], e[depth], cell->operator_code);
            break;
        case OP_TERNARY: {
            if (depth < 3) { broken = true; break; }
            depth -= 2;
            StackValue& c = e[depth - 1];
            c = !c.undefined && c.value > 0.0 ? e[depth] : e[depth + 1];
            break;
        }
        case OP_STACK:
            apply_stack(s, cell->operator_code);
            break;
        default:
            broken = true;
            break;
        }
    }
    if (broken || depth < 1 || e[0].undefined) return PointValue{depth >= 1 ? e[0].value : 0.0, true};
    return PointValue{e[0].value, false};
}
