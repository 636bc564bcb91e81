/*
 * Translates SDL's scancodes and modifier bits into the words a PC's BIOS gives for keys.
 * pc_key_for_scancode looks a key up in a constant table, and key_word joins it with the
 * modifiers, settling the keypad's Num Lock cases itself and leaving the rest to bios_key_word. A
 * key without a PC counterpart has scan 0 and ends as word 0, which means no word. Nothing is kept
 * between calls.
 */
#include "frontend/sdl/key_map.h"

#include "pc/key_table.h"
#include "pc/keyboard.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <array>

namespace {

using namespace pc;

constexpr PcKey NONE{};
constexpr PcKey key(uint8_t scan) { return PcKey{scan, false, 0}; }
// The flag tells apart keys that share a scan code: the Up arrow and keypad 8 both carry SCAN_UP.
constexpr PcKey grey(uint8_t scan) { return PcKey{scan, true, 0}; }
// A non-zero character is what marks a key as subject to Num Lock in key_word.
constexpr PcKey keypad(uint8_t scan, char digit) {
    return PcKey{scan, false, static_cast<uint8_t>(digit)};
}

// Indexed by SDL scancode; the keys past the non-US backslash have no PC
// counterpart.
constexpr int KEY_MAP_SIZE = SDL_SCANCODE_NONUSBACKSLASH + 1;
// Position is the only link to a scancode, so an entry added or dropped shifts every key after it.
constexpr std::array<PcKey, KEY_MAP_SIZE> KEY_MAP = {{
    // 0: unknown, three unused, A..F
    NONE, NONE, NONE, NONE, key(SCAN_A), key(SCAN_B), key(SCAN_C), key(SCAN_D),
    key(SCAN_E), key(SCAN_F),
    // 10: G..P
    key(SCAN_G), key(SCAN_H), key(SCAN_I), key(SCAN_J), key(SCAN_K), key(SCAN_L),
    key(SCAN_M), key(SCAN_N), key(SCAN_O), key(SCAN_P),
    // 20: Q..Z
    key(SCAN_Q), key(SCAN_R), key(SCAN_S), key(SCAN_T), key(SCAN_U), key(SCAN_V),
    key(SCAN_W), key(SCAN_X), key(SCAN_Y), key(SCAN_Z),
    // 30: 1..9, 0
    key(SCAN_1), key(SCAN_2), key(SCAN_3), key(SCAN_4), key(SCAN_5), key(SCAN_6),
    key(SCAN_7), key(SCAN_8), key(SCAN_9), key(SCAN_0),
    // 40: Return, Escape, Backspace, Tab, Space, - = [ ] backslash
    key(SCAN_ENTER), key(SCAN_ESC), key(SCAN_BACKSPACE), key(SCAN_TAB), key(SCAN_SPACE),
    key(SCAN_MINUS), key(SCAN_EQUALS), key(SCAN_LEFT_BRACKET), key(SCAN_RIGHT_BRACKET),
    key(SCAN_BACKSLASH),
    // 50: ISO #, ; ' ` , . /, Caps Lock, F1, F2
    key(SCAN_BACKSLASH), key(SCAN_SEMICOLON), key(SCAN_APOSTROPHE), key(SCAN_BACKQUOTE),
    key(SCAN_COMMA), key(SCAN_PERIOD), key(SCAN_SLASH), NONE, key(SCAN_F1), key(SCAN_F2),
    // 60: F3..F12
    key(SCAN_F3), key(SCAN_F4), key(SCAN_F5), key(SCAN_F6), key(SCAN_F7), key(SCAN_F8),
    key(SCAN_F9), key(SCAN_F10), key(SCAN_F11), key(SCAN_F12),
    // 70: Print Screen, Scroll Lock, Pause, Insert, Home, Page Up, Delete, End,
    //     Page Down, Right
    NONE, NONE, NONE, grey(SCAN_INS), grey(SCAN_HOME), grey(SCAN_PGUP), grey(SCAN_DEL),
    grey(SCAN_END), grey(SCAN_PGDN), grey(SCAN_RIGHT),
    // 80: Left, Down, Up, Num Lock, keypad / * - + Enter, keypad 1
    grey(SCAN_LEFT), grey(SCAN_DOWN), grey(SCAN_UP), NONE, grey(SCAN_SLASH),
    key(SCAN_KP_MULTIPLY), key(SCAN_KP_MINUS), key(SCAN_KP_PLUS), grey(SCAN_ENTER),
    keypad(SCAN_END, '1'),
    // 90: keypad 2..9, 0, .
    keypad(SCAN_DOWN, '2'), keypad(SCAN_PGDN, '3'), keypad(SCAN_LEFT, '4'),
    keypad(SCAN_KP_5, '5'), keypad(SCAN_RIGHT, '6'), keypad(SCAN_HOME, '7'),
    keypad(SCAN_UP, '8'), keypad(SCAN_PGUP, '9'), keypad(SCAN_INS, '0'),
    keypad(SCAN_DEL, '.'),
    // 100: ISO backslash
    key(SCAN_EXTRA_BACKSLASH),
}};
static_assert(KEY_MAP.size() == SDL_SCANCODE_NONUSBACKSLASH + 1);
// A std::array given too few entries fills up with empty keys and keeps its size, so these checks
// at several positions are what catch a shifted table.
static_assert(KEY_MAP[SDL_SCANCODE_Z].scan == SCAN_Z);
static_assert(KEY_MAP[SDL_SCANCODE_0].scan == SCAN_0);
static_assert(KEY_MAP[SDL_SCANCODE_SLASH].scan == SCAN_SLASH);
static_assert(KEY_MAP[SDL_SCANCODE_F12].scan == SCAN_F12);
static_assert(KEY_MAP[SDL_SCANCODE_UP].scan == SCAN_UP && KEY_MAP[SDL_SCANCODE_UP].grey);
static_assert(KEY_MAP[SDL_SCANCODE_KP_ENTER].scan == SCAN_ENTER);
static_assert(KEY_MAP[SDL_SCANCODE_KP_PERIOD].numlock_char == '.');

// SDL modifier bit -> BIOS shift-state bit.
struct ModifierBit {
    uint16_t sdl = 0;
    uint8_t bios = 0;
};
constexpr uint8_t SHIFT_NUM_LOCK = 0x20;
constexpr uint8_t SHIFT_CAPS_LOCK = 0x40;
// KMOD_CTRL and KMOD_ALT are masks of the left and right keys together, so either side sets the
// BIOS bit; the Shift keys keep a bit each.
constexpr std::array<ModifierBit, 6> MODIFIER_BITS = {{
    {KMOD_RSHIFT, SHIFT_RIGHT},
    {KMOD_LSHIFT, SHIFT_LEFT},
    {KMOD_CTRL, SHIFT_CTRL},
    {KMOD_ALT, SHIFT_ALT},
    {KMOD_NUM, SHIFT_NUM_LOCK},
    {KMOD_CAPS, SHIFT_CAPS_LOCK},
}};

}  // namespace

