// The messages the settings screen shows for each parser error code.

#include "expr/expr.h"

#include <array>

namespace {

// Looks up a fixed text by error code, with one table per notation. The code is the index, so each
// table must keep the order of the constants in expr.h: RPN code 3 gives "too few arguments on
// stack".
constexpr std::array<const char*, 9> ALGEBRAIC_MESSAGES = {
    "Algebraic Error: unknown error",
    "Algebraic Error: no function entered",
    "Algebraic Error: too many variables",
    "Algebraic Error: parenthesis expected",
    "Algebraic Error: unmatched parenthesis",
    "Algebraic Error: unmatched parenthesis",
    "Algebraic Error: unexepected argument",
    "Algebraic Error: unexepected comma",
    "Algebraic Error: comma exepected",
};

constexpr std::array<const char*, 7> RPN_MESSAGES = {
    "RPN Error: unknown error",
    "RPN Error: no function entered",
    "RPN Error: too many variables",
    "RPN Error: too few arguments on stack",
    "RPN Error: too many arguments on stack",
    "RPN Error: illegal argument on stack",
    "RPN Error: stack error",
};

template <size_t N>
const char* message_of(const std::array<const char*, N>& messages, int16_t code) {
    // The sign is tested before the cast, which would turn a negative code into a huge index. With
    // 7 entries, 6 gives the last message and 7 falls back to entry 0.
    return code >= 1 && size_t(code) < N ? messages[size_t(code)] : messages[0];
}

}  // namespace

const char* algebraic_error_message(int16_t code) { return message_of(ALGEBRAIC_MESSAGES, code); }
const char* rpn_error_message(int16_t code) { return message_of(RPN_MESSAGES, code); }
