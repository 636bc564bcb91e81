/*
 * Converts between UTF-8 bytes and code points. decode_utf8 walks a string by calling
 * decode_utf8_char on what is left of it, advancing by the length returned, or by one byte when
 * that is 0. append_utf8 goes the other way, one code point at a time, and does no validity check
 * of its own.
 */
#include "pc/utf8.h"

#include <array>

namespace {

// The length of a sequence from its lead byte, 0 when it cannot lead.
size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// The smallest code point each length may carry: shorter forms are overlong.
constexpr std::array<char32_t, 5> MIN_FOR_LENGTH = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

size_t decode_utf8_char(std::string_view text, char32_t* ch) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = sequence_length(lead);
    if (length == 0 || length > text.size()) return 0;
    // The shift leaves just the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2 to 4.
    // For C3 A9 that gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t value = length == 1 ? lead : char32_t(lead & (0x7F >> length));
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) return 0;
        value = value << 6 | (next & 0x3F);
    }
    // C0 80 decodes to 0, below the 0x80 minimum for two bytes, and is refused here. *ch is
    // written only after this test.
    if (value < MIN_FOR_LENGTH[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *ch = value;
    return length;
}

std::vector<char32_t> decode_utf8(std::string_view text) {
    std::vector<char32_t> out;
    while (!text.empty()) {
        char32_t ch = 0;
        const size_t length = decode_utf8_char(text, &ch);
        if (length == 0) {
            // Dropping one byte lets the next one lead: C3 41 loses C3 but still yields U+0041.
            text.remove_prefix(1);
            continue;
        }
        out.push_back(ch);
        text.remove_prefix(length);
    }
    return out;
}

void append_utf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}
