// The plan of the curves of equations: the comparisons of the relation and
// the code of each one's a - b, the relation with each decided, the corner
// grid; and the two tests of a square, its corners and its continuity.
#include "plot/curves.h"

#include "expr/expr.h"
#include "plot/plot.h"

#include <algorithm>
#include <cmath>

namespace {

int operands_taken(const CodeCell& cell) {
    switch (cell.opcode) {
    case OP_UNARY: return 1;
    case OP_BINARY: return 2;
    case OP_TERNARY: return 3;
    default: return 0;
    }
}

// The first cell of the two operands of the binary cell at `cell`: walking
// back, each cell gives one value and takes its operands.
int first_operand_cell(const RelationCode& code, int cell) {
    int needed = 2;
    int first = cell;
    while (needed > 0 && first > 0) {
        --first;
        needed += operands_taken(code.cells[first]) - 1;
    }
    return first;
}

int code_length(const RelationCode& code) {
    int n = 0;
    while (n < RELATION_CODE_CELLS && code.cells[n].opcode != OP_END) ++n;
    return n;
}

// The cells of a comparison's operands followed by a subtraction.
RelationCode difference_code(const RelationCode& code, int first, int cell) {
    RelationCode d;
    int n = 0;
    for (int i = first; i < cell; ++i) d.cells[n++] = code.cells[i];
    d.cells[n++] = CodeCell{OP_BINARY, 0, OPC_SUB, 0.0};
    d.cells[n] = CodeCell{};
    prepare_relation(d);
    return d;
}

// The relation with the comparisons of `hits` replaced, operands and all, by
// their decided value; a comparison inside a replaced one goes with it.
void decide(const CurvesPlan& plan, uint32_t hits, RelationCode& out) {
    const RelationCode& code = *plan.code;
    const int length = code_length(code);
    int n = 0;
    for (int i = 0; i < length;) {
        // The outermost comparison hit that starts here.
        int last = -1;
        bool negated = false;
        for (size_t k = 0; k < plan.cells.size(); ++k) {
            const CurveCell& c = plan.cells[k];
            if ((hits >> k & 1u) == 0 || c.first_operand_cell != i || c.cell <= last) continue;
            last = c.cell;
            negated = c.negated;
        }
        if (last < 0) {
            out.cells[n++] = code.cells[i++];
        } else {
            out.cells[n++] = CodeCell{OP_CONST, 0, 0, negated ? 0.0 : 1.0};
            i = last + 1;
        }
    }
    out.cells[n] = CodeCell{};
    prepare_relation(out);
}

// The corners of a table of sample coordinates: halfway between neighbours,
// and half a step beyond the first and the last. One table of the whole
// screen, so every block and tile sees the same corners.
std::vector<double> corners_of(const std::vector<double>& samples) {
    const size_t n = samples.size();
    std::vector<double> corners(n + 1);
    if (n == 0) return corners;
    if (n == 1) {
        corners[0] = corners[1] = samples[0];
        return corners;
    }
    for (size_t i = 1; i < n; ++i) corners[i] = 0.5 * samples[i - 1] + 0.5 * samples[i];
    corners[0] = 1.5 * samples[0] - 0.5 * samples[1];
    corners[n] = 1.5 * samples[n - 1] - 0.5 * samples[n - 2];
    return corners;
}

void range_of(const std::vector<double>& table, int from, int to, double& lo, double& hi) {
    lo = hi = table[size_t(from)];
    bool unordered = false;
    for (int i = from; i <= to; ++i) {
        unordered = unordered || std::isnan(table[size_t(i)]);
        lo = std::min(lo, table[size_t(i)]);
        hi = std::max(hi, table[size_t(i)]);
    }
    if (unordered) lo = std::nan("");
}

}  // namespace

std::shared_ptr<const CurvesPlan> curves_plan_of(const RelationCode& code, const PixelCoordinates& at) {
    auto plan = std::make_shared<CurvesPlan>();
    plan->code = &code;
    const int length = code_length(code);
    for (int i = 0; i < length; ++i) {
        const CodeCell& cell = code.cells[i];
        if (cell.opcode == OP_STACK) return nullptr;
        const bool comparison = cell.opcode == OP_BINARY && (cell.operator_code == OPC_EQ || cell.operator_code == OPC_NE);
        if (!comparison || plan->cells.size() >= size_t(MAX_CURVE_CELLS)) continue;
        CurveCell c;
        c.cell = i;
        c.first_operand_cell = first_operand_cell(code, i);
        c.negated = cell.operator_code == OPC_NE;
        c.difference = difference_code(code, c.first_operand_cell, i);
        plan->cells.push_back(std::move(c));
    }
    if (plan->cells.empty()) return nullptr;
    plan->decided.resize(plan->cells.size());
    for (size_t k = 0; k < plan->cells.size(); ++k) decide(*plan, uint32_t(1) << k, plan->decided[k]);
    plan->left_px = at.left_px;
    plan->top_px = at.top_px;
    plan->corner_x = corners_of(at.x_of_column);
    plan->corner_y = corners_of(at.y_of_row);
    return plan;
}

bool square_holds_solution(const CurvesPlan& plan, int i, const Variable* variables, uint8_t horizontal,
                           uint8_t vertical, int16_t px, int16_t py, const SquareCorners& corners) {
    double lo = corners.value[0];
    double hi = corners.value[0];
    for (int k = 0; k < 4; ++k) {
        if (corners.undefined[k]) return false;
        lo = std::min(lo, corners.value[k]);
        hi = std::max(hi, corners.value[k]);
    }
    if (!(lo <= 0.0 && hi >= 0.0)) return false;
    const AxisBox box = squares_box(plan, px, py, px, py);
    const Continuity d = enclose_continuity(plan.cells[size_t(i)].difference, variables, horizontal, vertical, box);
    return d.range.defined && !d.range.undefined && !d.may_jump;
}

int16_t decided_state(const CurvesPlan& plan, uint32_t hits, Variable* variables, uint8_t horizontal,
                      uint8_t vertical, double x, double y) {
    variables[horizontal].value = x;
    variables[vertical].value = y;
    PointValue result;
    if ((hits & (hits - 1)) == 0) {
        int k = 0;
        while ((hits >> k & 1u) == 0) ++k;
        result = evaluate_point(plan.decided[size_t(k)], variables);
    } else {
        RelationCode code;
        decide(plan, hits, code);
        result = evaluate_point(code, variables);
    }
    if (result.undefined) return POINT_UNDEFINED;
    return result.value > 0.0 ? POINT_TRUE : POINT_FALSE;
}

AxisBox squares_box(const CurvesPlan& plan, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    AxisBox box;
    range_of(plan.corner_x, left - plan.left_px, right + 1 - plan.left_px, box.x_lo, box.x_hi);
    range_of(plan.corner_y, top - plan.top_px, bottom + 1 - plan.top_px, box.y_lo, box.y_hi);
    if (std::isnan(box.y_lo)) box.x_lo = box.y_lo;
    return box;
}
