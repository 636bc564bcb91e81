// The prepared form of a RelationCode: one flat step per operation, with
// constants folded and constant or variable operands fused into the operator
// that takes them. Undefined values are NaN (operations.h).
//
//   prepare_relation(code);                       // once per compile
//   double v = evaluate_relation(code, variables);   // runs the steps
#pragma once

#include "expr/relation_code.h"
#include "expr/variables.h"

#include <array>

// Every step kind: the pushes, two per unary operator, nine per binary
// operator, and the conditional and stack words. A unary operator works on
// the top (plain) or pushes its result on a variable (_V). A binary
// operator's forms name where its operands come from: both from the stack
// (plain), the right one a constant (_K) or a variable (_V) with the left on
// the stack, both from the step with the result pushed: variable and
// constant (_VK), two variables (_VV), constant and variable (_KV), or the
// left one a constant (_LK) or a variable (_LV) with the right on the stack.
// The last step returns its result: _KEND is _K and _END the plain form as
// the last step, and F_a_c_KEND is the plain arithmetic step a followed by
// the comparison c of its result with a constant, the commonest ending of a
// relation (x^2+y^2<4).
// The arithmetic and comparison operators that fuse into one ending step.
#define VELMORA_COMPARED_WITH(X, arithmetic) \
    X(arithmetic, OPC_LT) X(arithmetic, OPC_GT) X(arithmetic, OPC_LE) X(arithmetic, OPC_GE) X(arithmetic, OPC_EQ) X(arithmetic, OPC_NE)
#define VELMORA_COMPARED_ARITHMETIC(X) \
    VELMORA_COMPARED_WITH(X, OPC_ADD) VELMORA_COMPARED_WITH(X, OPC_SUB) VELMORA_COMPARED_WITH(X, OPC_MUL) VELMORA_COMPARED_WITH(X, OPC_DIV)

enum FastOp : uint16_t {
    F_END,
    F_CONST,  // -- k
    F_VAR,    // -- v
#define VELMORA_FAST_UNARY(name, code, a1, a2, r1, r2) F_##name, F_##name##_V,
    VELMORA_UNARY_OPERATORS(VELMORA_FAST_UNARY)
#undef VELMORA_FAST_UNARY
#define VELMORA_FAST_BINARY(name, code, a1, a2, r1, r2)                                          \
    F_##name, F_##name##_K, F_##name##_V, F_##name##_VK, F_##name##_VV, F_##name##_KV,           \
        F_##name##_LK, F_##name##_LV, F_##name##_KEND, F_##name##_END,
    VELMORA_BINARY_OPERATORS(VELMORA_FAST_BINARY)
#undef VELMORA_FAST_BINARY
#define VELMORA_FAST_COMPARED(arithmetic, comparison) F_##arithmetic##_##comparison##_KEND,
    VELMORA_COMPARED_ARITHMETIC(VELMORA_FAST_COMPARED)
#undef VELMORA_FAST_COMPARED
    F_IF,
    F_DROP,
    F_DUP,
    F_SWAP,
    F_RCL,   // count in the step
    F_STO,   // count in the step
    F_ROLL,  // count in the step
    F_COUNT,
};

