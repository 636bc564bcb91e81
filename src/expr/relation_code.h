// Compiled relation code: a postfix program of CodeCells for a value stack
// machine, ended by an OP_END cell. Both parsers write it, the evaluator runs
// it. The operator list below is the one source of every operator code, its
// kind and its written forms; the tables in operator_table.h come from it.
//
//   RelationCode code;                       // filled by parse_algebraic / parse_rpn
//   code.cells[0] = {OP_VAR, 0, 0, 0.0};     // push variable 0
//   const OperatorInfo* op = find_operator(OPC_POW);   // op->rpn_forms[0] == "^"
#pragma once

#include <cstdint>

enum Opcode : uint8_t {
    OP_END = 0,      // end of the program
    OP_CONST = 1,    // pushes constant
    OP_VAR = 2,      // pushes the variable's value
    OP_UNARY = 3,    // top := f(top)
    OP_BINARY = 4,   // pop b; top := f(top, b)
    OP_TERNARY = 5,  // pop two; top := f(c, t, f)
    OP_STACK = 6,    // rearranges the stack (RPN only)
};

struct CodeCell {
    uint8_t opcode = OP_END;
    uint8_t variable_index = 0;  // OP_VAR
    uint8_t operator_code = 0;   // OP_UNARY, OP_BINARY, OP_TERNARY, OP_STACK
    double constant = 0.0;       // OP_CONST
};

// The operators, one line each: X(name, code, algebraic function names,
// RPN tokens), "" where a notation has fewer forms. Infix, prefix and postfix
// algebraic forms (+, prefix -, !, <, and, ...) belong to the algebraic
// parser's operator table and are noted in the comment.
//                          code  algebraic             RPN                    stack effect
#define VELMORA_UNARY_OPERATORS(X)                                                              \
    X(OPC_NEG,    0x20, "neg",    "",          "neg",    "")        /* a -- -a      prefix - */ \
    X(OPC_INV,    0x21, "inv",    "",          "inv",    "")        /* a -- 1/a              */ \
    X(OPC_SQRT,   0x22, "sqrt",   "",          "sqrt",   "")        /* a -- sqrt a           */ \
    X(OPC_SQ,     0x23, "sq",     "",          "sq",     "")        /* a -- a*a              */ \
    X(OPC_ROUND,  0x24, "round",  "",          "round",  "")        /* a -- half away from 0 */ \
    X(OPC_CEIL,   0x25, "ceil",   "",          "ceil",   "")        /* a -- ceiling          */ \
    X(OPC_FLOOR,  0x26, "floor",  "",          "floor",  "")        /* a -- floor            */ \
    X(OPC_INT,    0x27, "int",    "",          "int",    "")        /* a -- towards zero     */ \
    X(OPC_FRAC,   0x28, "frac",   "",          "frac",   "")        /* a -- fraction, sign a */ \
    X(OPC_ABS,    0x29, "abs",    "",          "abs",    "")        /* a -- |a|              */ \
    X(OPC_SIGN,   0x2A, "sign",   "",          "sign",   "")        /* a -- -1, 0 or 1       */ \
    X(OPC_FACT,   0x2B, "fact",   "",          "!",      "fact")    /* a -- a!     postfix ! */ \
    X(OPC_ISREAL, 0x2C, "isreal", "",          "isreal", "")        /* a -- 1 if defined     */ \
    X(OPC_SIN,    0x30, "sin",    "",          "sin",    "")        /* a -- sin a            */ \
    X(OPC_ASIN,   0x31, "asin",   "arcsin",    "asin",   "arcsin")  /* a -- asin a           */ \
    X(OPC_COS,    0x32, "cos",    "",          "cos",    "")        /* a -- cos a            */ \
    X(OPC_ACOS,   0x33, "acos",   "arccos",    "acos",   "arccos")  /* a -- acos a           */ \
    X(OPC_TAN,    0x34, "tan",    "",          "tan",    "")        /* a -- tan a            */ \
    X(OPC_ATAN,   0x35, "atan",   "arctan",    "atan",   "arctan")  /* a -- atan a           */ \
    X(OPC_COT,    0x37, "cot",    "",          "cot",    "")        /* a -- 1/tan a          */ \
    X(OPC_ACOT,   0x38, "acot",   "arccot",    "acot",   "arccot")  /* a -- atan 1/a         */ \
    X(OPC_SEC,    0x39, "sec",    "",          "sec",    "")        /* a -- 1/cos a          */ \
    X(OPC_ASEC,   0x3A, "asec",   "arcsec",    "asec",   "arcsec")  /* a -- acos 1/a         */ \
    X(OPC_CSC,    0x3B, "csc",    "",          "csc",    "")        /* a -- 1/sin a          */ \
    X(OPC_ACSC,   0x3C, "acsc",   "arccsc",    "acsc",   "arccsc")  /* a -- asin 1/a         */ \
    X(OPC_RADDEG, 0x3D, "raddeg", "",          "raddeg", "r->d")    /* a -- degrees          */ \
    X(OPC_DEGRAD, 0x3E, "degrad", "",          "degrad", "d->r")    /* a -- radians          */ \
    X(OPC_LN,     0x40, "ln",     "",          "ln",     "")        /* a -- ln a             */ \
    X(OPC_EXP,    0x41, "exp",    "",          "exp",    "")        /* a -- e^a              */ \
    X(OPC_LOG,    0x42, "log",    "",          "log",    "")        /* a -- log10 a          */ \
    X(OPC_ALOG,   0x43, "alog",   "antilog",   "alog",   "antilog") /* a -- 10^a             */ \
    X(OPC_SINH,   0x45, "sinh",   "",          "sinh",   "")        /* a -- sinh a           */ \
    X(OPC_ASINH,  0x46, "asinh",  "arcsinh",   "asinh",  "arcsinh") /* a -- asinh a          */ \
    X(OPC_COSH,   0x47, "cosh",   "",          "cosh",   "")        /* a -- cosh a           */ \
    X(OPC_ACOSH,  0x48, "acosh",  "arccosh",   "acosh",  "arccosh") /* a -- acosh a          */ \
    X(OPC_TANH,   0x49, "tanh",   "",          "tanh",   "")        /* a -- tanh a           */ \
    X(OPC_ATANH,  0x4A, "atanh",  "arctanh",   "atanh",  "arctanh") /* a -- atanh a          */ \
    X(OPC_J0,     0x50, "j_0",    "",          "j_0",    "")        /* a -- J0(a)            */ \
    X(OPC_J1,     0x51, "j_1",    "",          "j_1",    "")        /* a -- J1(a)            */ \
    X(OPC_Y0,     0x53, "y_0",    "",          "y_0",    "")        /* a -- Y0(a)            */ \
    X(OPC_Y1,     0x54, "y_1",    "",          "y_1",    "")        /* a -- Y1(a)            */ \
    X(OPC_NOT,    0x80, "not",    "",          "not",    "")        /* a -- 1 if a <= 0      */

