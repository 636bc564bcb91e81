// Formats cells for people: opcode names and operands.

#include "expr/code_listing.h"

#include "expr/operator_table.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::array<const char*, 7> OPCODE_NAMES = {
    "END", "CONST", "VAR", "UNARY", "BINARY", "TERNARY", "STACK",
};

}  // namespace

std::string cell_listing(const CodeCell& cell) {
    if (cell.opcode >= OPCODE_NAMES.size()) return "OPCODE " + std::to_string(cell.opcode);
    std::string line = OPCODE_NAMES[cell.opcode];
    char number[40] = {};
    switch (cell.opcode) {
    case OP_END:
        break;
    case OP_CONST:
        std::snprintf(number, sizeof number, " %.17g", cell.constant);
        line += number;
        break;
    case OP_VAR:
        line += " " + std::to_string(cell.variable_index);
        break;
    default:
        if (const OperatorInfo* op = find_operator(cell.operator_code))
            line += " " + std::string(op->rpn_forms[0]);
        else
            line += " code " + std::to_string(cell.operator_code);
        break;
    }
    return line;
}

std::string code_listing(const RelationCode& code) {
    std::string listing;
    for (const CodeCell& cell : code.cells) {
        if (!listing.empty()) listing += "; ";
        listing += cell_listing(cell);
        if (cell.opcode == OP_END) break;
    }
    return listing;
}
