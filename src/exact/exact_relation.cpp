// The relation code run over enclosures: the evaluator's prepared steps one
// by one (constants folded once, when the code was prepared), as the
// evaluator runs them over values, with every operator replaced by its
// enclosure and the stack words moving enclosures.

#include "exact/exact_relation.h"

#include "display/display.h"
#include "exact/operator_enclosures.h"
#include "expr/expr.h"
#include "expr/prepared_relation.h"
#include "expr/stack_words.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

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
// it cannot follow.
Enclosure enclose_steps(const PreparedRelation& prepared, const WalkInputs& in, uint64_t& walked) {
    EnclosureStack s;
    Enclosure* e = s.entries;
    for (const PreparedStep& step : prepared.steps) {
        ++walked;
        if (step.op >= F_COUNT) return anything();
        const StepShape shape = STEP_SHAPES[step.op];
        if (step.variable_index >= MAX_VARIABLES || step.right_variable >= MAX_VARIABLES) return anything();
        switch (shape.kind) {
        case STEP_END:
            return s.depth >= 1 ? e[s.depth - 1] : anything();
        case STEP_CONST:
            if (!push(s, point(step.constant))) return anything();
            break;
        case STEP_VAR:
            if (!push(s, in.variables[step.variable_index])) return anything();
            break;
        case STEP_UNARY:
            if (shape.form == UNARY_VARIABLE) {
                if (!push(s, enclose_unary(shape.operator_code, in.variables[step.variable_index])))
                    return anything();
            } else {
                if (s.depth < 1) return anything();
                e[s.depth - 1] = enclose_unary(shape.operator_code, e[s.depth - 1]);
            }
            break;
        case STEP_BINARY: {
            const BinaryOperands& o = BINARY_FORM_OPERANDS[shape.form];
            if (s.depth < needed_depth(o)) return anything();
            const Enclosure r = enclose_binary(shape.operator_code, operand(s, in, step, o.left),
                                               operand(s, in, step, o.right));
            if (o.result == RESULT_RETURNED) return r;
            if (o.left == FROM_UNDER) --s.depth;
            if (o.result == RESULT_PUSHED) {
                if (!push(s, r)) return anything();
            } else {
                e[s.depth - 1] = r;
            }
            break;
        }
        case STEP_COMPARED_END:
            if (s.depth < 2) return anything();
            return enclose_binary(shape.comparison_code,
                                  enclose_binary(shape.operator_code, e[s.depth - 2], e[s.depth - 1]),
                                  point(step.constant));
        case STEP_IF:
            if (s.depth < 3) return anything();
            s.depth -= 2;
            e[s.depth - 1] = enclose_if(e[s.depth - 1], e[s.depth], e[s.depth + 1]);
            break;
        case STEP_STACK:
            if (!apply_stack(s, shape.operator_code, step.count)) return anything();
            break;
        default:
            return anything();
        }
    }
    return anything();
}

// Non-decreasing or non-increasing all along, no NaN in it.
bool monotone(const std::vector<double>& table) {
    bool rising = true;
    bool falling = true;
    for (size_t i = 0; i < table.size(); ++i) {
        if (std::isnan(table[i])) return false;
        if (i == 0) continue;
        rising = rising && table[i - 1] <= table[i];
        falling = falling && table[i - 1] >= table[i];
    }
    return rising || falling;
}

}  // namespace

thread_local uint64_t enclosure_runs = 0;
thread_local uint64_t enclosure_steps = 0;

Enclosure enclose_relation(const RelationCode& code, const Variable* variables,
                           uint8_t horizontal_variable, uint8_t vertical_variable, const AxisBox& box) {
    ++enclosure_runs;
    // Code that would not prepare is no parser's: it is never proven.
    if (!code.prepared.ready) return anything();
    if (std::isnan(box.x_lo) || std::isnan(box.x_hi) || std::isnan(box.y_lo) || std::isnan(box.y_hi))
        return anything();
    WalkInputs in;
    // Only the variables that some step reads.
    for (int i = 0; i < MAX_VARIABLES; ++i)
        if ((code.prepared.variables_read >> i) & 1u) in.variables[i] = point(variables[i].value);
    if (horizontal_variable < MAX_VARIABLES) in.variables[horizontal_variable] = values(box.x_lo, box.x_hi);
    if (vertical_variable < MAX_VARIABLES) in.variables[vertical_variable] = values(box.y_lo, box.y_hi);
    uint64_t walked = 0;
    const Enclosure result = enclose_steps(code.prepared, in, walked);
    enclosure_steps += walked;
    return result;
}

int16_t proven_state(const Enclosure& result) {
    if (!result.defined) return BLOCK_UNDEFINED;
    if (result.undefined) return BLOCK_UNPROVEN;
    if (result.lo > 0.0) return BLOCK_TRUE;
    if (result.hi <= 0.0) return BLOCK_FALSE;
    return BLOCK_UNPROVEN;
}

PixelCoordinates pixel_coordinates(int16_t width_px, int16_t height_px) {
    return pixel_coordinates_of(0, 0, static_cast<int16_t>(width_px - 1), static_cast<int16_t>(height_px - 1));
}

PixelCoordinates pixel_coordinates_of(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    PixelCoordinates at;
    at.left_px = left;
    at.top_px = top;
    for (int px = left; px <= right; ++px) at.x_of_column.push_back(get_window_coord(int16_t(px), 0).x);
    for (int py = top; py <= bottom; ++py) at.y_of_row.push_back(get_window_coord(0, int16_t(py)).y);
    at.columns_monotone = monotone(at.x_of_column);
    at.rows_monotone = monotone(at.y_of_row);
    return at;
}

// The mapping is linear, but its rounding is not promised to be monotone:
// a table that is not is looked at whole for each block.
AxisBox pixel_block_box(const PixelCoordinates& at, int16_t left, int16_t top, int16_t right,
                        int16_t bottom) {
    const double* xs = at.x_of_column.data() - at.left_px;
    const double* ys = at.y_of_row.data() - at.top_px;
    AxisBox box{std::min(xs[left], xs[right]), std::max(xs[left], xs[right]), std::min(ys[top], ys[bottom]),
                std::max(ys[top], ys[bottom])};
    bool unordered = false;  // a NaN coordinate: nothing can be proven
    if (!at.columns_monotone) {
        for (int px = left; px <= right; ++px) {
            unordered = unordered || std::isnan(xs[px]);
            box.x_lo = std::min(box.x_lo, xs[px]);
            box.x_hi = std::max(box.x_hi, xs[px]);
        }
    }
    if (!at.rows_monotone) {
        for (int py = top; py <= bottom; ++py) {
            unordered = unordered || std::isnan(ys[py]);
            box.y_lo = std::min(box.y_lo, ys[py]);
            box.y_hi = std::max(box.y_hi, ys[py]);
        }
    }
    if (unordered) box.x_lo = std::numeric_limits<double>::quiet_NaN();
    return box;
}

int16_t exact_block_state(const RelationCode& code, const Variable* variables,
                          uint8_t horizontal_variable, uint8_t vertical_variable,
                          const PixelCoordinates& at, int16_t left, int16_t top, int16_t right,
                          int16_t bottom) {
    const AxisBox box = pixel_block_box(at, left, top, right, bottom);
    return proven_state(enclose_relation(code, variables, horizontal_variable, vertical_variable, box));
}
