// A readable listing of compiled cells, one line per cell: what velmora-calc
// prints with --code, and what tests compare against.
//
//   std::string line = cell_listing(code.cells[0]);   // "VAR 0", "CONST 2", "BINARY ^"
//   std::string all = code_listing(code);              // "VAR 0; CONST 2; BINARY ^; END"
#pragma once

#include "expr/relation_code.h"

#include <string>

// One cell: the opcode's name and its operand (a constant with "%.17g", a
// variable index, an operator's first RPN token).
std::string cell_listing(const CodeCell& cell);

// Every cell up to and including the end cell, joined by "; ".
std::string code_listing(const RelationCode& code);
