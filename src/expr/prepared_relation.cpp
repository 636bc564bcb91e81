// Building and running the prepared form. Every value it computes goes
// through the same operations.h functions as the cell interpreter, so folding
// and fusing change the number of dispatches, never a result.

#include "expr/prepared_relation.h"

#include "expr/code_checks.h"
#include "expr/expr.h"
#include "expr/operations.h"
#include "expr/operator_table.h"
#include "expr/stack_words.h"

#include <cmath>
#include <utility>

namespace {

// The steps written so far and, for each value on the simulated stack, the
// first step of the run that computes it. Stack words that rearrange values
// end that bookkeeping (`tracked`): the runs no longer line up with values.
struct StepWriter {
    PreparedStep* steps = nullptr;
    int count = 0;
    int starts[EVAL_STACK_SIZE] = {};
    int depth = 0;
    bool tracked = true;
};

PreparedStep* last_step(StepWriter& w, int back = 0) {
    return w.count > back ? &w.steps[w.count - 1 - back] : nullptr;
}

bool is_step(const PreparedStep* s, uint16_t op) { return s != nullptr && s->op == op; }
bool is_push(const PreparedStep* s) { return is_step(s, F_CONST) || is_step(s, F_VAR); }

void add_step(StepWriter& w, PreparedStep step) { w.steps[w.count++] = step; }

void push_step(StepWriter& w, PreparedStep step) {
    w.starts[w.depth++] = w.count;
    add_step(w, step);
}

// Removes the last step, a push of the top value.
void drop_push(StepWriter& w) {
    --w.count;
    --w.depth;
}

void prepare_unary(StepWriter& w, uint8_t code) {
    const uint16_t op = FAST_OP_OF_CODE[code];
    PreparedStep* top = last_step(w);
    if (is_step(top, F_CONST)) {
        top->constant = unary_result(code, top->constant);
    } else if (is_step(top, F_VAR)) {
        top->op = uint16_t(op + UNARY_VARIABLE);
    } else {
        add_step(w, PreparedStep{op, 0, 0, 0, 0.0});
    }
}

// When the left operand is one push and the right one is computed by the
// steps after it, the push moves into the operator's step. The right run
// only ever touches its own values, so it may run one place lower.
bool fuse_left_push(StepWriter& w, uint16_t op) {
    if (!w.tracked || w.depth < 2) return false;
    const int left = w.starts[w.depth - 2];
    PreparedStep push = w.steps[left];
    if (!is_push(&push) || w.starts[w.depth - 1] != left + 1) return false;
    for (int i = left; i + 1 < w.count; ++i) w.steps[i] = w.steps[i + 1];
    const bool constant = push.op == F_CONST;
    w.steps[w.count - 1] = PreparedStep{uint16_t(op + (constant ? FORM_LEFT_CONSTANT : FORM_LEFT_VARIABLE)),
                                        push.variable_index, 0, 0, push.constant};
    return true;
}

void prepare_binary(StepWriter& w, uint8_t code) {
    const uint16_t op = FAST_OP_OF_CODE[code];
    PreparedStep* right = last_step(w);
    PreparedStep* left = last_step(w, 1);
    const auto form = [op](BinaryForm f) { return uint16_t(op + f); };
    // a^2 is the square (operations.h), so it takes the square's steps.
    if (code == OPC_POW && is_step(right, F_CONST) && right->constant == 2.0) {
        drop_push(w);
        prepare_unary(w, OPC_SQ);
        return;
    }
    if (is_step(right, F_CONST) && is_step(left, F_CONST)) {
        left->constant = binary_result(code, left->constant, right->constant);
        --w.count;
    } else if (is_step(right, F_CONST) && is_step(left, F_VAR)) {
        *left = PreparedStep{form(FORM_VARIABLE_CONSTANT), left->variable_index, 0, 0, right->constant};
        --w.count;
    } else if (is_step(right, F_VAR) && is_step(left, F_VAR)) {
        *left = PreparedStep{form(FORM_VARIABLES), left->variable_index, right->variable_index, 0, 0.0};
        --w.count;
    } else if (is_step(right, F_VAR) && is_step(left, F_CONST)) {
        *left = PreparedStep{form(FORM_CONSTANT_VARIABLE), right->variable_index, 0, 0, left->constant};
        --w.count;
    } else if (is_step(right, F_CONST)) {
        right->op = form(FORM_CONSTANT);
    } else if (is_step(right, F_VAR)) {
        right->op = form(FORM_VARIABLE);
    } else if (!fuse_left_push(w, op)) {
        add_step(w, PreparedStep{op, 0, 0, 0, 0.0});
    }
    --w.depth;
}

// rcl, sto and roll take their count from the constant step just before,
// which the parsers guarantee; the count moves into the word's own step.
bool prepare_stack(StepWriter& w, uint8_t code) {
    const uint16_t op = FAST_OP_OF_CODE[code];
    PreparedStep* top = last_step(w);
    PreparedStep* under = last_step(w, 1);
    // A copy of a pushed value is the same push again; two pushes swap by
    // trading places. Either way the next operator may fuse with them.
    if (op == F_DUP && is_push(top)) {
        push_step(w, *top);
        return true;
    }
    if (op == F_SWAP && is_push(top) && is_push(under)) {
        std::swap(*top, *under);
        return true;
    }
    w.tracked = false;
    // dup adds a value; drop, and sto and roll with their counts, remove one.
    w.depth += op == F_DUP ? 1 : (op == F_SWAP || op == F_RCL ? 0 : -1);
    if (op == F_DROP || op == F_DUP || op == F_SWAP) {
        add_step(w, PreparedStep{op, 0, 0, 0, 0.0});
        return true;
    }
    PreparedStep* count = last_step(w);
    if (!is_step(count, F_CONST)) return false;
    *count = PreparedStep{op, 0, 0, int16_t(std::trunc(count->constant)), 0.0};
    return true;
}

// The last step returns its own result when it has a returning form, which
// saves the end's dispatch; a comparison with a constant may also take in
// the arithmetic step before it. The end step stays as the terminator.
void prepare_end(StepWriter& w) {
    PreparedStep* last = last_step(w);
    if (last != nullptr && ENDING_FORM_OF_STEP[last->op] != F_END) {
        last->op = ENDING_FORM_OF_STEP[last->op];
        PreparedStep* before = last_step(w, 1);
        for (const ComparedEnding& e : COMPARED_ENDINGS) {
            if (before == nullptr || before->op != e.arithmetic || last->op != e.comparison) continue;
            *before = PreparedStep{e.fused, 0, 0, 0, last->constant};
            --w.count;
            break;
        }
    }
    add_step(w, PreparedStep{});
}

}  // namespace

