// parse_algebraic: one left-to-right pass, no parse tree. Each open
// parenthesis level keeps one PendingLevel of operators waiting for their
// right operand, one slot per precedence; an arriving operator first flushes
// every slot that binds at least as tightly. Operands are emitted as soon as
// they are read, so the cells come out in postfix order.

#include "expr/code_checks.h"
#include "expr/expr.h"
#include "expr/operator_table.h"
#include "expr/text_cursor.h"

#include <array>

// Compiles formula text into the postfix cells of a RelationCode and prepares them for evaluation.
// The loop of parse_algebraic alternates between reading one operand and reading what follows it,
// with cursor, output and open levels held in one AlgebraicParse. The flush functions move waiting
// operators from a level into the cells: "2+3*4" becomes 2 3 4 * +, because "*" leaves the waiting
// "+" alone. A failure stores its reason in algebraic_error and returns null; a success leaves
// algebraic_error as it was, so only the returned pointer tells the two apart.
int16_t algebraic_error = 0;

namespace {

constexpr int MAX_LEVELS = 10;
constexpr int MAX_NAME_RUN = 20;  // characters read as one name

constexpr uint16_t PENDING_POWER = 0x01;
// Kept apart from NEGATE_EXPONENT because the two signs apply at different moments: a term's sign
// waits for its powers, so "-2^2" is -(2^2) = -4, while an exponent's sign comes before its power,
// so "2^-2" is 0.25.
constexpr uint16_t NEGATE_TERM = 0x02;
constexpr uint16_t NEGATE_EXPONENT = 0x04;
constexpr uint16_t PENDING_AND = 0x08;
constexpr uint16_t PENDING_XOR = 0x10;
constexpr uint16_t PENDING_OR = 0x20;

constexpr uint8_t ITEM_NAME = 0;
constexpr uint8_t ITEM_VALUE = 1;

// A zero code means an empty slot. item_kind is an opcode only while function_code is nonzero, so
// its readers test function_code first.
struct PendingLevel {
    uint8_t item_kind = ITEM_NAME;  // or the opcode of a pending function call
    uint8_t function_code = 0;
    uint8_t product_op = 0;
    uint8_t sum_op = 0;
    uint8_t equality_op = 0;
    uint8_t comparison_op = 0;
    // Counted in the level of the arguments; the call they belong to waits one level further out.
    int8_t comma_count = 0;
    uint16_t pending = 0;
};

struct AlgebraicParse {
    TextCursor cursor{};
    CodeCell* cells = nullptr;
    int cell_count = 0;
    // Stays set once raised. emit reports nothing to its callers, so parse_algebraic checks this
    // at the start of each round and again after the last flush.
    bool out_of_cells = false;
    std::array<PendingLevel, MAX_LEVELS> levels{};
    int level = 0;
};

void emit(AlgebraicParse& p, uint8_t opcode, uint8_t operator_code) {
    // The last cell is kept for OP_END.
    if (p.cell_count >= RELATION_CODE_CELLS - 1) {
        p.out_of_cells = true;
        return;
    }
    p.cells[p.cell_count++] = CodeCell{opcode, 0, operator_code, 0.0};
}

void emit_constant(AlgebraicParse& p, double value) {
    emit(p, OP_CONST, 0);
    // Without room emit added no cell, and the last one belongs to an earlier item that must keep
    // its contents.
    if (!p.out_of_cells) p.cells[p.cell_count - 1].constant = value;
}

void emit_variable(AlgebraicParse& p, int index) {
    emit(p, OP_VAR, 0);
    if (!p.out_of_cells) p.cells[p.cell_count - 1].variable_index = uint8_t(index);
}

void emit_flag(AlgebraicParse& p, PendingLevel& l, uint16_t flag, uint8_t opcode, uint8_t code) {
    if (l.pending & flag) {
        emit(p, opcode, code);
        // Cleared once emitted, or the next flush of this level would apply the operator a second
        // time.
        l.pending &= uint16_t(~flag);
    }
}

void emit_slot(AlgebraicParse& p, uint8_t& slot) {
    if (slot != 0) {
        emit(p, OP_BINARY, slot);
        slot = 0;
    }
}

// The flush chain: each emits everything that binds at least as tightly as
// its own precedence, then its own slot.
void flush_function(AlgebraicParse& p, PendingLevel& l) {
    if (l.function_code != 0) {
        emit(p, l.item_kind, l.function_code);
        l.function_code = 0;
    }
}
// An arriving "^" flushes the one already waiting, so powers group from the left: "2^3^2" becomes
// 2 3 ^ 2 ^, that is 8^2 = 64.
void flush_power(AlgebraicParse& p, PendingLevel& l) {
    flush_function(p, l);
    emit_flag(p, l, NEGATE_EXPONENT, OP_UNARY, OPC_NEG);
    emit_flag(p, l, PENDING_POWER, OP_BINARY, OPC_POW);
}
// The sign goes out after the powers and before the product: "a*-b^2" gives a, b, 2, power,
// negation, multiplication.
void flush_product(AlgebraicParse& p, PendingLevel& l) {
    flush_power(p, l);
    emit_flag(p, l, NEGATE_TERM, OP_UNARY, OPC_NEG);
    emit_slot(p, l.product_op);
}
void flush_sum(AlgebraicParse& p, PendingLevel& l) {
    flush_product(p, l);
    emit_slot(p, l.sum_op);
}
void flush_equality(AlgebraicParse& p, PendingLevel& l) {
    flush_sum(p, l);
    emit_slot(p, l.equality_op);
}
// Equality binds tighter than the ordering comparisons here, unlike in C: "a<b=c" means a<(b=c).
void flush_comparison(AlgebraicParse& p, PendingLevel& l) {
    flush_equality(p, l);
    emit_slot(p, l.comparison_op);
}
void flush_and(AlgebraicParse& p, PendingLevel& l) {
    flush_comparison(p, l);
    emit_flag(p, l, PENDING_AND, OP_BINARY, OPC_AND);
}
void flush_xor(AlgebraicParse& p, PendingLevel& l) {
    flush_and(p, l);
    emit_flag(p, l, PENDING_XOR, OP_BINARY, OPC_XOR);
}
// The end of the chain: it empties every operator slot of the level, which completes an argument,
// a parenthesis or the whole text.
void flush_or(AlgebraicParse& p, PendingLevel& l) {
    flush_xor(p, l);
    emit_flag(p, l, PENDING_OR, OP_BINARY, OPC_OR);
}

using Flush = void (*)(AlgebraicParse&, PendingLevel&);

// What an operator character (or word) does: flush, then record itself.
struct InfixOperator {
    std::string_view text;  // as written; a word includes its closing blank
    Flush flush;
    uint8_t code;           // the slot's operator code, or 0 for a flag
    uint16_t flag;
};

// Longer forms first, so "<>" and "<=" win over "<".
constexpr InfixOperator INFIX_OPERATORS[] = {
    {"*", flush_product, OPC_MUL, 0},
    {"/", flush_product, OPC_DIV, 0},
    {"mod ", flush_product, OPC_MOD, 0},
    {"+", flush_sum, OPC_ADD, 0},
    {"-", flush_sum, OPC_SUB, 0},
    {"^", flush_power, 0, PENDING_POWER},
    {"=", flush_equality, OPC_EQ, 0},
    {"<>", flush_equality, OPC_NE, 0},
    {"<=", flush_comparison, OPC_LE, 0},
    {"<", flush_comparison, OPC_LT, 0},
    {">=", flush_comparison, OPC_GE, 0},
    {">", flush_comparison, OPC_GT, 0},
    {"and ", flush_and, 0, PENDING_AND},
    {"xor ", flush_xor, 0, PENDING_XOR},
    {"or ", flush_or, 0, PENDING_OR},
};

// Call it only after the operator's own flush: it overwrites the slot, and a code still waiting
// there would be lost.
void record_infix(PendingLevel& l, const InfixOperator& op) {
    switch (op.code) {
    case OPC_MUL: case OPC_DIV: case OPC_MOD: l.product_op = op.code; break;
    case OPC_ADD: case OPC_SUB: l.sum_op = op.code; break;
    case OPC_EQ: case OPC_NE: l.equality_op = op.code; break;
    case OPC_LT: case OPC_GT: case OPC_LE: case OPC_GE: l.comparison_op = op.code; break;
    default: l.pending |= op.flag; break;
    }
}

bool text_matches(const TextCursor& cursor, int index, std::string_view word) {
    for (size_t i = 0; i < word.size(); ++i)
        if (char_at(cursor, index + int(i)) != word[i]) return false;
    return true;
}

const InfixOperator* read_infix(TextCursor& cursor) {
    for (const InfixOperator& op : INFIX_OPERATORS) {
        if (text_matches(cursor, cursor.position, op.text)) {
            // A word's closing blank stays in the text: it is skipped anyway.
            const bool word = op.text.back() == ' ';
            cursor.position += int(op.text.size()) - (word ? 1 : 0);
            return &op;
        }
    }
    return nullptr;
}

// Digits do not end a name, so "x2" is one name. Operator words do not either: "xmod 2" starts
// with the name "xmod".
bool ends_name(char c) {
    switch (c) {
    case ' ': case '\t': case '\n': case '\0':
    case '-': case '+': case '*': case '/': case '^': case '<': case '>': case '=':
    case ',': case '!': case '(': case ')':
        return true;
    default:
        return false;
    }
}

// A longer run is cut at the limit, which is already too long for a new variable, so it is refused
// there instead of being split in two.
std::string_view read_name(TextCursor& cursor) {
    const int start = cursor.position;
    while (cursor.position - start < MAX_NAME_RUN && cursor.position < cursor.length &&
           !ends_name(cursor.text[cursor.position]))
        ++cursor.position;
    return {cursor.text + start, size_t(cursor.position - start)};
}

// A call of two or three arguments pending in the level enclosing `inner`
// still lacks arguments.
bool call_lacks_arguments(const AlgebraicParse& p, int inner) {
    if (inner == 0) return false;
    const PendingLevel& enclosing = p.levels[size_t(inner - 1)];
    if (enclosing.function_code == 0) return false;
    // With two arguments, 0 commas means one is lacking and 1 means complete. A comma is accepted
    // only while this test holds, a closing parenthesis only when it does not.
    const int commas = p.levels[size_t(inner)].comma_count;
    return (enclosing.item_kind == OP_BINARY && commas < 1) ||
           (enclosing.item_kind == OP_TERNARY && commas < 2);
}

// Level 0 is the text outside parentheses, so nine nested levels fit and the tenth is refused.
bool open_level(AlgebraicParse& p) {
    if (p.level + 1 >= MAX_LEVELS) return false;
    ++p.level;
    // A flush leaves comma_count alone, so a reused level must start fresh: in "max(a,b)+max(c,d)"
    // the second call would otherwise inherit one comma and reject its own.
    p.levels[size_t(p.level)] = PendingLevel{};
    return true;
}

CodeCell* fail(int16_t code) {
    algebraic_error = code;
    return nullptr;
}

// What a part of the pass returns when the text may go on.
constexpr int16_t PART_READ = 0;

// The signs before an operand: "+" is ignored, "-" toggles the negation of
// the exponent right after a "^", otherwise of the term.
void read_signs(TextCursor& in, PendingLevel& l) {
    for (;;) {
        skip_blanks(in);
        const char c = char_at(in, in.position);
        if (c == '-')
            l.pending ^= (l.pending & PENDING_POWER) ? NEGATE_EXPONENT : NEGATE_TERM;
        else if (c != '+')
            return;
        ++in.position;
    }
}

// A name read as an operand: a function, whose "(" opens a level (opened is
// set), a named constant, or a variable, entered into the table when new.
// Returns PART_READ or the error code.
int16_t read_named_operand(AlgebraicParse& p, std::string_view name, Variable* variables, uint8_t& count,
                           bool& opened) {
    PendingLevel& l = p.levels[size_t(p.level)];
    TextCursor& in = p.cursor;
    l.item_kind = ITEM_NAME;
    if (const OperatorInfo* function = find_algebraic_function(name)) {
        l.item_kind = function->opcode;
        l.function_code = function->code;
        skip_blanks(in);
        if (char_at(in, in.position) != '(') return ALGEBRAIC_PARENTHESIS_EXPECTED;
        ++in.position;
        if (!open_level(p)) return ALGEBRAIC_TOO_DEEP;
        opened = true;
        return PART_READ;
    }
    if (double constant = 0.0; find_named_constant(name, constant)) {
        emit_constant(p, constant);
        l.item_kind = ITEM_VALUE;
        return PART_READ;
    }
    int index = find_variable(variables, count, name);
    if (index < 0) {
        if (count >= MAX_VARIABLES) return ALGEBRAIC_TOO_MANY_VARIABLES;
        // A 20-character name does not fit the name field.
        if (name.size() > size_t(MAX_VARIABLE_NAME)) return ALGEBRAIC_UNEXPECTED_ARGUMENT;
        index = add_variable(variables, count, name);
    }
    emit_variable(p, index);
    return PART_READ;
}

// The operand after the signs: a number, a name, or an opening parenthesis
// (opened is set when a level was opened). Returns PART_READ or the error.
int16_t read_operand(AlgebraicParse& p, Variable* variables, uint8_t& count, bool& opened) {
    TextCursor& in = p.cursor;
    if (char_at(in, in.position) == '(') {
        ++in.position;
        if (!open_level(p)) return ALGEBRAIC_TOO_DEEP;
        opened = true;
        return PART_READ;
    }
    if (const int length = scan_number(in, in.position, false); length > 0) {
        emit_constant(p, number_value(in, in.position, length));
        in.position += length;
        p.levels[size_t(p.level)].item_kind = ITEM_VALUE;
        return PART_READ;
    }
    if (const std::string_view name = read_name(in); !name.empty())
        return read_named_operand(p, name, variables, count, opened);
    return p.cell_count > 0 || !at_end(in) ? ALGEBRAIC_UNEXPECTED_ARGUMENT : ALGEBRAIC_NO_FUNCTION;
}

// Closing parentheses and postfix "!" after an operand. Returns PART_READ or
// the error.
int16_t read_closers(AlgebraicParse& p) {
    TextCursor& in = p.cursor;
    for (;;) {
        skip_blanks(in);
        const char next = char_at(in, in.position);
        if (next == ')') {
            ++in.position;
            flush_or(p, p.levels[size_t(p.level)]);
            if (call_lacks_arguments(p, p.level)) return ALGEBRAIC_COMMA_EXPECTED;
            if (p.level == 0) return ALGEBRAIC_UNMATCHED_PARENTHESIS;
            --p.level;
        } else if (next == '!') {
            ++in.position;
            emit(p, OP_UNARY, OPC_FACT);
        } else {
            return PART_READ;
        }
    }
}

// An operator, a comma, an implied multiplication, or the end of the text
// (text_ended is set). Returns PART_READ or the error.
int16_t read_operator(AlgebraicParse& p, bool& text_ended) {
    TextCursor& in = p.cursor;
    PendingLevel& l = p.levels[size_t(p.level)];
    skip_blanks(in);
    if (char_at(in, in.position) == ',') {
        ++in.position;
        flush_or(p, l);
        if (!call_lacks_arguments(p, p.level)) return ALGEBRAIC_UNEXPECTED_COMMA;
        ++l.comma_count;
        return PART_READ;
    }
    if (const InfixOperator* op = read_infix(in)) {
        op->flush(p, l);
        record_infix(l, *op);
        return PART_READ;
    }
    if (!at_end(in)) {
        flush_product(p, l);
        l.product_op = OPC_MUL;
        return PART_READ;
    }
    text_ended = true;
    return PART_READ;
}

// At the end of the text: closes what is still open, innermost first, and
// ends the code. Returns PART_READ or the error.
int16_t finish_code(AlgebraicParse& p, const RelationCode& code) {
    for (int open = p.level; open >= 1; --open) {
        flush_or(p, p.levels[size_t(open)]);
        if (call_lacks_arguments(p, open)) return ALGEBRAIC_COMMA_EXPECTED;
    }
    flush_or(p, p.levels[0]);
    if (p.out_of_cells) return ALGEBRAIC_UNEXPECTED_ARGUMENT;
    p.cells[p.cell_count] = CodeCell{};
    if (greatest_stack_depth(code) > EVAL_STACK_SIZE) return ALGEBRAIC_UNEXPECTED_ARGUMENT;
    return PART_READ;
}

}  // namespace

CodeCell* parse_algebraic(char* text, RelationCode& code, Variable* variables, uint8_t& count) {
    code.prepared.ready = false;
    lowercase_text(text);
    AlgebraicParse p;
    p.cursor = make_cursor(text);
    p.cells = code.cells;
    // One pass per operand: its signs, itself, its closers, what follows it.
    for (bool text_ended = false; !text_ended;) {
        if (p.out_of_cells) return fail(ALGEBRAIC_UNEXPECTED_ARGUMENT);
        read_signs(p.cursor, p.levels[size_t(p.level)]);
        bool opened = false;
        if (const int16_t error = read_operand(p, variables, count, opened); error != PART_READ) return fail(error);
        if (opened) continue;
        if (const int16_t error = read_closers(p); error != PART_READ) return fail(error);
        if (const int16_t error = read_operator(p, text_ended); error != PART_READ) return fail(error);
    }
    if (const int16_t error = finish_code(p, code); error != PART_READ) return fail(error);
    prepare_relation(code);
    return code.cells;
}
