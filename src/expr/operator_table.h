// The operator list of relation_code.h as tables: for each operator code its
// opcode, its name and its written forms in both notations, and the look-ups
// that the parsers and the code listing use.
//
//   const OperatorInfo* f = find_algebraic_function("arcsin");  // f->code == OPC_ASIN
//   const OperatorInfo* w = find_rpn_word("r->d");              // w->code == OPC_RADDEG
//   std::string_view name = find_operator(OPC_ADD)->rpn_forms[0];  // "+"
#pragma once

#include "expr/relation_code.h"

#include <array>
#include <string_view>

struct OperatorInfo {
    uint8_t code = 0;
    uint8_t opcode = OP_END;  // OP_UNARY, OP_BINARY, OP_TERNARY or OP_STACK
    std::string_view name{};  // "OPC_SIN"
    std::array<std::string_view, 2> algebraic_forms{};  // function names, "" if none
    std::array<std::string_view, 2> rpn_forms{};        // tokens, "" if none
};

#define VELMORA_UNARY_INFO(n, c, a1, a2, r1, r2) OperatorInfo{c, OP_UNARY, #n, {a1, a2}, {r1, r2}},
#define VELMORA_BINARY_INFO(n, c, a1, a2, r1, r2) OperatorInfo{c, OP_BINARY, #n, {a1, a2}, {r1, r2}},
#define VELMORA_TERNARY_INFO(n, c, a1, a2, r1, r2) OperatorInfo{c, OP_TERNARY, #n, {a1, a2}, {r1, r2}},
#define VELMORA_STACK_INFO(n, c, a1, a2, r1, r2) OperatorInfo{c, OP_STACK, #n, {a1, a2}, {r1, r2}},

inline constexpr OperatorInfo OPERATORS[] = {
    VELMORA_UNARY_OPERATORS(VELMORA_UNARY_INFO)
    VELMORA_BINARY_OPERATORS(VELMORA_BINARY_INFO)
    VELMORA_TERNARY_OPERATORS(VELMORA_TERNARY_INFO)
    VELMORA_STACK_OPERATORS(VELMORA_STACK_INFO)
};

#undef VELMORA_UNARY_INFO
#undef VELMORA_BINARY_INFO
#undef VELMORA_TERNARY_INFO
#undef VELMORA_STACK_INFO

inline constexpr int OPERATOR_COUNT = int(sizeof OPERATORS / sizeof OPERATORS[0]);
static_assert(OPERATOR_COUNT == 72, "the operator table has 72 codes");

// The operator with this code, or null.
// Unknown codes, including the opcodes themselves, give null.
const OperatorInfo* find_operator(uint8_t code);

// The operator that an algebraic function name (lowercase, whole) calls, or null.
// Infix operators are not names; "and", "or", "xor" and "mod" are both.
const OperatorInfo* find_algebraic_function(std::string_view name);

// The operator or stack word that an RPN token stands for, or null.
// Numbers, constants and variable names give null.
const OperatorInfo* find_rpn_word(std::string_view token);

// The constant that "e" or "pi" stands for in both notations.
// Returns false for every other name and leaves value alone.
bool find_named_constant(std::string_view name, double& value);
