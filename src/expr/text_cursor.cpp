// Text reading shared by both parsers.

#include "expr/text_cursor.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

// Lowercases a text, walks it with a cursor and reads decimal numbers out of it. Positions run
// from 0 to length, and the one at length reads as a blank, so skip_blanks can step past it and
// satisfy at_end. scan_number only measures a number; number_value then converts that span, and
// neither moves the cursor.
void lowercase_text(char* text) {
    for (char* c = text; *c != '\0'; ++c)
        if (*c >= 'A' && *c <= 'Z') *c = char(*c - 'A' + 'a');
}

TextCursor make_cursor(const char* text) {
    return TextCursor{text, int(std::strlen(text)), 0};
}

char char_at(const TextCursor& cursor, int index) {
    if (index < cursor.length) return cursor.text[index];
    return index == cursor.length ? ' ' : '\0';
}

bool at_end(const TextCursor& cursor) { return cursor.position > cursor.length; }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

void skip_blanks(TextCursor& cursor) {
    // The bound includes length: stopping there would leave at_end false for good, and a loop
    // waiting on it would not finish.
    while (cursor.position <= cursor.length && is_blank(char_at(cursor, cursor.position)))
        ++cursor.position;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int count_digits(const TextCursor& cursor, int index) {
    int n = 0;
    while (index + n < cursor.length && is_digit(cursor.text[index + n])) ++n;
    return n;
}

}  // namespace

int scan_number(const TextCursor& cursor, int index, bool allow_sign) {
    int end = index;
    if (allow_sign && end < cursor.length && (cursor.text[end] == '-' || cursor.text[end] == '+'))
        ++end;
    const int whole_digits = count_digits(cursor, end);
    end += whole_digits;
    int fraction_digits = 0;
    if (end < cursor.length && cursor.text[end] == '.') {
        fraction_digits = count_digits(cursor, end + 1);
        // Digits on one side of the point are enough: "5." and ".5" both measure 2, while a lone
        // "." measures 0.
        if (whole_digits + fraction_digits > 0) end += 1 + fraction_digits;
    }
    if (whole_digits + fraction_digits == 0) return 0;
    if (end < cursor.length && cursor.text[end] == 'e') {
        int exponent = end + 1;
        if (exponent < cursor.length && (cursor.text[exponent] == '-' || cursor.text[exponent] == '+'))
            ++exponent;
        const int exponent_digits = count_digits(cursor, exponent);
        // Without exponent digits the e stays outside the number: "2e+" measures 1, "2e-3"
        // measures 4.
        if (exponent_digits > 0) end = exponent + exponent_digits;
    }
    return end - index;
}

double number_value(const TextCursor& cursor, int index, int length) {
    const char* first = cursor.text + index;
    // Reads a character before looking at length, so the span must not be empty.
    if (*first == '+') {  // from_chars takes no plus sign
        ++first;
        --length;
    }
#if defined(__cpp_lib_to_chars)
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, first + length, value);
    (void)end;
    if (error == std::errc()) return value;
#endif
    // A standard library without floating-point from_chars (the web build's)
    // takes this way for every number.
    // Out of range: strtod gives the infinity or the tiny value; it needs a
    // terminated copy (longer numbers than any accepted text are cut).
    char copy[512] = {};
    // At most 511 characters are copied, so the zero-filled array still ends in a terminator.
    const int copied = length < int(sizeof copy) - 1 ? length : int(sizeof copy) - 1;
    std::memcpy(copy, first, size_t(copied));
    return std::strtod(copy, nullptr);
}
