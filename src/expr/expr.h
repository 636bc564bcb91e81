// The expression language's public face: compile a relation's text into
// RelationCode with either parser, and evaluate it at a point.
//
//   RelationCode code;
//   const int16_t error = compile_relation(Notation::ALGEBRAIC, text, code, variables, count);
//   if (error != COMPILE_OK) show(compile_error_message(Notation::ALGEBRAIC, error));
//   double v = evaluate_relation(code, variables);
//   bool undefined = evaluation_error != 0;
//
// Fast evaluation: a successful parse also prepares the code (prepare_relation),
// so evaluate_relation runs a compact form with constants folded and operands
// fused into their operators. The prepared form depends only on the cells,
// never on variable values, so values may change freely between calls. Code
// whose cells were written by anything but the parsers is interpreted cell by
// cell until prepare_relation is called on it; after rewriting the cells of a
// prepared code by hand, call prepare_relation again.
#pragma once

#include "expr/relation_code.h"
#include "expr/variables.h"

#include <cstdint>

// Error codes of the last failed compile, by notation.
extern int16_t algebraic_error;
extern int16_t rpn_error;
// Zero exactly when the last evaluate_relation result was defined. One per
// thread, so that threads evaluate side by side.
extern thread_local int16_t evaluation_error;

inline constexpr int16_t ALGEBRAIC_NO_FUNCTION = 1;
inline constexpr int16_t ALGEBRAIC_TOO_MANY_VARIABLES = 2;
inline constexpr int16_t ALGEBRAIC_PARENTHESIS_EXPECTED = 3;
inline constexpr int16_t ALGEBRAIC_UNMATCHED_PARENTHESIS = 4;
inline constexpr int16_t ALGEBRAIC_TOO_DEEP = 5;
inline constexpr int16_t ALGEBRAIC_UNEXPECTED_ARGUMENT = 6;
inline constexpr int16_t ALGEBRAIC_UNEXPECTED_COMMA = 7;
inline constexpr int16_t ALGEBRAIC_COMMA_EXPECTED = 8;

inline constexpr int16_t RPN_NO_FUNCTION = 1;
inline constexpr int16_t RPN_TOO_MANY_VARIABLES = 2;
inline constexpr int16_t RPN_TOO_FEW_ARGUMENTS = 3;
inline constexpr int16_t RPN_TOO_MANY_ARGUMENTS = 4;
inline constexpr int16_t RPN_ILLEGAL_ARGUMENT = 5;
inline constexpr int16_t RPN_STACK_ERROR = 6;

// The value of evaluation_error after an undefined result. Failures are found
// by testing results, so there is no further kind to tell.
inline constexpr int16_t EVALUATION_UNDEFINED = 1;

// One entry of the evaluator's value stack.
struct StackValue {
    double value = 0.0;
    uint8_t undefined = 0;  // 0 defined, 1 undefined
};

// Deep enough for any code that a text of MAX_RELATION_TEXT characters
// compiles to (at most 101 values); both parsers refuse deeper code.
inline constexpr int EVAL_STACK_SIZE = 128;

// Both parsers: lowercase text in place, compile it into code, enter new names
// into variables (count is updated). Return code on success, null on failure.
CodeCell* parse_algebraic(char* text, RelationCode& code, Variable* variables, uint8_t& count);
CodeCell* parse_rpn(char* text, RelationCode& code, Variable* variables, uint8_t& count);

// The notation a relation's text is written in: which parser reads it.
enum class Notation : uint8_t { ALGEBRAIC, RPN };

// What compile_relation returns when the text compiled.
inline constexpr int16_t COMPILE_OK = 0;

// The notation's parser (the same contract as parse_algebraic and parse_rpn).
// Returns COMPILE_OK, or the error code, which the parser also leaves in its global.
int16_t compile_relation(Notation notation, char* text, RelationCode& code, Variable* variables, uint8_t& count);

// Runs code over the variables' current values; evaluation_error tells whether
// the result is defined. A variable holding a NaN counts as undefined.
double evaluate_relation(const RelationCode& code, const Variable* variables);
// The same, always cell by cell: the reference that the prepared form matches.
double interpret_relation(const RelationCode& code, const Variable* variables);

// One result of the code and whether it is defined.
struct PointValue {
    double value = 0.0;
    bool undefined = false;
};
// evaluate_relation without evaluation_error: what it would return and set,
// touching nothing but the result, so that renders on several threads share
// no state. `interpret_point` is the cell-by-cell reference of it.
PointValue evaluate_point(const RelationCode& code, const Variable* variables);
PointValue interpret_point(const RelationCode& code, const Variable* variables);

// evaluate_relation at count points at once: at point i the variable
// `horizontal` holds xs[i] and `vertical` ys[i] (ys[i] when they are the same
// variable), every other variable its value. values[i] and undefined[i] (1
// when undefined) are what evaluate_relation would give there, bit for bit.
// Reads the variables and changes nothing else, evaluation_error included.
void evaluate_relation_batch(const RelationCode& code, const Variable* variables, uint8_t horizontal,
                             uint8_t vertical, const double* xs, const double* ys, int count, double* values,
                             uint8_t* undefined);

// Builds code.prepared from code.cells so that evaluate_relation runs it fast.
// Returns false (and leaves the code unprepared) for cells no parser writes.
bool prepare_relation(RelationCode& code);

// 0 for x < 0, else the product of trunc(x), trunc(x) - 1, ..., 2 (1 for 0 and
// 1); NaN (a failure) once the product overflows, and for NaN.
double factorial(double x);

// The settings screen's message for a parser's error code.
// Codes outside the table give the notation's "unknown error" message.
const char* algebraic_error_message(int16_t code);
const char* rpn_error_message(int16_t code);
// The same for a compile_relation error of the notation.
const char* compile_error_message(Notation notation, int16_t code);
