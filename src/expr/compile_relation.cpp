// One entry for both parsers, so that every caller picks the parser and its
// error the same way.

#include "expr/expr.h"

int16_t compile_relation(Notation notation, char* text, RelationCode& code, Variable* variables, uint8_t& count) {
    if (notation == Notation::RPN) return parse_rpn(text, code, variables, count) != nullptr ? COMPILE_OK : rpn_error;
    return parse_algebraic(text, code, variables, count) != nullptr ? COMPILE_OK : algebraic_error;
}

const char* compile_error_message(Notation notation, int16_t code) {
    return notation == Notation::RPN ? rpn_error_message(code) : algebraic_error_message(code);
}
