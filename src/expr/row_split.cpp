// split_for_rows: which parts of a prepared code read which axis variable,
// found by following the stack through the steps. Without stack words every
// entry on the stack is the value of one run of consecutive steps, so a part
// is a run of steps that leaves one entry, and a single push can stand in
// for it.
#include "expr/row_split.h"

#include "expr/expr.h"
#include "expr/prepared_relation.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// What a step does to the stack, as far as the split needs to know.
enum class Shape : uint8_t {
    OTHER,            // stack words and anything unknown: no split
    PUSH,             // pushes a value of the variable operand, or a constant
    ON_TOP,           // replaces the top with a value of it (and a constant)
    TOP_WITH_VAR,     // replaces the top with a value of it and the variable operand
    PUSH_TWO_VARS,    // pushes a value of both variable operands
    TWO_FROM_STACK,   // replaces the two top entries with one
    THREE_FROM_STACK, // the conditional
    RETURN_TOP,       // returns a value of the top
    RETURN_TWO,       // returns a value of the two top entries
};

// How many entries of the stack each shape takes, in Shape's order.
constexpr size_t ENTRIES_TAKEN[] = {0, 0, 1, 1, 0, 2, 3, 1, 2};
static_assert(std::size(ENTRIES_TAKEN) == size_t(Shape::RETURN_TWO) + 1);

