// Conversions from edited field text into the settings record.

#include "shell/settings_fields.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* HORIZONTAL_LETTERS = "iIhH";
constexpr const char* VERTICAL_LETTERS = "dDvV";
// Room for the longest field the screen edits, so the number's prefix fits.
constexpr size_t NUMBER_TEXT_SIZE = 257;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* skip_digits(const char* p) {
    while (is_digit(*p)) ++p;
    return p;
}

// The end of the decimal number that starts at p (after white space), or p
// itself when none does. Only decimal forms count: no hexadecimal, no
// infinity or not-a-number words.
const char* decimal_number_end(const char* p) {
    if (*p == '+' || *p == '-') ++p;
    const char* integer_end = skip_digits(p);
    const char* end = integer_end;
    bool digits = integer_end != p;
    if (*end == '.') {
        const char* fraction_end = skip_digits(end + 1);
        digits = digits || fraction_end != end + 1;
        end = fraction_end;
    }
    if (!digits) return nullptr;
    if (*end == 'e' || *end == 'E') {
        const char* exponent = end + 1;
        if (*exponent == '+' || *exponent == '-') ++exponent;
        const char* exponent_end = skip_digits(exponent);
        if (exponent_end != exponent) end = exponent_end;
    }
    return end;
}

// The other axis moves off entry when both would be on it: to 1 when the
// kept axis is entry 0, else to 0.
uint8_t other_axis(uint8_t kept) { return kept == 0 ? 1 : 0; }

}  // namespace

uint8_t resolution_from_text(const char* text, uint8_t old) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    // Accumulated modulo 2^16, as a 16-bit integer would wrap, so any length
    // of digits is safe.
    uint16_t value = 0;
    for (; is_digit(*p); ++p) value = uint16_t(value * 10u + unsigned(*p - '0'));
    if (negative) value = uint16_t(0u - value);
    return value != 0 ? uint8_t(value & 0xFFu) : old;
}

double number_from_text(const char* text) {
    const char* start = text;
    while (std::isspace(static_cast<unsigned char>(*start))) ++start;
    const char* end = decimal_number_end(start);
    if (end == nullptr) return 0.0;
    char number[NUMBER_TEXT_SIZE] = {};
    const size_t length = size_t(end - start);
    if (length >= sizeof number) return 0.0;
    std::memcpy(number, start, length);
    return std::strtod(number, nullptr);
}

void store_variable_field(RelationSettings& s, uint8_t entry, const char* text) {
    if (std::strpbrk(text, HORIZONTAL_LETTERS) != nullptr) {
        s.horizontal_variable = entry;
        if (s.vertical_variable == s.horizontal_variable)
            s.vertical_variable = other_axis(s.horizontal_variable);
    } else if (std::strpbrk(text, VERTICAL_LETTERS) != nullptr) {
        s.vertical_variable = entry;
        if (s.horizontal_variable == s.vertical_variable)
            s.horizontal_variable = other_axis(s.vertical_variable);
    } else {
        s.variables[entry].value = number_from_text(text);
        if (s.horizontal_variable == s.vertical_variable)
            s.vertical_variable = other_axis(s.horizontal_variable);
    }
}
