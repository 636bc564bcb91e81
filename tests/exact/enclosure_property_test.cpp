// The property of exact plotting over random relations of both notations,
// built from every operator, over random boxes (tiny, huge, far from zero,
// around integers, single points) and random points in them: whatever an
// enclosure claims, every point evaluates to it.

#include "enclosure_check.h"

#include "expr/operator_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Random = std::mt19937_64;

double uniform(Random& r, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(r); }
int pick(Random& r, int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(r)); }

const char* const OPERANDS[] = {"x", "y", "a", "0", "1", "2", "3", "0.5", "2.5", "pi", "e",
                                "170", "1e300", "1e-300", "10", "7"};
const char* const INFIX[] = {"+", "-", "*", "/", "^", "<", ">", "<=", ">=", "=", "<>",
                             " and ", " or ", " xor ", " mod "};

// The Bessel functions of order n cost time in proportion to n, and every
// order of the int range is computed: their orders are kept below this so
// that a random relation stays quick to evaluate. The enclosures of huge and
// out-of-range orders are checked by the table of fixed cases.
constexpr const char* BESSEL_ORDER_MODULUS = "64";
bool is_bessel_of_order_n(const OperatorInfo& op) { return op.code == OPC_JN || op.code == OPC_YN; }

std::vector<const OperatorInfo*> operators_of(uint8_t opcode) {
    std::vector<const OperatorInfo*> found;
    for (const OperatorInfo& op : OPERATORS)
        if (op.opcode == opcode) found.push_back(&op);
    return found;
}

// An algebraic text of up to `depth` levels of operators.
std::string algebraic(Random& r, int depth) {
    static const std::vector<const OperatorInfo*> unary = operators_of(OP_UNARY);
    static const std::vector<const OperatorInfo*> binary = operators_of(OP_BINARY);
    if (depth == 0 || pick(r, 5) == 0) return OPERANDS[pick(r, std::size(OPERANDS))];
    switch (pick(r, 6)) {
    case 0:
    case 1:
        return "(" + algebraic(r, depth - 1) + INFIX[pick(r, std::size(INFIX))] + algebraic(r, depth - 1) + ")";
    case 2:
    case 3: {
        const OperatorInfo* op = unary[size_t(pick(r, int(unary.size())))];
        return std::string(op->algebraic_forms[0]) + "(" + algebraic(r, depth - 1) + ")";
    }
    case 4: {
        const OperatorInfo* op = binary[size_t(pick(r, int(binary.size())))];
        if (op->algebraic_forms[0].empty()) return "-(" + algebraic(r, depth - 1) + ")!";
        const std::string first = algebraic(r, depth - 1);
        const std::string order =
            is_bessel_of_order_n(*op) ? "(" + first + " mod " + BESSEL_ORDER_MODULUS + ")" : first;
        return std::string(op->algebraic_forms[0]) + "(" + order + "," + algebraic(r, depth - 1) + ")";
    }
    default:
        return "if(" + algebraic(r, depth - 1) + "," + algebraic(r, depth - 1) + "," +
               algebraic(r, depth - 1) + ")";
    }
}

// An RPN text that leaves one value, with the stack words mixed in.
std::string rpn(Random& r, int depth) {
    static const std::vector<const OperatorInfo*> unary = operators_of(OP_UNARY);
    static const std::vector<const OperatorInfo*> binary = operators_of(OP_BINARY);
    if (depth == 0 || pick(r, 5) == 0) return OPERANDS[pick(r, std::size(OPERANDS))];
    // A binary word; before j_n and y_n the order (below the top) is taken
    // modulo BESSEL_ORDER_MODULUS.
    const auto op2 = [&] {
        const OperatorInfo& op = *binary[size_t(pick(r, int(binary.size())))];
        if (!is_bessel_of_order_n(op)) return std::string(op.rpn_forms[0]);
        return std::string("swap ") + BESSEL_ORDER_MODULUS + " mod swap " + std::string(op.rpn_forms[0]);
    };
    const auto sub = [&] { return rpn(r, depth - 1); };
    switch (pick(r, 10)) {
    case 0: return sub() + " " + std::string(unary[size_t(pick(r, int(unary.size())))]->rpn_forms[0]);
    case 1:
    case 2: return sub() + " " + sub() + " " + op2();
    case 3: return sub() + " " + sub() + " " + sub() + " if";
    case 4: return sub() + " dup " + op2();
    case 5: return sub() + " " + sub() + " swap " + op2();
    case 6: return sub() + " " + sub() + " drop";
    case 7: return sub() + " " + sub() + " " + sub() + (pick(r, 2) ? " 3 roll " : " -3 roll ") + op2() + " " + op2();
    case 8: return sub() + " " + sub() + " 2 rcl " + op2() + " " + op2();
    default: return sub() + " " + sub() + " " + sub() + " 2 sto " + op2() + " " + op2();
    }
}

