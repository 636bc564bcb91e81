// Random algebraic relation texts over every operator of the table, for
// tests that compare two evaluators on many relations.
//
//   RelationGenerator gen;
//   const std::string text = gen.expression(4);   // or gen.compared(3)
#pragma once

#include "expr/operator_table.h"

#include <random>
#include <string>

// Builds random algebraic texts from the operator table, with constants that
// fold, variables, and the operators' domain edges among the values.
struct RelationGenerator {
    std::mt19937_64 random{20240501};

    std::string leaf() {
        static const char* const LEAVES[] = {"x", "y", "a", "0", "1", "2", "-1", "0.5", "3",
                                             "1e308", "1e-310", "pi", "e", "171", "40000"};
        return LEAVES[random() % (sizeof LEAVES / sizeof LEAVES[0])];
    }

    std::string expression(int depth) {
        if (depth == 0 || random() % 4 == 0) return leaf();
        const OperatorInfo& op = OPERATORS[random() % OPERATOR_COUNT];
        if (op.opcode == OP_STACK) return expression(depth - 1);
        const std::string a = expression(depth - 1);
        if (op.opcode == OP_UNARY) {
            if (op.code == OPC_NEG) return "-(" + a + ")";
            if (op.code == OPC_FACT) return "(" + a + ")!";
            return std::string(op.algebraic_forms[0]) + "(" + a + ")";
        }
        const std::string b = expression(depth - 1);
        if (op.opcode == OP_TERNARY) return "if(" + a + ", " + b + ", " + expression(depth - 1) + ")";
        if (!op.algebraic_forms[0].empty())
            return std::string(op.algebraic_forms[0]) + "(" + a + ", " + b + ")";
        return "(" + a + ")" + std::string(op.rpn_forms[0]) + "(" + b + ")";
    }

    // a op b compared with a constant: the fused ending step.
    std::string compared(int depth) {
        static const char* const ARITHMETIC[] = {"+", "-", "*", "/"};
        static const char* const COMPARISONS[] = {"<", ">", "<=", ">=", "=", "<>"};
        return "(" + expression(depth) + ")" + ARITHMETIC[random() % 4] + "(" + expression(depth) + ")" +
               COMPARISONS[random() % 6] + leaf();
    }
};
