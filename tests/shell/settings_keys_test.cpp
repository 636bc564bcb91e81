// The key table of the settings screen, tried on the loop state alone.

#include "shell/settings_keys.h"

#include <gtest/gtest.h>

namespace {

// Runs apply_screen_key on a bare SettingsScreenState, with no machine or screen set up. Each
// table row gives a starting section and item, one key code, and the outcome, section, item and
// last_key expected afterwards. The first test builds a new state for every row, so rows do not
// depend on their order. The second applies two keys to one state, to show that each section
// remembers its own item.
struct KeyCase {
    const char* name;
    KeyCode key;
    int16_t section_before;
    int16_t item_before;
    KeyOutcome outcome;
    int16_t section_after;
    int16_t item_after;   // of section_after
    // KEY_SPACE in the rows where the key acts on an item: Enter on the current one, Ctrl+Q,
    // Ctrl+R, Ctrl+S and Ctrl+V on a command they first make current. The other rows expect the
    // marker value to survive.
    KeyCode last_key_after;
};

// Has to differ from every code the handler may store in last_key, or a write could pass for no
// write.
constexpr KeyCode UNTOUCHED = 0x7777;

// A row that changes section expects the new section's starting item, which is 1 for
// SECTION_FUNCTION and 0 for the others reached by Tab or a function key. Left stops at 0, but
// Down has no upper limit here: item 1 of SECTION_FUNCTION becomes 2.
const KeyCase KEY_CASES[] = {
    {"first pass", 0, SECTION_STYLE, 2, KeyOutcome::HANDLED, SECTION_STYLE, 2, UNTOUCHED},
    {"Tab", KEY_TAB, SECTION_FUNCTION, 1, KeyOutcome::HANDLED, SECTION_STYLE, 0, UNTOUCHED},
    {"Tab wraps", KEY_TAB, SECTION_COMMANDS, 3, KeyOutcome::HANDLED, SECTION_FUNCTION, 1, UNTOUCHED},
    {"Shift+Tab wraps", KEY_SHIFT_TAB, SECTION_FUNCTION, 1, KeyOutcome::HANDLED, SECTION_COMMANDS, 0,
     UNTOUCHED},
    {"Ctrl+Enter", KEY_CTRL_ENTER, SECTION_AREA, 2, KeyOutcome::PLOT, SECTION_AREA, 2, UNTOUCHED},
    {"Ctrl+P", KEY_CTRL_P, SECTION_AREA, 2, KeyOutcome::PLOT, SECTION_AREA, 2, UNTOUCHED},
    {"right click", CLICK_RIGHT, SECTION_AREA, 2, KeyOutcome::PLOT, SECTION_AREA, 2, UNTOUCHED},
    {"Enter acts", KEY_ENTER, SECTION_STYLE, 3, KeyOutcome::HANDLED, SECTION_STYLE, 3, KEY_SPACE},
    {"Ctrl+Q", KEY_CTRL_Q, SECTION_FUNCTION, 1, KeyOutcome::HANDLED, SECTION_COMMANDS, 6, KEY_SPACE},
    {"Ctrl+R", KEY_CTRL_R, SECTION_FUNCTION, 1, KeyOutcome::HANDLED, SECTION_COMMANDS, 3, KEY_SPACE},
    {"Ctrl+S", KEY_CTRL_S, SECTION_FUNCTION, 1, KeyOutcome::HANDLED, SECTION_COMMANDS, 2, KEY_SPACE},
    {"Ctrl+V", KEY_CTRL_V, SECTION_FUNCTION, 1, KeyOutcome::HANDLED, SECTION_COMMANDS, 1, KEY_SPACE},
    {"Esc", KEY_ESC, SECTION_AREA, 4, KeyOutcome::HANDLED, SECTION_AREA, 4, UNTOUCHED},
    {"Space", KEY_SPACE, SECTION_AREA, 4, KeyOutcome::HANDLED, SECTION_AREA, 4, UNTOUCHED},
    {"F2", KEY_F2, SECTION_COMMANDS, 0, KeyOutcome::HANDLED, SECTION_FUNCTION, 1, UNTOUCHED},
    {"F4", KEY_F4, SECTION_COMMANDS, 0, KeyOutcome::HANDLED, SECTION_STYLE, 0, UNTOUCHED},
    {"F5", KEY_F5, SECTION_COMMANDS, 0, KeyOutcome::HANDLED, SECTION_AREA, 0, UNTOUCHED},
    {"F6", KEY_F6, SECTION_COMMANDS, 0, KeyOutcome::HANDLED, SECTION_VARIABLES, 0, UNTOUCHED},
    {"F8", KEY_F8, SECTION_FUNCTION, 1, KeyOutcome::HANDLED, SECTION_COMMANDS, 0, UNTOUCHED},
    {"Up", KEY_UP, SECTION_STYLE, 2, KeyOutcome::HANDLED, SECTION_STYLE, 1, UNTOUCHED},
    {"Left stops at 0", KEY_LEFT, SECTION_STYLE, 0, KeyOutcome::HANDLED, SECTION_STYLE, 0, UNTOUCHED},
    {"Down past the last", KEY_DOWN, SECTION_FUNCTION, 1, KeyOutcome::HANDLED, SECTION_FUNCTION, 2,
     UNTOUCHED},
    {"Right", KEY_RIGHT, SECTION_AREA, 0, KeyOutcome::HANDLED, SECTION_AREA, 1, UNTOUCHED},
    {"left click", CLICK_LEFT, SECTION_AREA, 0, KeyOutcome::CLICK, SECTION_AREA, 0, UNTOUCHED},
    // Modifiers make other codes, which only beep.
    {"Shift+click", CLICK_LEFT | KC_SHIFT, SECTION_AREA, 0, KeyOutcome::BEEP, SECTION_AREA, 0, UNTOUCHED},
    {"both buttons", CLICK_BOTH, SECTION_AREA, 0, KeyOutcome::BEEP, SECTION_AREA, 0, UNTOUCHED},
    {"Shift+Right", KEY_SHIFT_RIGHT, SECTION_AREA, 0, KeyOutcome::BEEP, SECTION_AREA, 0, UNTOUCHED},
    {"a letter", 'a', SECTION_AREA, 0, KeyOutcome::BEEP, SECTION_AREA, 0, UNTOUCHED},
    {"F3", KEY_F3, SECTION_AREA, 0, KeyOutcome::BEEP, SECTION_AREA, 0, UNTOUCHED},
};

}  // namespace

