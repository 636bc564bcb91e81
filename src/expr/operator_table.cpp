// Look-ups over the operator table; a linear scan is fine: 72 rows, and
// parsing happens once per compile.

#include "expr/operator_table.h"

namespace {

// A code shared by two rows would compile in the enum, but find_operator would return just the
// earlier row and FAST_OP_OF_CODE would keep just the later entry.
constexpr bool codes_are_distinct() {
    for (int i = 0; i < OPERATOR_COUNT; ++i)
        for (int j = i + 1; j < OPERATOR_COUNT; ++j)
            if (OPERATORS[i].code == OPERATORS[j].code) return false;
    return true;
}
static_assert(codes_are_distinct(), "every operator code appears once");

constexpr bool codes_avoid_opcodes() {
    // OP_STACK, 6, is the highest opcode, so one comparison covers them all; a new opcode above it
    // must replace it here.
    for (const OperatorInfo& op : OPERATORS)
        if (op.code <= OP_STACK) return false;
    return true;
}
static_assert(codes_avoid_opcodes(), "operator codes never look like opcodes");

struct NamedConstant {
    std::string_view name;
    double value;
};
constexpr NamedConstant NAMED_CONSTANTS[] = {{"e", CONST_E}, {"pi", CONST_PI}};

}  // namespace

const OperatorInfo* find_operator(uint8_t code) {
    // The pointer returned leads into the static table, so it stays valid and is not the caller's
    // to free.
    for (const OperatorInfo& op : OPERATORS)
        if (op.code == code) return &op;
    return nullptr;
}

const OperatorInfo* find_algebraic_function(std::string_view name) {
    // Unused forms are stored as "", so an empty name would otherwise match the second form of the
    // first row, OPC_NEG.
    if (name.empty()) return nullptr;
    for (const OperatorInfo& op : OPERATORS)
        if (op.algebraic_forms[0] == name || op.algebraic_forms[1] == name) return &op;
    return nullptr;
}

const OperatorInfo* find_rpn_word(std::string_view token) {
    if (token.empty()) return nullptr;
    for (const OperatorInfo& op : OPERATORS)
        if (op.rpn_forms[0] == token || op.rpn_forms[1] == token) return &op;
    return nullptr;
}

bool find_named_constant(std::string_view name, double& value) {
    for (const NamedConstant& constant : NAMED_CONSTANTS) {
        // The match is exact and case-sensitive: "pi" is found, "PI" is not.
        if (constant.name == name) {
            value = constant.value;
            return true;
        }
    }
    return false;
}
