// parse_rpn: every token becomes one cell, in the order of the tokens. The
// work is to classify tokens and to simulate the evaluator's stack depth, so
// that code taking more values than are present, or leaving more than one,
// is refused before any plot.

#include "expr/code_checks.h"
#include "expr/expr.h"
#include "expr/operator_table.h"
#include "expr/text_cursor.h"

#include <string_view>

int16_t rpn_error = 0;

namespace {

constexpr int MAX_TOKEN = 20;
constexpr std::string_view FORBIDDEN_IN_NAME = "+-*/^!`~@#$%&(){}[]|\\;:,<>?";

struct RpnParse {
    CodeCell* cells = nullptr;
    int cell_count = 0;
    int depth = 0;
};

CodeCell* fail(int16_t code) {
    rpn_error = code;
    return nullptr;
}

std::string_view read_token(TextCursor& cursor) {
    const int start = cursor.position;
    while (cursor.position - start < MAX_TOKEN && cursor.position < cursor.length &&
           !is_blank(cursor.text[cursor.position]))
        ++cursor.position;
    return {cursor.text + start, size_t(cursor.position - start)};
}

// The token alone, so that a number is read within the token and no further.
TextCursor token_cursor(std::string_view token) {
    return TextCursor{token.data(), int(token.size()), 0};
}

// The count of rcl, sto or roll: the constant of the cell just before it.
bool counted_word(const RpnParse& p, int& n) {
    if (p.cell_count == 0 || p.cells[p.cell_count - 1].opcode != OP_CONST) return false;
    return stack_word_count(p.cells[p.cell_count - 1].constant, p.depth, n);
}

// Checks a stack word against the depth and applies its effect on it.
bool apply_stack_word(RpnParse& p, uint8_t code) {
    int n = 0;
    switch (code) {
    case OPC_DROP: if (p.depth < 2) return false; --p.depth; return true;
    case OPC_DUP: if (p.depth < 1) return false; ++p.depth; return true;
    case OPC_SWAP: return p.depth >= 2;
    case OPC_RCL: return counted_word(p, n) && n >= 1;
    case OPC_STO: if (!counted_word(p, n) || n < 1) return false; --p.depth; return true;
    case OPC_ROLL: if (!counted_word(p, n)) return false; --p.depth; return true;
    default: return false;
    }
}

// The depth change of an operator cell; false when it lacks operands.
bool apply_operator(RpnParse& p, uint8_t opcode) {
    switch (opcode) {
    case OP_UNARY: return p.depth >= 1;
    case OP_BINARY: p.depth -= 1; return p.depth >= 1;
    case OP_TERNARY: p.depth -= 2; return p.depth >= 1;
    default: return false;
    }
}

}  // namespace

CodeCell* parse_rpn(char* text, RelationCode& code, Variable* variables, uint8_t& count) {
    code.prepared.ready = false;
    lowercase_text(text);
    TextCursor in = make_cursor(text);
    RpnParse p;
    p.cells = code.cells;

    for (;;) {
        skip_blanks(in);
        if (at_end(in)) break;
        const std::string_view token = read_token(in);
        // Room for this cell and the end cell; a text the settings screen
        // accepts never needs more than half the cells.
        if (p.cell_count >= RELATION_CODE_CELLS - 1) return fail(RPN_TOO_MANY_ARGUMENTS);
        CodeCell cell{};
        double constant = 0.0;
        if (const OperatorInfo* op = find_rpn_word(token)) {
            cell = CodeCell{op->opcode, 0, op->code, 0.0};
            if (op->opcode == OP_STACK) {
                if (!apply_stack_word(p, op->code)) return fail(RPN_STACK_ERROR);
            } else if (!apply_operator(p, op->opcode)) {
                return fail(RPN_TOO_FEW_ARGUMENTS);
            }
        } else if (find_named_constant(token, constant)) {
            cell = CodeCell{OP_CONST, 0, 0, constant};
            ++p.depth;
        } else if (const int length = scan_number(token_cursor(token), 0, true); length > 0) {
            if (length != int(token.size())) return fail(RPN_ILLEGAL_ARGUMENT);
            cell = CodeCell{OP_CONST, 0, 0, number_value(token_cursor(token), 0, length)};
            ++p.depth;
        } else {
            int index = find_variable(variables, count, token);
            if (index < 0) {
                if (count >= MAX_VARIABLES) return fail(RPN_TOO_MANY_VARIABLES);
                // A 20-character name does not fit the name field.
                if (token.find_first_of(FORBIDDEN_IN_NAME) != std::string_view::npos ||
                    token.size() > size_t(MAX_VARIABLE_NAME))
                    return fail(RPN_ILLEGAL_ARGUMENT);
                index = add_variable(variables, count, token);
            }
            cell = CodeCell{OP_VAR, uint8_t(index), 0, 0.0};
            ++p.depth;
        }
        if (p.depth > EVAL_STACK_SIZE) return fail(RPN_TOO_MANY_ARGUMENTS);
        p.cells[p.cell_count++] = cell;
    }
    if (p.depth == 0) return fail(RPN_NO_FUNCTION);
    if (p.depth > 1) return fail(RPN_TOO_MANY_ARGUMENTS);
    p.cells[p.cell_count] = CodeCell{};
    prepare_relation(code);
    return code.cells;
}
