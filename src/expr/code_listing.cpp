// Formats cells for people: opcode names and operands.

#include "expr/code_listing.h"

#include "expr/operator_table.h"

#include <array>
#include <cstdio>

namespace {

// Turns cells into text by using the opcode as an index into this table and adding the operand
// that the opcode carries. The names must therefore stay in the order of the opcode values.
constexpr std::array<const char*, 7> OPCODE_NAMES = {
    "END", "CONST", "VAR", "UNARY", "BINARY", "TERNARY", "STACK",
};

}  // namespace

std::string cell_listing(const CodeCell& cell) {
    char line[64] = {};
    // Tested before the lookup, so an opcode beyond the table is listed by number instead of
    // reading past its end.
    if (cell.opcode >= OPCODE_NAMES.size()) {
        std::snprintf(line, sizeof line, "OPCODE %u", unsigned(cell.opcode));
        return line;
    }
    const char* name = OPCODE_NAMES[cell.opcode];
    switch (cell.opcode) {
    case OP_END:
        return name;
    case OP_CONST:
        std::snprintf(line, sizeof line, "%s %.17g", name, cell.constant);
        return line;
    case OP_VAR:
        std::snprintf(line, sizeof line, "%s %u", name, unsigned(cell.variable_index));
        return line;
    default:
        if (const OperatorInfo* op = find_operator(cell.operator_code)) {
            const std::string_view token = op->rpn_forms[0];
            // A string_view need not end in a terminator, so its length is passed along.
            std::snprintf(line, sizeof line, "%s %.*s", name, int(token.size()), token.data());
        } else {
            std::snprintf(line, sizeof line, "%s code %u", name, unsigned(cell.operator_code));
        }
        return line;
    }
}

std::string code_listing(const RelationCode& code) {
    std::string listing;
    for (const CodeCell& cell : code.cells) {
        // The separator goes before every cell but the first, which leaves none trailing.
        if (!listing.empty()) listing += "; ";
        listing += cell_listing(cell);
        if (cell.opcode == OP_END) break;
    }
    return listing;
}
