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
#include <iterator>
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

static_assert(MAX_VARIABLES <= 16, "variables_read has a bit per variable");

bool prepare_relation(RelationCode& code) {
    PreparedRelation& prepared = code.prepared;
    prepared.ready = false;
    prepared.variables_read = 0;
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
        case OP_VAR:
            push_step(w, PreparedStep{F_VAR, cell.variable_index, 0, 0, 0.0});
            prepared.variables_read = uint16_t(prepared.variables_read | 1u << cell.variable_index);
            break;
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

// Where the compiler takes the address of a label, every step ends in its
// own jump to the next step's label (one indirect branch per step, which the
// processor predicts per step kind, and no bounds check). Elsewhere the same
// bodies are the cases of one switch.
#if defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define VELMORA_THREADED_STEPS 1
#else
#define VELMORA_THREADED_STEPS 0
#endif

#define VELMORA_RETURN(value) \
    result = (value);         \
    goto finish
#if VELMORA_THREADED_STEPS
// Label addresses are a compiler extension, taken on purpose here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#define VELMORA_STEP(op) label_##op:
#define VELMORA_NEXT goto* step_labels[(++s)->op]
#else
#define VELMORA_STEP(op) case op:
#define VELMORA_NEXT ++s; break
#endif

PointValue evaluate_point(const RelationCode& code, const Variable* variables) {
    if (!code.prepared.ready) return interpret_point(code, variables);
    const PreparedRelation& prepared = code.prepared;
#include "expr/prepared_relation.inc"
finish:
    return PointValue{result, std::isnan(result)};
}

double evaluate_relation(const RelationCode& code, const Variable* variables) {
    const PointValue result = evaluate_point(code, variables);
    evaluation_error = result.undefined ? EVALUATION_UNDEFINED : 0;
    return result.value;
}

#undef VELMORA_STEP
#undef VELMORA_NEXT
#undef VELMORA_RETURN
#if VELMORA_THREADED_STEPS
#pragma GCC diagnostic pop
#endif

