// Key names and typed characters to BIOS words, through the machine's key table.
#include "frontend/headless/key_names.h"

#include "pc/utf8.h"

#include "pc/codepage437.h"
#include "pc/key_table.h"
#include "pc/keyboard.h"

#include <array>
#include <cctype>
#include <strings.h>

namespace {

// The grey flag is passed on to bios_key_word, which takes it beside the scan code and the
// modifiers.
struct NamedKey {
    std::string_view name;
    uint8_t scan_code = 0;
    bool grey = false;
};

constexpr std::array<NamedKey, 27> NAMED_KEYS{{
    {"Enter", pc::SCAN_ENTER, false},
    {"Esc", pc::SCAN_ESC, false},
    {"Tab", pc::SCAN_TAB, false},
    {"Backspace", pc::SCAN_BACKSPACE, false},
    {"Space", pc::SCAN_SPACE, false},
    {"Up", pc::SCAN_UP, true},
    {"Down", pc::SCAN_DOWN, true},
    {"Left", pc::SCAN_LEFT, true},
    {"Right", pc::SCAN_RIGHT, true},
    {"Home", pc::SCAN_HOME, true},
    {"End", pc::SCAN_END, true},
    {"PgUp", pc::SCAN_PGUP, true},
    {"PgDn", pc::SCAN_PGDN, true},
    {"Ins", pc::SCAN_INS, true},
    {"Del", pc::SCAN_DEL, true},
    {"F1", pc::SCAN_F1, false},
    {"F2", pc::SCAN_F2, false},
    {"F3", pc::SCAN_F3, false},
    {"F4", pc::SCAN_F4, false},
    {"F5", pc::SCAN_F5, false},
    {"F6", pc::SCAN_F6, false},
    {"F7", pc::SCAN_F7, false},
    {"F8", pc::SCAN_F8, false},
    {"F9", pc::SCAN_F9, false},
    {"F10", pc::SCAN_F10, false},
    {"F11", pc::SCAN_F11, false},
    {"F12", pc::SCAN_F12, false},
}};

struct Modifier {
    std::string_view prefix;
    uint8_t bits = 0;
};

constexpr std::array<Modifier, 3> MODIFIERS{{
    {"Shift+", pc::SHIFT_LEFT},
    {"Ctrl+", pc::SHIFT_CTRL},
    {"Alt+", pc::SHIFT_ALT},
}};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    // The sizes are compared first because strncasecmp looks at a.size() characters only: without
    // that check "F1" would match "F10".
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The main-block key whose plain or Shift word carries the character.
bool key_of_ascii(char ch, uint8_t* scan_code, bool* shifted) {
    // Scan codes are tried upwards and the first match wins, so a character found on two keys gets
    // the lower scan code. On one key the plain word is tried before the Shift word.
    for (int scan = 1; scan <= pc::SCAN_F12; ++scan) {
        const auto s = static_cast<uint8_t>(scan);
        if ((pc::bios_key_word(s, 0, false) & 0xFF) == static_cast<unsigned char>(ch)) {
            *scan_code = s;
            *shifted = false;
            return true;
        }
        if ((pc::bios_key_word(s, pc::SHIFT_LEFT, false) & 0xFF) == static_cast<unsigned char>(ch)) {
            *scan_code = s;
            *shifted = true;
            return true;
        }
    }
    return false;
}

}  // namespace

bool key_press_from_char(char32_t ch, KeyPress* out) {
    uint8_t scan = 0;
    bool shifted = false;
    // The range check must come before the cast to char: U+0141 would otherwise be cut to 0x41 and
    // typed as "A".
    if (ch < 0x80 && key_of_ascii(static_cast<char>(ch), &scan, &shifted)) {
        const uint8_t shift_state = shifted ? pc::SHIFT_LEFT : 0;
        *out = KeyPress{pc::bios_key_word(scan, shift_state, false), shift_state};
        return true;
    }
    // Typed as Alt + keypad digits: the code alone, scan code 0.
    const int code = unicode_to_cp437(ch);
    if (code <= 0) return false;
    *out = KeyPress{static_cast<uint16_t>(code), 0};
    return true;
}

bool key_press_from_name(std::string_view name, KeyPress* out) {
    uint8_t modifiers = 0;
    // Passes repeat until one strips nothing, which is what allows any order. "Ctrl+Shift+F1"
    // loses "Ctrl+" in the first pass, "Shift+" in the second, and the third ends the loop. A bare
    // "Shift+" is not stripped, since something must remain after the prefix; it then matches no
    // key and is refused.
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const Modifier& mod : MODIFIERS) {
            if (name.size() > mod.prefix.size() && equal_ignoring_case(name.substr(0, mod.prefix.size()), mod.prefix)) {
                modifiers |= mod.bits;
                name.remove_prefix(mod.prefix.size());
                stripped = true;
            }
        }
    }
    for (const NamedKey& key : NAMED_KEYS) {
        if (equal_ignoring_case(name, key.name)) {
            *out = KeyPress{pc::bios_key_word(key.scan_code, modifiers, key.grey), modifiers};
            return true;
        }
    }
    char32_t ch = 0;
    // The one decoded character must use up the whole name, so "ab" is refused while a multi-byte
    // "ü" passes.
    if (name.empty() || decode_utf8_char(name, &ch) != name.size()) return false;
    if (modifiers == 0) return key_press_from_char(ch, out);
    // With modifiers named, they alone are held: "Ctrl+P" is Ctrl and the P key.
    uint8_t scan = 0;
    // Filled in by the lookup but deliberately not used: "Ctrl+P" finds the P key through its
    // Shift word, yet the result carries Ctrl alone.
    bool shifted = false;
    if (ch < 0x80 && key_of_ascii(static_cast<char>(ch), &scan, &shifted)) {
        *out = KeyPress{pc::bios_key_word(scan, modifiers, false), modifiers};
        return true;
    }
    // A character with no key of its own keeps its code page word whatever modifiers are named;
    // only the shift state changes.
    if (!key_press_from_char(ch, out)) return false;
    out->shift_state = modifiers;
    return true;
}