bool prepare_relation(RelationCode& code) {
    PreparedRelation& prepared = code.prepared;
    prepared.ready = false;
    const int depth = greatest_stack_depth(code);
    if (depth < 0 || depth > EVAL_STACK_SIZE) return false;
    StepWriter w;
    w.steps = prepared.steps;
    for (const CodeCell& cell : code.cells) {
        // Operator codes of the wrong kind are left to the interpreter.
        if (cell.opcode >= OP_UNARY) {
            const OperatorInfo* op = find_operator(cell.operator_code);
            if (op == nullptr || op->opcode != cell.opcode) return false;
        }
        switch (cell.opcode) {
        case OP_END:
            prepare_end(w);
            prepared.ready = true;
            return true;
        case OP_CONST: push_step(w, PreparedStep{F_CONST, 0, 0, 0, cell.constant}); break;
        case OP_VAR: push_step(w, PreparedStep{F_VAR, cell.variable_index, 0, 0, 0.0}); break;
        case OP_UNARY: prepare_unary(w, cell.operator_code); break;
        case OP_BINARY: prepare_binary(w, cell.operator_code); break;
        case OP_TERNARY:
            add_step(w, PreparedStep{F_IF, 0, 0, 0, 0.0});
            w.depth -= 2;
            break;
        case OP_STACK:
            if (!prepare_stack(w, cell.operator_code)) return false;
            break;
        default: return false;
        }
    }
    return false;
}