PcKey pc_key_for_scancode(int sdl_scancode) {
    // The range test comes before the cast to size_t; a scancode outside the table becomes a key
    // that gives no word.
    if (sdl_scancode < 0 || sdl_scancode >= KEY_MAP_SIZE) return NONE;
    return KEY_MAP[static_cast<size_t>(sdl_scancode)];
}

uint8_t bios_shift_state_from_sdl(uint16_t sdl_mod) {
    uint8_t state = 0;
    for (const ModifierBit& bit : MODIFIER_BITS) {
        // Any one bit of a mask is enough, so right Ctrl alone sets SHIFT_CTRL.
        if (sdl_mod & bit.sdl) state |= bit.bios;
    }
    return state;
}

uint16_t key_word(const PcKey& key, uint16_t sdl_mod) {
    if (key.scan == 0) return 0;
    const uint8_t shift = bios_shift_state_from_sdl(sdl_mod);
    // The keyboard table knows the four shift keys; the locks are ours.
    const uint8_t held = shift & (SHIFT_RIGHT | SHIFT_LEFT | SHIFT_CTRL | SHIFT_ALT);
    // With Ctrl or Alt held, a keypad key skips this branch and its Num Lock state no longer
    // matters.
    if (key.numlock_char != 0 && (held & (SHIFT_CTRL | SHIFT_ALT)) == 0) {
        const bool num_lock = (shift & SHIFT_NUM_LOCK) != 0;
        const bool shifted = (held & (SHIFT_RIGHT | SHIFT_LEFT)) != 0;
        // Shift reverses Num Lock: exactly one of the two gives the character, both or neither the
        // navigation key. Keypad 7 with Num Lock on and no Shift has scan 0x47 and '7' (0x37), so
        // its word is 0x4737.
        if (num_lock != shifted) return static_cast<uint16_t>(key.scan << 8 | key.numlock_char);
        // Shift is passed as 0 because it has already been used up in cancelling Num Lock; with
        // neither on, there is none to pass.
        return pc::bios_key_word(key.scan, 0, false);
    }
    return pc::bios_key_word(key.scan, held, key.grey);
}
