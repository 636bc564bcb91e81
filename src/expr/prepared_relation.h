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

// Every step kind: the pushes, one per unary operator, six per binary
// operator, and the conditional and stack words. A binary operator's forms
// name where its operands come from: both from the stack (plain), the right
// one a constant (_K) or a variable (_V) with the left on the stack, or both
// from the step with the result pushed: variable and constant (_VK), two
// variables (_VV), constant and variable (_KV).
enum FastOp : uint8_t {
    F_END,
    F_CONST,  // -- k
    F_VAR,    // -- v
#define VELMORA_FAST_UNARY(name, code, a1, a2, r1, r2) F_##name,
    VELMORA_UNARY_OPERATORS(VELMORA_FAST_UNARY)
#undef VELMORA_FAST_UNARY
#define VELMORA_FAST_BINARY(name, code, a1, a2, r1, r2) \
    F_##name, F_##name##_K, F_##name##_V, F_##name##_VK, F_##name##_VV, F_##name##_KV,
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

// Step kinds by operator code: the unary step, or the plain binary step
// (its other forms follow it in the order above); F_END if none.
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

// Offsets of a binary operator's forms from its plain step.
enum BinaryForm : uint8_t {
    FORM_STACK = 0,
    FORM_CONSTANT = 1,           // F_x_K
    FORM_VARIABLE = 2,           // F_x_V
    FORM_VARIABLE_CONSTANT = 3,  // F_x_VK
    FORM_VARIABLES = 4,          // F_x_VV
    FORM_CONSTANT_VARIABLE = 5,  // F_x_KV
};
static_assert(F_COUNT <= 256, "step kinds fit one byte");

// Runs a prepared relation; the result is NaN exactly when it is undefined.
// Needs prepared.ready.
double run_prepared(const PreparedRelation& prepared, const Variable* variables);
