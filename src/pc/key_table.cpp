// The BIOS words of every key, as the standard PC keyboard BIOS buffers
// them, in the four shift columns.
#include "pc/key_table.h"

#include "pc/keyboard.h"

#include <array>

namespace pc {

namespace {

struct KeyWords {
    uint16_t normal = 0;
    uint16_t shift = 0;
    uint16_t ctrl = 0;
    uint16_t alt = 0;
};

// Indexed by scan code; 0 where a key puts nothing in the buffer.
constexpr std::array<KeyWords, SCAN_F12 + 1> KEY_WORDS{{
    {0, 0, 0, 0},                                  // 0x00
    {0x011B, 0x011B, 0x011B, 0x0100},              // Esc
    {0x0231, 0x0221, 0, 0x7800},                   // 1 !
    {0x0332, 0x0340, 0x0300, 0x7900},              // 2 @
    {0x0433, 0x0423, 0, 0x7A00},                   // 3 #
    {0x0534, 0x0524, 0, 0x7B00},                   // 4 $
    {0x0635, 0x0625, 0, 0x7C00},                   // 5 %
    {0x0736, 0x075E, 0x071E, 0x7D00},              // 6 ^
    {0x0837, 0x0826, 0, 0x7E00},                   // 7 &
    {0x0938, 0x092A, 0, 0x7F00},                   // 8 *
    {0x0A39, 0x0A28, 0, 0x8000},                   // 9 (   0x0A
    {0x0B30, 0x0B29, 0, 0x8100},                   // 0 )
    {0x0C2D, 0x0C5F, 0x0C1F, 0x8200},              // - _
    {0x0D3D, 0x0D2B, 0, 0x8300},                   // = +
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00},              // Backspace
    {0x0F09, 0x0F00, 0x9400, 0xA500},              // Tab
    {0x1071, 0x1051, 0x1011, 0x1000},              // Q
    {0x1177, 0x1157, 0x1117, 0x1100},              // W
    {0x1265, 0x1245, 0x1205, 0x1200},              // E
    {0x1372, 0x1352, 0x1312, 0x1300},              // R
    {0x1474, 0x1454, 0x1414, 0x1400},              // T       0x14
    {0x1579, 0x1559, 0x1519, 0x1500},              // Y
    {0x1675, 0x1655, 0x1615, 0x1600},              // U
    {0x1769, 0x1749, 0x1709, 0x1700},              // I
    {0x186F, 0x184F, 0x180F, 0x1800},              // O
    {0x1970, 0x1950, 0x1910, 0x1900},              // P
    {0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},              // [ {
    {0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},              // ] }
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},              // Enter
    {0, 0, 0, 0},                                  // Ctrl
    {0x1E61, 0x1E41, 0x1E01, 0x1E00},              // A       0x1E
    {0x1F73, 0x1F53, 0x1F13, 0x1F00},              // S
    {0x2064, 0x2044, 0x2004, 0x2000},              // D
    {0x2166, 0x2146, 0x2106, 0x2100},              // F
    {0x2267, 0x2247, 0x2207, 0x2200},              // G
    {0x2368, 0x2348, 0x2308, 0x2300},              // H
    {0x246A, 0x244A, 0x240A, 0x2400},              // J
    {0x256B, 0x254B, 0x250B, 0x2500},              // K
    {0x266C, 0x264C, 0x260C, 0x2600},              // L
    {0x273B, 0x273A, 0, 0x2700},                   // ; :
    {0x2827, 0x2822, 0, 0x2800},                   // ' "     0x28
    {0x2960, 0x297E, 0, 0x2900},                   // ` ~
    {0, 0, 0, 0},                                  // left Shift
    {0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},              // \ |
    {0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},              // Z
    {0x2D78, 0x2D58, 0x2D18, 0x2D00},              // X
    {0x2E63, 0x2E43, 0x2E03, 0x2E00},              // C
    {0x2F76, 0x2F56, 0x2F16, 0x2F00},              // V
    {0x3062, 0x3042, 0x3002, 0x3000},              // B
    {0x316E, 0x314E, 0x310E, 0x3100},              // N
    {0x326D, 0x324D, 0x320D, 0x3200},              // M       0x32
    {0x332C, 0x333C, 0, 0x3300},                   // , <
    {0x342E, 0x343E, 0, 0x3400},                   // . >
    {0x352F, 0x353F, 0, 0x3500},                   // / ?
    {0, 0, 0, 0},                                  // right Shift
    {0x372A, 0x372A, 0x9600, 0x3700},              // keypad *
    {0, 0, 0, 0},                                  // Alt
    {0x3920, 0x3920, 0x3920, 0x3920},              // Space
    {0, 0, 0, 0},                                  // Caps Lock
    {0x3B00, 0x5400, 0x5E00, 0x6800},              // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},              // F2      0x3C
    {0x3D00, 0x5600, 0x6000, 0x6A00},              // F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},              // F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},              // F5
    {0x4000, 0x5900, 0x6300, 0x6D00},              // F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},              // F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},              // F8
    {0x4300, 0x5C00, 0x6600, 0x7000},              // F9
    {0x4400, 0x5D00, 0x6700, 0x7100},              // F10
    {0, 0, 0, 0},                                  // Num Lock
    {0, 0, 0, 0},                                  // Scroll Lock   0x46
    {0x4700, 0x4737, 0x7700, 0},                   // keypad 7 Home
    {0x4800, 0x4838, 0x8D00, 0},                   // keypad 8 Up
    {0x4900, 0x4939, 0x8400, 0},                   // keypad 9 PgUp
    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00},              // keypad -
    {0x4B00, 0x4B34, 0x7300, 0},                   // keypad 4 Left
    {0x4C00, 0x4C35, 0x8F00, 0},                   // keypad 5
    {0x4D00, 0x4D36, 0x7400, 0},                   // keypad 6 Right
    {0x4E2B, 0x4E2B, 0x9000, 0x4E00},              // keypad +
    {0x4F00, 0x4F31, 0x7500, 0},                   // keypad 1 End
    {0x5000, 0x5032, 0x9100, 0},                   // keypad 2 Down  0x50
    {0x5100, 0x5133, 0x7600, 0},                   // keypad 3 PgDn
    {0x5200, 0x5230, 0x9200, 0},                   // keypad 0 Ins
    {0x5300, 0x532E, 0x9300, 0},                   // keypad . Del
    {0, 0, 0, 0},                                  // 0x54
    {0, 0, 0, 0},                                  // 0x55
    {0, 0, 0, 0},                                  // 0x56
    {0x8500, 0x8700, 0x8900, 0x8B00},              // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},              // F12
}};
static_assert(KEY_WORDS.size() == 0x59, "one row per scan code up to F12");