#define VELMORA_BINARY_OPERATORS(X)                                                             \
    X(OPC_ADD,    0x10, "",       "",          "+",      "")        /* a b -- a+b    infix + */ \
    X(OPC_SUB,    0x11, "",       "",          "-",      "")        /* a b -- a-b    infix - */ \
    X(OPC_MUL,    0x12, "",       "",          "*",      "")        /* a b -- a*b  * or 2x   */ \
    X(OPC_DIV,    0x13, "",       "",          "/",      "")        /* a b -- a/b    infix / */ \
    X(OPC_POW,    0x14, "",       "",          "^",      "")        /* a b -- a^b    infix ^ */ \
    X(OPC_MOD,    0x15, "mod",    "",          "mod",    "")        /* a b -- fmod   infix   */ \
    X(OPC_COMB,   0x16, "comb",   "",          "comb",   "")        /* a b -- a!/(a-b)!/b!   */ \
    X(OPC_PERM,   0x17, "perm",   "",          "perm",   "")        /* a b -- a!/(a-b)!      */ \
    X(OPC_MAX,    0x18, "max",    "",          "max",    "")        /* a b -- larger         */ \
    X(OPC_MIN,    0x19, "min",    "",          "min",    "")        /* a b -- smaller        */ \
    X(OPC_ATAN2,  0x36, "atan2",  "arctan2",   "atan2",  "arctan2") /* a b -- atan2(b, a)    */ \
    X(OPC_LOGB,   0x44, "logb",   "",          "logb",   "")        /* a b -- log b / log a  */ \
    X(OPC_JN,     0x52, "j_n",    "",          "j_n",    "")        /* a b -- Jn(a, b)       */ \
    X(OPC_YN,     0x55, "y_n",    "",          "y_n",    "")        /* a b -- Yn(a, b)       */ \
    X(OPC_LT,     0x70, "",       "",          "<",      "")        /* a b -- a<b    infix < */ \
    X(OPC_GT,     0x71, "",       "",          ">",      "")        /* a b -- a>b    infix > */ \
    X(OPC_LE,     0x72, "",       "",          "<=",     "")        /* a b -- a<=b   infix   */ \
    X(OPC_GE,     0x73, "",       "",          ">=",     "")        /* a b -- a>=b   infix   */ \
    X(OPC_EQ,     0x74, "",       "",          "=",      "")        /* a b -- a=b    infix = */ \
    X(OPC_NE,     0x75, "",       "",          "<>",     "")        /* a b -- a<>b   infix   */ \
    X(OPC_AND,    0x77, "and",    "",          "and",    "")        /* a b -- a and b  infix */ \
    X(OPC_OR,     0x78, "or",     "",          "or",     "")        /* a b -- a or b   infix */ \
    X(OPC_XOR,    0x79, "xor",    "",          "xor",    "")        /* a b -- a xor b  infix */

