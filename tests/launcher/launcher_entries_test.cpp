// Which entry a key or a click picks.

#include "launcher/launcher_entries.h"
#include "launcher_fixture.h"

namespace {

// The middle of a text cell of the 80 x 25 screen on the 640 x 200 virtual screen.
int16_t virtual_x(int col) { return static_cast<int16_t>((col - 1) * 8 + 4); }
// Rows count from 1 and are 8 units high, so row 13 gives 12 * 8 + 4 = 100, the middle of its band
// from 96 to 103.
int16_t virtual_y(int row) { return static_cast<int16_t>((row - 1) * 8 + 4); }

// A null entry becomes a readable text, so picks and non-picks go through the same string
// comparison.
const char* menu_text_of(const LauncherEntry* entry) { return entry ? entry->menu_text : "(ignored)"; }

}  // namespace

TEST_F(LauncherTest, DigitsPickTheirEntriesAndOtherKeysNone) {
    struct Case {
        KeyCode code;
        const char* picked;
    };
    const Case cases[] = {
        {'1', "1) Dravik"},  {'2', "2) Ostrel"},  {'3', "3) Fennick"}, {'4', "4) Velmora"},
        {'5', "5) Quillby"}, {'6', "6) Marrant"}, {'0', "0) Exit"},    {'7', "(ignored)"},
        {'9', "(ignored)"},  {'a', "(ignored)"},  {KEY_ENTER, "(ignored)"}, {KEY_ESC, "(ignored)"},
        {KEY_F1, "(ignored)"}, {KEY_DOWN, "(ignored)"}, {KEY_CTRL_P, "(ignored)"},
    };
    for (const Case& c : cases) {
        // The pointer rests on row 13, where a plain left click picks 4) Velmora, so the ignored
        // keys also show that a key does not fall back on the position.
        EXPECT_STREQ(menu_text_of(entry_chosen_by(c.code, virtual_x(40), virtual_y(13))), c.picked)
            << "code " << std::hex << c.code;
    }
}

TEST_F(LauncherTest, LeftClickPicksByRowWhateverTheColumn) {
    struct Case {
        int row;
        int col;
        const char* picked;
    };
    // The entries sit on the odd rows 7 to 19 and react from column 1 to column 80, well outside
    // their text. The rows between them, the title row and the prompt row 22 pick nothing.
    const Case cases[] = {
        {7, 1, "1) Dravik"},    {9, 80, "2) Ostrel"},   {11, 20, "3) Fennick"},
        {13, 1, "4) Velmora"},  {13, 70, "4) Velmora"}, {13, 80, "4) Velmora"},
        {15, 17, "5) Quillby"}, {17, 5, "6) Marrant"},  {19, 60, "0) Exit"},
        {1, 1, "(ignored)"},    {6, 20, "(ignored)"},   {8, 20, "(ignored)"},
        {12, 20, "(ignored)"},  {20, 20, "(ignored)"},  {22, 34, "(ignored)"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(menu_text_of(entry_chosen_by(CLICK_LEFT, virtual_x(c.col), virtual_y(c.row))), c.picked)
            << "row " << c.row << " col " << c.col;
    }
}

TEST_F(LauncherTest, OnlyAPlainLeftClickPicksARow) {
    // All of these are sent at row 13, which a plain left click would pick, so a null result comes
    // from the button or the shift state.
    const KeyCode other_clicks[] = {
        CLICK_RIGHT,
        CLICK_BOTH,
        static_cast<KeyCode>(KC_MIDDLE_BUTTON | KC_PLAIN),
        static_cast<KeyCode>(KC_LEFT_BUTTON | KC_SHIFT),
        static_cast<KeyCode>(KC_LEFT_BUTTON | KC_CTRL),
        static_cast<KeyCode>(KC_LEFT_BUTTON | KC_ALT),
    };
    for (KeyCode code : other_clicks) {
        EXPECT_EQ(entry_chosen_by(code, virtual_x(20), virtual_y(13)), nullptr) << std::hex << code;
    }
}
