// Checks over a compiled RelationCode that the parsers and the evaluator's
// preparation share.
//
//   if (greatest_stack_depth(code) > EVAL_STACK_SIZE) refuse();
#pragma once

#include "expr/relation_code.h"

// The greatest depth of the value stack while the code runs, or -1 when the
// cells are not a well-formed program (no end cell within RELATION_CODE_CELLS,
// an operator short of operands, a stack word without its constant count,
// more or less than one value at the end).
int greatest_stack_depth(const RelationCode& code);

// The count of a stack word: its constant truncated towards zero, stored in
// count when its magnitude is below the depth that includes it; else false.
bool stack_word_count(double constant, int depth_with_count, int& count);
