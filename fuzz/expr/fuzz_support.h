// What every expression fuzz target does with an input: compile it as a
// settings-screen text, check what the parser left, evaluate at some points
// with both evaluators and stop the run on any disagreement.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//       fuzz_relation(data, size, false, nullptr, 0);
//       return 0;
//   }
#pragma once

#include "expr/code_checks.h"
#include "expr/expr.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

inline void fuzz_require(bool holds) {
    if (!holds) std::abort();
}

// The table and the code after a compile are consistent.
inline void check_compile(const RelationCode& code, const Variable* variables, uint8_t count, bool ok) {
    fuzz_require(count <= MAX_VARIABLES);
    for (int i = 0; i < MAX_VARIABLES; ++i)
        fuzz_require(std::memchr(variables[i].name, '\0', VARIABLE_NAME_SIZE) != nullptr);
    if (!ok) return;
    fuzz_require(code.prepared.ready);
    const int depth = greatest_stack_depth(code);
    fuzz_require(depth >= 1 && depth <= EVAL_STACK_SIZE);
    for (const CodeCell& cell : code.cells) {
        if (cell.opcode == OP_END) break;
        if (cell.opcode == OP_VAR) fuzz_require(cell.variable_index < count);
    }
}

// Evaluates with both evaluators at the point and requires the same outcome.
inline void check_point(const RelationCode& code, const Variable* variables) {
    const double slow = interpret_relation(code, variables);
    const bool slow_defined = evaluation_error == 0;
    const double fast = evaluate_relation(code, variables);
    const bool fast_defined = evaluation_error == 0;
    fuzz_require(slow_defined == fast_defined);
    if (slow_defined) fuzz_require(std::memcmp(&slow, &fast, sizeof slow) == 0);
}

// Compiles text of up to MAX_RELATION_TEXT bytes; on success evaluates it at
// the given values (each taken in turn by every variable) and at a few fixed ones.
inline void fuzz_relation(const uint8_t* data, size_t size, bool rpn, const double* values, size_t value_count) {
    char field[MAX_RELATION_TEXT + 1] = {};
    std::memcpy(field, data, size < size_t(MAX_RELATION_TEXT) ? size : size_t(MAX_RELATION_TEXT));
    static RelationCode code;
    Variable variables[MAX_VARIABLES] = {};
    uint8_t count = 0;
    const bool ok = compile_relation(rpn ? Notation::RPN : Notation::ALGEBRAIC, field, code, variables, count) == COMPILE_OK;
    check_compile(code, variables, count, ok);
    if (!ok) return;
    static const double FIXED[] = {0.0, -1.0, 0.5, 2.0, 1e308, -1e-310};
    for (const double fixed : FIXED) {
        for (Variable& v : variables) v.value = fixed;
        check_point(code, variables);
    }
    for (size_t i = 0; i < value_count; ++i) {
        for (int v = 0; v < MAX_VARIABLES; ++v) variables[v].value = values[(i + size_t(v)) % value_count];
        check_point(code, variables);
    }
}