#define VELMORA_TERNARY_OPERATORS(X)                                                            \
    X(OPC_IF,     0x60, "if",     "ifte",      "if",     "ifte")    /* c t f -- c>0 ? t : f  */

#define VELMORA_STACK_OPERATORS(X)                                                              \
    X(OPC_DROP,   0x90, "",       "",          "drop",   "")        /* a --                  */ \
    X(OPC_DUP,    0x91, "",       "",          "dup",    "")        /* a -- a a              */ \
    X(OPC_SWAP,   0x92, "",       "",          "swap",   "")        /* a b -- b a            */ \
    X(OPC_RCL,    0x93, "",       "",          "rcl",    "")        /* .. x .. n -- .. x .. x */ \
    X(OPC_STO,    0x94, "",       "",          "sto",    "")        /* .. x .. y n -- .. y .. y */ \
    X(OPC_ROLL,   0x95, "",       "",          "roll",   "")        /* .. x .. n -- .. x    */

enum OperatorCode : uint8_t {
#define VELMORA_OPERATOR_ENUM(name, code, alg1, alg2, rpn1, rpn2) name = code,
    VELMORA_UNARY_OPERATORS(VELMORA_OPERATOR_ENUM)
    VELMORA_BINARY_OPERATORS(VELMORA_OPERATOR_ENUM)
    VELMORA_TERNARY_OPERATORS(VELMORA_OPERATOR_ENUM)
    VELMORA_STACK_OPERATORS(VELMORA_OPERATOR_ENUM)
#undef VELMORA_OPERATOR_ENUM
};

// The longest text the settings screen accepts.
inline constexpr int MAX_RELATION_TEXT = 201;
// Every cell but the end cell and an implied multiplication owns at least one
// character of the text, and every implied multiplication is followed by a
// character that starts the next operand, so a text of n characters needs at
// most 2n + 1 cells.
inline constexpr int RELATION_CODE_CELLS = 2 * MAX_RELATION_TEXT + 2;

// The evaluator's fast form of a RelationCode, built by prepare_relation
// (expr.h). `ready` is false until then and whenever the cells were rewritten.
struct PreparedStep {
    uint16_t op = 0;             // FastOp (prepared_relation.h)
    uint8_t variable_index = 0;  // variable operand (the left one of two)
    uint8_t right_variable = 0;  // the right variable operand of two
    int16_t count = 0;           // stack word count
    double constant = 0.0;       // constant operand
};

struct PreparedRelation {
    bool ready = false;
    uint16_t variables_read = 0;  // bit n: some step reads variable n
    PreparedStep steps[RELATION_CODE_CELLS] = {};
};

struct RelationCode {
    CodeCell cells[RELATION_CODE_CELLS] = {};
    PreparedRelation prepared{};
};

inline constexpr double CONST_E = 2.718281828459045;
inline constexpr double CONST_PI = 3.141592653589793;