namespace {

// Inlined into both entries, so evaluate_relation costs no second call.
VELMORA_HOT double run_steps(const PreparedRelation& prepared, const Variable* variables) {
    // The top of the stack lives in `top`; stack[0] takes the empty stack's
    // placeholder on the first push, so entry i of the code's stack is stack[i + 1].
    double stack[EVAL_STACK_SIZE + 1];
    int sp = 0;
    double top = 0.0;
    for (const PreparedStep* s = prepared.steps;; ++s) {
        switch (s->op) {
        case F_END: return top;
        case F_CONST: stack[sp++] = top; top = s->constant; break;
        case F_VAR: stack[sp++] = top; top = variables[s->variable_index].value; break;
#define VELMORA_UNARY_CASE(name, code, a1, a2, r1, r2)                                         \
        case F_##name: top = unary_result(name, top); break;                                   \
        case F_##name##_V: stack[sp++] = top; top = unary_result(name, variables[s->variable_index].value); break;
        VELMORA_UNARY_OPERATORS(VELMORA_UNARY_CASE)
#undef VELMORA_UNARY_CASE
#define VELMORA_BINARY_CASE(name, code, a1, a2, r1, r2)                                        \
        case F_##name: --sp; top = binary_result(name, stack[sp], top); break;                 \
        case F_##name##_K: top = binary_result(name, top, s->constant); break;                 \
        case F_##name##_V: top = binary_result(name, top, variables[s->variable_index].value); break;   \
        case F_##name##_VK:                                                                    \
            stack[sp++] = top;                                                                 \
            top = binary_result(name, variables[s->variable_index].value, s->constant);        \
            break;                                                                             \
        case F_##name##_VV:                                                                    \
            stack[sp++] = top;                                                                 \
            top = binary_result(name, variables[s->variable_index].value,                      \
                                variables[s->right_variable].value);                           \
            break;                                                                             \
        case F_##name##_KV:                                                                    \
            stack[sp++] = top;                                                                 \
            top = binary_result(name, s->constant, variables[s->variable_index].value);        \
            break;                                                                             \
        case F_##name##_LK: top = binary_result(name, s->constant, top); break;                \
        case F_##name##_LV: top = binary_result(name, variables[s->variable_index].value, top); break;  \
        case F_##name##_KEND: return binary_result(name, top, s->constant);                   \
        case F_##name##_END: return binary_result(name, stack[sp - 1], top);
        VELMORA_BINARY_OPERATORS(VELMORA_BINARY_CASE)
#undef VELMORA_BINARY_CASE
#define VELMORA_COMPARED_CASE(arithmetic, comparison)                                          \
        case F_##arithmetic##_##comparison##_KEND:                                             \
            return binary_result(comparison, binary_result(arithmetic, stack[sp - 1], top), s->constant);
        VELMORA_COMPARED_ARITHMETIC(VELMORA_COMPARED_CASE)
#undef VELMORA_COMPARED_CASE
        case F_IF: sp -= 2; top = if_result(stack[sp], stack[sp + 1], top); break;
        case F_DROP: top = stack[--sp]; break;
        case F_DUP: stack[sp++] = top; break;
        case F_SWAP: std::swap(top, stack[sp - 1]); break;
        case F_RCL: stack[sp++] = top; top = stack[sp - s->count]; break;
        case F_STO: if (s->count > 1) stack[sp - s->count + 1] = top; break;
        case F_ROLL:
            stack[sp++] = top;
            roll_entries(stack + 1, sp - 1, s->count);
            top = stack[--sp];
            break;
        default: return UNDEFINED;
        }
    }
}

}  // namespace

double run_prepared(const PreparedRelation& prepared, const Variable* variables) {
    return run_steps(prepared, variables);
}

double evaluate_relation(const RelationCode& code, const Variable* variables) {
    if (!code.prepared.ready) return interpret_relation(code, variables);
    const double result = run_steps(code.prepared, variables);
    evaluation_error = std::isnan(result) ? EVALUATION_UNDEFINED : 0;
    return result;
}