TEST(SettingsKeys, EveryCodeDoesWhatTheTableSays) {
    for (const KeyCase& c : KEY_CASES) {
        // Given the state with a section and its item current
        SettingsScreenState state;
        state.current_section = c.section_before;
        // Only this section's slot is set; the others keep the defaults of a new state.
        state.section_item[c.section_before] = c.item_before;
        state.last_key = UNTOUCHED;

        // When the key is applied
        const KeyOutcome outcome = apply_screen_key(state, c.key);

        // Then the outcome, section, item and acting code are the table's
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(state.current_section, c.section_after) << c.name;
        // Reads the slot of the section arrived at. In "Tab wraps" SECTION_COMMANDS was set to 3,
        // yet the 1 expected is SECTION_FUNCTION's default.
        EXPECT_EQ(state.section_item[c.section_after], c.item_after) << c.name;
        EXPECT_EQ(state.last_key, c.last_key_after) << c.name;
    }
}

TEST(SettingsKeys, ItemsOfOtherSectionsAreKept) {
    SettingsScreenState state;
    // Not the default 0, so a section change that reset the item would show.
    state.section_item[SECTION_AREA] = 3;
    state.current_section = SECTION_STYLE;
    // Moves SECTION_STYLE from its default 0 to 1, before F5 leaves that section.
    apply_screen_key(state, KEY_DOWN);
    apply_screen_key(state, KEY_F5);
    EXPECT_EQ(state.section_item[SECTION_STYLE], 1);
    EXPECT_EQ(state.section_item[SECTION_AREA], 3);
    EXPECT_EQ(state.current_section, SECTION_AREA);
}
