#include "pc/host_names.h"

#include "pc/codepage437.h"
#include "pc/utf8.h"

#include <algorithm>
#include <array>

namespace pc {

namespace {

constexpr std::string_view DOS_SPECIAL = "\\:*?";

// True for the capitals whose small letter is 0x20 above them: ASCII, and
// Latin-1 (of which code page 437 has Ç Ä Å É Æ Ö Ü Ñ).
bool is_capital(char32_t ch) {
    return (ch >= U'A' && ch <= U'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7);
}

// Each code page 437 code to the code of its small letter, or to itself.
const std::array<uint8_t, 256> FOLD = [] {
    std::array<uint8_t, 256> fold{};
    for (int code = 0; code < 256; ++code) {
        fold[size_t(code)] = uint8_t(code);
        const char32_t ch = cp437_to_unicode(uint8_t(code));
        const int small = is_capital(ch) ? unicode_to_cp437(ch + 0x20) : -1;
        if (small >= 0) fold[size_t(code)] = uint8_t(small);
    }
    return fold;
}();

char dos_code_of(char32_t ch) {
    const int code = unicode_to_cp437(ch);
    if (code < 0x20 || DOS_SPECIAL.find(char(code)) != std::string_view::npos) return DOS_NAME_MARK;
    return char(code);
}

}  // namespace

std::string host_name_from_dos(std::string_view dos_name) {
    std::string host;
    host.reserve(dos_name.size());
    for (const char c : dos_name) {
        const auto code = static_cast<uint8_t>(c);
        if (code < 0x80) host += c;
        else append_utf8(host, cp437_to_unicode(code));
    }
    return host;
}

std::string dos_name_from_host(std::string_view host_name) {
    std::string dos;
    dos.reserve(host_name.size());
    while (!host_name.empty()) {
        char32_t ch = 0;
        const size_t length = decode_utf8_char(host_name, &ch);
        dos += length == 0 ? DOS_NAME_MARK : dos_code_of(ch);
        host_name.remove_prefix(std::max<size_t>(length, 1));
    }
    return dos;
}

char dos_small_letter(char code) { return char(FOLD[static_cast<uint8_t>(code)]); }

bool dos_name_matches(std::string_view host_name, std::string_view dos_name) {
    const std::string form = dos_name_from_host(host_name);
    return std::equal(form.begin(), form.end(), dos_name.begin(), dos_name.end(),
                      [](char a, char b) { return dos_small_letter(a) == dos_small_letter(b); });
}

}  // namespace pc
