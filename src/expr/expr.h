// The expression language's public face: compile a relation's text into
// RelationCode with either parser, and evaluate it at a point.
//
//   RelationCode code;
//   if (!parse_algebraic(text, code, variables, count)) show(algebraic_error);
//   double v = evaluate_relation(code, variables);
//   bool undefined = evaluation_error != 0;
#pragma once

#include "expr/relation_code.h"
#include "expr/variables.h"

#include <cstdint>

// Error codes of the last failed compile, by notation.
extern int16_t algebraic_error;
extern int16_t rpn_error;
// Zero exactly when the last evaluate_relation result was defined.
extern int16_t evaluation_error;

// Both parsers: lowercase text in place, compile it into code, enter new names
// into variables (count is updated). Return code on success, null on failure.
CodeCell* parse_algebraic(char* text, RelationCode& code, Variable* variables, uint8_t& count);
CodeCell* parse_rpn(char* text, RelationCode& code, Variable* variables, uint8_t& count);

double evaluate_relation(const RelationCode& code, const Variable* variables);
double factorial(double x);
