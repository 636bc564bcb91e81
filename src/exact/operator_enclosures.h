// The enclosure of every operator of the relation code, looked up by its
// operator code. The table is built from the operator list itself, so an
// operator without an enclosure does not compile.
//
//   Enclosure r = enclose_unary(OPC_SIN, values(0.0, 1.0));   // [0, 0.8415], defined
//   Enclosure s = enclose_binary(OPC_DIV, values(1.0, 1.0), values(-1.0, 1.0));  // anything
#pragma once

#include "exact/enclosure.h"

#include <cstdint>

// The result of the unary or binary operator over operands that hold any
// value of their enclosures, with the evaluator's rules for undefined operands.
Enclosure enclose_unary(uint8_t code, const Enclosure& a);
Enclosure enclose_binary(uint8_t code, const Enclosure& a, const Enclosure& b);
// OPC_IF: the true branch where the condition may be defined and positive,
// the false branch where it may be anything else.
Enclosure enclose_if(const Enclosure& condition, const Enclosure& if_true, const Enclosure& if_false);
// Whether the operator's result r over operands a and b (a again, not
// jumping, for a unary operator) may jump somewhere on the box: where an
// operand may jump (a_jumps, b_jumps) or may be undefined, where r may be
// undefined, and where the operator itself steps (floor, comparisons, the
// logical operators, ...) or meets a pole or a cut (tan, atan2, a zero base
// of ^). A result of one value throughout never jumps.
bool may_jump(uint8_t code, const Enclosure& a, bool a_jumps, const Enclosure& b, bool b_jumps,
              const Enclosure& r);
// The same for OPC_IF, whose branches may jump as told: it also jumps where
// the condition is undecided.
bool if_may_jump(const Enclosure& condition, bool true_jumps, bool false_jumps, const Enclosure& r);
// Whether the code has an enclosure (every operator of the list has one).
bool has_enclosure(uint8_t code);
