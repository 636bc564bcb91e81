// Compiled relation code: a postfix program of CodeCells for a value stack
// machine, ended by an OP_END cell.
#pragma once

#include <cstdint>

enum Opcode : uint8_t {
    OP_END = 0,      // end of the program
    OP_CONST = 1,    // pushes constant
    OP_VAR = 2,      // pushes the variable's value
    OP_UNARY = 3,    // top := f(top)
    OP_BINARY = 4,   // pop b; top := f(top, b)
    OP_TERNARY = 5,  // pop two; top := f(c, t, f)
    OP_STACK = 6,    // rearranges the stack (RPN only)
};

struct CodeCell {
    uint8_t opcode = OP_END;
    uint8_t variable_index = 0;  // OP_VAR
    uint8_t operator_code = 0;   // OP_UNARY, OP_BINARY, OP_TERNARY, OP_STACK
    double constant = 0.0;       // OP_CONST
};

// Room for the longest text the settings screen accepts (201 characters),
// with the end cell.
inline constexpr int RELATION_CODE_CELLS = 256;

struct RelationCode {
    CodeCell cells[RELATION_CODE_CELLS];
};

inline constexpr double CONST_E = 2.718281828459045;
inline constexpr double CONST_PI = 3.141592653589793;