struct GreyKeyWords {
    uint8_t scan_code = 0;
    KeyWords words{};
};

// The separate cursor block, grey Enter and grey /: 0xE0 as character
// byte where a keypad key would give a digit or nothing.
constexpr std::array<GreyKeyWords, 12> GREY_KEY_WORDS{{
    {SCAN_ENTER, {0xE00D, 0xE00D, 0xE00A, 0xA600}},
    {SCAN_SLASH, {0xE02F, 0xE02F, 0x9500, 0xA400}},
    {SCAN_HOME, {0x47E0, 0x47E0, 0x77E0, 0x9700}},
    {SCAN_UP, {0x48E0, 0x48E0, 0x8DE0, 0x9800}},
    {SCAN_PGUP, {0x49E0, 0x49E0, 0x84E0, 0x9900}},
    {SCAN_LEFT, {0x4BE0, 0x4BE0, 0x73E0, 0x9B00}},
    {SCAN_RIGHT, {0x4DE0, 0x4DE0, 0x74E0, 0x9D00}},
    {SCAN_END, {0x4FE0, 0x4FE0, 0x75E0, 0x9F00}},
    {SCAN_DOWN, {0x50E0, 0x50E0, 0x91E0, 0xA000}},
    {SCAN_PGDN, {0x51E0, 0x51E0, 0x76E0, 0xA100}},
    {SCAN_INS, {0x52E0, 0x52E0, 0x92E0, 0xA200}},
    {SCAN_DEL, {0x53E0, 0x53E0, 0x93E0, 0xA300}},
}};

// Alt wins over Ctrl, Ctrl over Shift, as in the keyboard BIOS.
uint16_t pick(const KeyWords& w, uint8_t shift_state) {
    if ((shift_state & SHIFT_ALT) != 0) return w.alt;
    if ((shift_state & SHIFT_CTRL) != 0) return w.ctrl;
    if ((shift_state & (SHIFT_LEFT | SHIFT_RIGHT)) != 0) return w.shift;
    return w.normal;
}

}  // namespace

uint16_t bios_key_word(uint8_t scan_code, uint8_t shift_state, bool grey) {
    if (grey) {
        for (const GreyKeyWords& g : GREY_KEY_WORDS) {
            if (g.scan_code == scan_code) return pick(g.words, shift_state);
        }
    }
    if (scan_code >= KEY_WORDS.size()) return 0;
    return pick(KEY_WORDS[scan_code], shift_state);
}

}  // namespace pc
