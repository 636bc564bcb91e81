// The prepared form of a RelationCode: one flat step per operation, dispatched
// on one byte, with constants folded and a constant or variable right operand
// fused into its binary operator. Undefined values are NaN (operations.h).
//
//   prepare_relation(code);                       // once per compile
//   double v = run_prepared(code.prepared, variables);
#pragma once

#include "expr/relation_code.h"
#include "expr/variables.h"

#include <array>

// Every step kind: the pushes, one per unary operator, three per binary
// operator (right operand from the stack, a constant, a variable), and the
// conditional and stack words.
enum FastOp : uint8_t {
    F_END,
    F_CONST,  // -- k
    F_VAR,    // -- v
#define VELMORA_FAST_UNARY(name, code, a1, a2, r1, r2) F_##name,
    VELMORA_UNARY_OPERATORS(VELMORA_FAST_UNARY)
#undef VELMORA_FAST_UNARY
#define VELMORA_FAST_BINARY(name, code, a1, a2, r1, r2) F_##name, F_##name##_K, F_##name##_V,
    VELMORA_BINARY_OPERATORS(VELMORA_FAST_BINARY)
#undef VELMORA_FAST_BINARY
    F_IF,
    F_DROP,
    F_DUP,
    F_SWAP,
    F_RCL,   // count in the step
    F_STO,   // count in the step
    F_ROLL,  // count in the step
    F_COUNT,
};

// Step kinds by operator code: the unary step, or a binary step with its
// right operand on the stack (its _K and _V forms follow it); F_END if none.
inline constexpr std::array<uint8_t, 256> FAST_OP_OF_CODE = [] {
    std::array<uint8_t, 256> table{};
#define VELMORA_FAST_ENTRY(name, code, a1, a2, r1, r2) table[code] = F_##name;
    VELMORA_UNARY_OPERATORS(VELMORA_FAST_ENTRY)
    VELMORA_BINARY_OPERATORS(VELMORA_FAST_ENTRY)
#undef VELMORA_FAST_ENTRY
    table[OPC_IF] = F_IF;
    table[OPC_DROP] = F_DROP;
    table[OPC_DUP] = F_DUP;
    table[OPC_SWAP] = F_SWAP;
    table[OPC_RCL] = F_RCL;
    table[OPC_STO] = F_STO;
    table[OPC_ROLL] = F_ROLL;
    return table;
}();

inline constexpr uint8_t FAST_CONSTANT_OPERAND = 1;  // F_x_K = F_x + 1
inline constexpr uint8_t FAST_VARIABLE_OPERAND = 2;  // F_x_V = F_x + 2

// Runs a prepared relation; the result is NaN exactly when it is undefined.
// Needs prepared.ready.
double run_prepared(const PreparedRelation& prepared, const Variable* variables);