constexpr std::array<Shape, F_COUNT> SHAPE_OF_STEP = [] {
    std::array<Shape, F_COUNT> table{};
    table[F_END] = Shape::RETURN_TOP;
    table[F_CONST] = Shape::PUSH;
    table[F_VAR] = Shape::PUSH;
#define VELMORA_UNARY_SHAPE(name, code, a1, a2, r1, r2) \
    table[F_##name] = Shape::ON_TOP;                   \
    table[F_##name##_V] = Shape::PUSH;
    VELMORA_UNARY_OPERATORS(VELMORA_UNARY_SHAPE)
#undef VELMORA_UNARY_SHAPE
#define VELMORA_BINARY_SHAPE(name, code, a1, a2, r1, r2) \
    table[F_##name] = Shape::TWO_FROM_STACK;            \
    table[F_##name##_K] = Shape::ON_TOP;                \
    table[F_##name##_V] = Shape::TOP_WITH_VAR;          \
    table[F_##name##_VK] = Shape::PUSH;                 \
    table[F_##name##_VV] = Shape::PUSH_TWO_VARS;        \
    table[F_##name##_KV] = Shape::PUSH;                 \
    table[F_##name##_LK] = Shape::ON_TOP;               \
    table[F_##name##_LV] = Shape::TOP_WITH_VAR;         \
    table[F_##name##_KEND] = Shape::RETURN_TOP;         \
    table[F_##name##_END] = Shape::RETURN_TWO;
    VELMORA_BINARY_OPERATORS(VELMORA_BINARY_SHAPE)
#undef VELMORA_BINARY_SHAPE
#define VELMORA_COMPARED_SHAPE(arithmetic, comparison) table[F_##arithmetic##_##comparison##_KEND] = Shape::RETURN_TWO;
    VELMORA_COMPARED_ARITHMETIC(VELMORA_COMPARED_SHAPE)
#undef VELMORA_COMPARED_SHAPE
    table[F_IF] = Shape::THREE_FROM_STACK;
    return table;
}();

// Which axis variables a value reads.
constexpr uint8_t READS_HORIZONTAL = 1;
constexpr uint8_t READS_VERTICAL = 2;
constexpr uint8_t READS_BOTH = READS_HORIZONTAL | READS_VERTICAL;

// A stack entry: what it reads and the first step of the run that left it.
struct Entry {
    uint8_t reads = 0;
    size_t first = 0;
};

// A run of steps first .. last that leaves one entry reading `reads`.
struct Part {
    size_t first = 0;
    size_t last = 0;
    uint8_t reads = 0;
};

// The parts that feed a step reading both axis variables (or the whole code,
// when its value does not read both) and the index of the step that returns.
struct Analysis {
    std::vector<Part> parts;
    size_t last = 0;
};

// Follows the code's steps through into `out`; false for a code that is not
// split (a stack word, a step of no known kind, a stack too short).
bool analyse(const PreparedStep* steps, uint8_t horizontal, uint8_t vertical, Analysis& out) {
    const auto reads_of = [&](uint8_t variable) -> uint8_t {
        return uint8_t((variable == horizontal ? READS_HORIZONTAL : 0) | (variable == vertical ? READS_VERTICAL : 0));
    };
    // A run worth a part does more than push a constant or a variable.
    const auto worth_a_part = [&](size_t first, size_t last) {
        return last > first || (steps[first].op != F_CONST && steps[first].op != F_VAR);
    };
    std::vector<Entry> stack;
    // The entries from `from` on (their runs end where the next begins, the
    // last at step - 1) meet in step's result: those that read less than
    // both become parts when the result reads both.
    const auto meet = [&](size_t from, size_t step) {
        uint8_t reads = 0;
        for (size_t i = from; i < stack.size(); ++i) reads = uint8_t(reads | stack[i].reads);
        for (size_t i = from; i < stack.size() && reads == READS_BOTH; ++i) {
            const size_t last = i + 1 < stack.size() ? stack[i + 1].first - 1 : step - 1;
            if (stack[i].reads != READS_BOTH && worth_a_part(stack[i].first, last))
                out.parts.push_back(Part{stack[i].first, last, stack[i].reads});
        }
        return Entry{reads, stack[from].first};
    };
    for (size_t s = 0; s < size_t(RELATION_CODE_CELLS); ++s) {
        const PreparedStep& step = steps[s];
        if (step.op >= F_COUNT) return false;
        const Shape shape = SHAPE_OF_STEP[step.op];
        const size_t needed = ENTRIES_TAKEN[size_t(shape)];
        if (stack.size() < needed) return false;
        switch (shape) {
        case Shape::OTHER: return false;
        case Shape::PUSH:
            stack.push_back(Entry{step.op == F_CONST ? uint8_t(0) : reads_of(step.variable_index), s});
            break;
        case Shape::PUSH_TWO_VARS:
            stack.push_back(Entry{uint8_t(reads_of(step.variable_index) | reads_of(step.right_variable)), s});
            break;
        case Shape::ON_TOP: break;
        case Shape::TOP_WITH_VAR: {
            // The variable operand is no part of its own: it joins the top's run.
            Entry& top = stack.back();
            const auto reads = uint8_t(top.reads | reads_of(step.variable_index));
            if (reads == READS_BOTH && top.reads != READS_BOTH && worth_a_part(top.first, s - 1))
                out.parts.push_back(Part{top.first, s - 1, top.reads});
            top.reads = reads;
            break;
        }
        case Shape::TWO_FROM_STACK:
        case Shape::THREE_FROM_STACK: {
            const size_t from = stack.size() - needed;
            const Entry result = meet(from, s);
            stack.resize(from);
            stack.push_back(result);
            break;
        }
        case Shape::RETURN_TOP:
        case Shape::RETURN_TWO: {
            const size_t from = stack.size() - needed;
            const Entry result = meet(from, s);
            if (result.reads != READS_BOTH) out.parts.assign(1, Part{0, s, result.reads});
            out.last = s;
            return true;
        }
        }
    }
    return false;
}

bool step_returns(const PreparedStep& step) {
    const Shape shape = SHAPE_OF_STEP[step.op];
    return shape == Shape::RETURN_TOP || shape == Shape::RETURN_TWO;
}

// The code of the steps first .. last alone, returning its one entry.
void part_code(const RelationCode& code, const Part& part, RelationCode& out) {
    const PreparedStep* steps = code.prepared.steps;
    std::copy(steps + part.first, steps + part.last + 1, out.prepared.steps);
    if (!step_returns(steps[part.last])) out.prepared.steps[part.last - part.first + 1] = PreparedStep{F_END, 0, 0, 0, 0.0};
    out.prepared.variables_read = code.prepared.variables_read;
    out.prepared.ready = true;
}

}  // namespace

RowSplit split_for_rows(const RelationCode& code, const Variable* variables, uint8_t horizontal, uint8_t vertical,
                        const double* xs, int columns) {
    RowSplit split;
    split.xs.assign(xs, xs + columns);
    if (columns > 0) split.xs.resize(size_t(columns + ROW_PADDING), xs[columns - 1]);
    for (int n = 0; n < MAX_VARIABLES; ++n) split.values_of[n] = variables[n].value;
    Analysis analysis;
    if (!code.prepared.ready || horizontal == vertical || columns <= 0 ||
        !analyse(code.prepared.steps, horizontal, vertical, analysis))
        return split;
    std::vector<Part>& parts = analysis.parts;
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.first < b.first; });
    const PreparedStep* steps = code.prepared.steps;
    int column_parts = 0;
    auto part = parts.begin();
    for (size_t s = 0; s <= analysis.last;) {
        if (part == parts.end() || s != part->first) {
            split.steps.push_back(steps[s++]);
            continue;
        }
        const bool per_column = (part->reads & READS_HORIZONTAL) != 0;
        if (per_column && column_parts == MAX_COLUMN_PARTS) {
            ++part;  // its steps stay
            continue;
        }
        RelationCode own;
        part_code(code, *part, own);
        if (per_column) {
            // Read as a variable of its own, past the relation's variables.
            std::vector<double> values(size_t(columns), 0.0);
            std::vector<uint8_t> undefined(size_t(columns), 0);
            evaluate_relation_batch(own, variables, horizontal, vertical, xs, xs, columns, values.data(),
                                    undefined.data());
            values.resize(size_t(columns + ROW_PADDING), values.back());
            split.column_values.push_back(std::move(values));
            split.steps.push_back(PreparedStep{F_VAR, uint8_t(MAX_VARIABLES + column_parts++), 0, 0, 0.0});
        } else {
            // A constant that each row writes.
            split.row_parts.push_back(RowPart{own, split.steps.size()});
            split.steps.push_back(PreparedStep{F_CONST, 0, 0, 0, 0.0});
        }
        s = part->last + 1;
        ++part;
    }
    if (!step_returns(split.steps.back())) split.steps.push_back(PreparedStep{F_END, 0, 0, 0, 0.0});
    split.split = true;
    return split;
}