// One side of a box.
void random_range(Random& r, double& lo, double& hi) {
    switch (pick(r, 7)) {
    case 0: lo = uniform(r, -10, 10); hi = lo + uniform(r, 0, 1e-9); break;
    case 1: lo = uniform(r, -10, 10); hi = lo + uniform(r, 0, 3); break;
    case 2: lo = -std::pow(10.0, uniform(r, 0, 300)); hi = std::pow(10.0, uniform(r, 0, 300)); break;
    case 3: {
        const double c = (pick(r, 2) ? 1 : -1) * std::pow(10.0, uniform(r, 6, 15));
        lo = c;
        hi = c + std::fabs(c) * uniform(r, 0, 1e-9);
        break;
    }
    case 4: {
        const double n = double(pick(r, 11) - 5);
        lo = n - uniform(r, 0, 1e-12);
        hi = n + uniform(r, 0, 1e-12);
        break;
    }
    case 5: lo = hi = double(pick(r, 9) - 4) * 0.5; break;
    default: lo = uniform(r, -1, 1) * 1e-300; hi = lo + 1e-300; break;
    }
}

// Points of the box: the corners, the middle, integers and zero inside, and
// random ones.
std::vector<BoxPoint> points_in(Random& r, const AxisBox& b) {
    std::vector<double> xs = {b.x_lo, b.x_hi, b.x_lo + (b.x_hi - b.x_lo) / 2};
    std::vector<double> ys = {b.y_lo, b.y_hi, b.y_lo + (b.y_hi - b.y_lo) / 2};
    const auto specials = [](std::vector<double>& vs, double lo, double hi) {
        for (double v : {std::ceil(lo), std::floor(hi), 0.0, std::nextafter(lo, hi), std::nextafter(hi, lo)})
            if (v >= lo && v <= hi) vs.push_back(v);
    };
    specials(xs, b.x_lo, b.x_hi);
    specials(ys, b.y_lo, b.y_hi);
    for (int i = 0; i < 4; ++i) {
        xs.push_back(std::clamp(b.x_lo + (b.x_hi - b.x_lo) * uniform(r, 0, 1), b.x_lo, b.x_hi));
        ys.push_back(std::clamp(b.y_lo + (b.y_hi - b.y_lo) * uniform(r, 0, 1), b.y_lo, b.y_hi));
    }
    std::vector<BoxPoint> points;
    for (double x : xs)
        for (double y : ys) points.push_back(BoxPoint{x, y});
    return points;
}

TEST(EnclosureProperty, WhateverAnEnclosureClaimsEveryPointOfTheBoxAgrees) {
    Random random(20261222);
    int compiled = 0;
    int failures = 0;
    for (int i = 0; i < 6000 && failures < 5; ++i) {
        const bool use_rpn = i % 2 == 1;
        std::string text = use_rpn ? rpn(random, 4) : algebraic(random, 4);
        if (text.size() > size_t(MAX_RELATION_TEXT)) continue;
        char field[MAX_RELATION_TEXT + 1] = {};
        std::memcpy(field, text.data(), text.size());
        static RelationCode code;
        Variable variables[MAX_VARIABLES] = {};
        std::strcpy(variables[0].name, "x");
        std::strcpy(variables[1].name, "y");
        std::strcpy(variables[2].name, "a");
        variables[2].value = double(pick(random, 7) - 3) * 0.75;
        uint8_t count = 3;
        const bool ok = (use_rpn ? parse_rpn(field, code, variables, count)
                                 : parse_algebraic(field, code, variables, count)) != nullptr;
        if (!ok) continue;
        ++compiled;
        for (int b = 0; b < 4; ++b) {
            AxisBox box;
            random_range(random, box.x_lo, box.x_hi);
            random_range(random, box.y_lo, box.y_hi);
            const std::vector<BoxPoint> points = points_in(random, box);
            const EnclosureCheck c = check_enclosure(code, variables, 0, 1, box, points.data(), points.size());
            if (c.holds) continue;
            ++failures;
            ADD_FAILURE() << text << " over x [" << box.x_lo << ", " << box.x_hi << "] y [" << box.y_lo
                          << ", " << box.y_hi << "]: at (" << c.point.x << ", " << c.point.y << ") "
                          << (c.defined ? "defined " : "undefined ") << c.value << " outside ["
                          << c.enclosure.lo << ", " << c.enclosure.hi << "] defined "
                          << c.enclosure.defined << " undefined " << c.enclosure.undefined;
        }
    }
    // Most texts must compile, or the property was checked on too little.
    EXPECT_GT(compiled, 3000);
}

}  // namespace
