// Simulates the depth of the value stack over the cells.

#include "expr/code_checks.h"

#include <cmath>

bool stack_word_count(double constant, int depth_with_count, int& count) {
    const double n = std::trunc(constant);
    if (!(std::fabs(n) <= double(depth_with_count - 1))) return false;
    count = int(n);
    return true;
}

int greatest_stack_depth(const RelationCode& code) {
    int depth = 0;
    int greatest = 0;
    for (int i = 0; i < RELATION_CODE_CELLS; ++i) {
        const CodeCell& cell = code.cells[i];
        switch (cell.opcode) {
        case OP_END:
            return depth == 1 ? greatest : -1;
        case OP_CONST:
        case OP_VAR:
            ++depth;
            break;
        case OP_UNARY:
            if (depth < 1) return -1;
            break;
        case OP_BINARY:
            // Two operands become one result, so a depth of 1 drops to 0 and is refused.
            if (--depth < 1) return -1;
            break;
        case OP_TERNARY:
            depth -= 2;
            if (depth < 1) return -1;
            break;
        case OP_STACK: {
            const bool counted = cell.operator_code == OPC_RCL || cell.operator_code == OPC_STO ||
                                 cell.operator_code == OPC_ROLL;
            int n = 0;
            if (counted && (i == 0 || code.cells[i - 1].opcode != OP_CONST ||
                            !stack_word_count(code.cells[i - 1].constant, depth, n)))
                return -1;
            switch (cell.operator_code) {
            case OPC_DROP: if (depth < 2) return -1; --depth; break;
            case OPC_DUP: if (depth < 1) return -1; ++depth; break;
            case OPC_SWAP: if (depth < 2) return -1; break;
            // The recalled value takes the place of its count, so the depth stays the same.
            case OPC_RCL: if (n < 1) return -1; break;
            case OPC_STO: if (n < 1) return -1; --depth; break;
            case OPC_ROLL: --depth; break;
            default: return -1;
            }
            break;
        }
        default:
            return -1;
        }
        if (depth > greatest) greatest = depth;
    }
    return -1;
}