// Step kinds by operator code: the plain unary or binary step (its other
// forms follow it in the order above); F_END if none.
inline constexpr std::array<uint16_t, 256> FAST_OP_OF_CODE = [] {
    std::array<uint16_t, 256> table{};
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

// Offsets of a unary operator's forms from its plain step.
enum UnaryForm : uint8_t {
    UNARY_STACK = 0,
    UNARY_VARIABLE = 1,  // F_x_V
};

// Offsets of a binary operator's forms from its plain step.
enum BinaryForm : uint8_t {
    FORM_STACK = 0,
    FORM_CONSTANT = 1,           // F_x_K
    FORM_VARIABLE = 2,           // F_x_V
    FORM_VARIABLE_CONSTANT = 3,  // F_x_VK
    FORM_VARIABLES = 4,          // F_x_VV
    FORM_CONSTANT_VARIABLE = 5,  // F_x_KV
    FORM_LEFT_CONSTANT = 6,      // F_x_LK
    FORM_LEFT_VARIABLE = 7,      // F_x_LV
    FORM_CONSTANT_END = 8,       // F_x_KEND
    FORM_END = 9,                // F_x_END
};

// For each F_x_K and plain binary step its returning form; F_END for all others.
inline constexpr std::array<uint16_t, F_COUNT> ENDING_FORM_OF_STEP = [] {
    std::array<uint16_t, F_COUNT> table{};
#define VELMORA_ENDING_ENTRY(name, code, a1, a2, r1, r2) \
    table[F_##name##_K] = F_##name##_KEND;               \
    table[F_##name] = F_##name##_END;
    VELMORA_BINARY_OPERATORS(VELMORA_ENDING_ENTRY)
#undef VELMORA_ENDING_ENTRY
    return table;
}();

// A plain arithmetic step, the comparison with a constant that ends the
// relation after it, and the one step that does both.
struct ComparedEnding {
    uint16_t arithmetic = F_END;
    uint16_t comparison = F_END;  // F_x_KEND
    uint16_t fused = F_END;
};

inline constexpr ComparedEnding COMPARED_ENDINGS[] = {
#define VELMORA_COMPARED_ENTRY(arithmetic, comparison) \
    {F_##arithmetic, F_##comparison##_KEND, F_##arithmetic##_##comparison##_KEND},
    VELMORA_COMPARED_ARITHMETIC(VELMORA_COMPARED_ENTRY)
#undef VELMORA_COMPARED_ENTRY
};


// --- what each step does, for walks over the steps ------------------------------
// The evaluator runs the steps by their own code (prepared_relation.inc);
// other walks over the same steps (the exact mode's enclosures) read what a
// step does from these tables, built from the same operator lists.

enum StepKind : uint8_t {
    STEP_END,
    STEP_CONST,
    STEP_VAR,
    STEP_UNARY,          // form: UnaryForm
    STEP_BINARY,         // form: BinaryForm
    STEP_COMPARED_END,   // the arithmetic operator, then comparison_code with the constant
    STEP_IF,
    STEP_STACK,          // operator_code: the stack word; its count in the step
};

struct StepShape {
    uint8_t kind = STEP_END;
    uint8_t operator_code = 0;
    uint8_t form = 0;
    uint8_t comparison_code = 0;  // STEP_COMPARED_END
};

inline constexpr std::array<StepShape, F_COUNT> STEP_SHAPES = [] {
    std::array<StepShape, F_COUNT> table{};
    table[F_CONST] = StepShape{STEP_CONST, 0, 0, 0};
    table[F_VAR] = StepShape{STEP_VAR, 0, 0, 0};
#define VELMORA_UNARY_SHAPE(name, code, a1, a2, r1, r2)                          \
    table[F_##name] = StepShape{STEP_UNARY, name, UNARY_STACK, 0};               \
    table[F_##name##_V] = StepShape{STEP_UNARY, name, UNARY_VARIABLE, 0};
    VELMORA_UNARY_OPERATORS(VELMORA_UNARY_SHAPE)
#undef VELMORA_UNARY_SHAPE
#define VELMORA_BINARY_SHAPE(name, code, a1, a2, r1, r2)                            \
    for (uint8_t form = FORM_STACK; form <= FORM_END; ++form)                      \
        table[F_##name + form] = StepShape{STEP_BINARY, name, form, 0};
    VELMORA_BINARY_OPERATORS(VELMORA_BINARY_SHAPE)
#undef VELMORA_BINARY_SHAPE
#define VELMORA_COMPARED_SHAPE(arithmetic, comparison) \
    table[F_##arithmetic##_##comparison##_KEND] = StepShape{STEP_COMPARED_END, arithmetic, 0, comparison};
    VELMORA_COMPARED_ARITHMETIC(VELMORA_COMPARED_SHAPE)
#undef VELMORA_COMPARED_SHAPE
    table[F_IF] = StepShape{STEP_IF, OPC_IF, 0, 0};
    table[F_DROP] = StepShape{STEP_STACK, OPC_DROP, 0, 0};
    table[F_DUP] = StepShape{STEP_STACK, OPC_DUP, 0, 0};
    table[F_SWAP] = StepShape{STEP_STACK, OPC_SWAP, 0, 0};
    table[F_RCL] = StepShape{STEP_STACK, OPC_RCL, 0, 0};
    table[F_STO] = StepShape{STEP_STACK, OPC_STO, 0, 0};
    table[F_ROLL] = StepShape{STEP_STACK, OPC_ROLL, 0, 0};
    return table;
}();

// Where a binary form takes its operands from, and what it does with the
// stack: the top, the entry under it (popped), the step's constant, its
// variable or its right variable; the result replaces the top, is pushed,
// or is returned.
enum StepOperand : uint8_t { FROM_TOP, FROM_UNDER, FROM_CONSTANT, FROM_VARIABLE, FROM_RIGHT_VARIABLE };
enum StepResult : uint8_t { RESULT_ON_TOP, RESULT_PUSHED, RESULT_RETURNED };

struct BinaryOperands {
    uint8_t left = FROM_UNDER;
    uint8_t right = FROM_TOP;
    uint8_t result = RESULT_ON_TOP;
};

// By BinaryForm.
inline constexpr BinaryOperands BINARY_FORM_OPERANDS[] = {
    {FROM_UNDER, FROM_TOP, RESULT_ON_TOP},                // FORM_STACK
    {FROM_TOP, FROM_CONSTANT, RESULT_ON_TOP},             // FORM_CONSTANT
    {FROM_TOP, FROM_VARIABLE, RESULT_ON_TOP},             // FORM_VARIABLE
    {FROM_VARIABLE, FROM_CONSTANT, RESULT_PUSHED},        // FORM_VARIABLE_CONSTANT
    {FROM_VARIABLE, FROM_RIGHT_VARIABLE, RESULT_PUSHED},  // FORM_VARIABLES
    {FROM_CONSTANT, FROM_VARIABLE, RESULT_PUSHED},        // FORM_CONSTANT_VARIABLE
    {FROM_CONSTANT, FROM_TOP, RESULT_ON_TOP},             // FORM_LEFT_CONSTANT
    {FROM_VARIABLE, FROM_TOP, RESULT_ON_TOP},             // FORM_LEFT_VARIABLE
    {FROM_TOP, FROM_CONSTANT, RESULT_RETURNED},           // FORM_CONSTANT_END
    {FROM_UNDER, FROM_TOP, RESULT_RETURNED},              // FORM_END
};
static_assert(std::size(BINARY_FORM_OPERANDS) == FORM_END + 1, "one entry per binary form");
