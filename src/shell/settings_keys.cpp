// The key table of the settings screen, one row per code.

#include "shell/settings_keys.h"

namespace {

// Turns one key or click code into a change of the screen state by finding its row in a constant
// table and switching on the row's action. Moves between sections and items, and the acting code,
// are written straight into the state; plotting and left clicks are only reported back for the
// loop to carry out. The section handlers read the same last_key and section_item afterwards, so
// this step has to come before them in a pass.
enum class KeyAction : uint8_t {
    NOTHING,
    NEXT_SECTION,
    PREVIOUS_SECTION,
    PLOT,
    ACT,             // Enter acts like Space on the current item
    COMMAND,         // run the command item `argument` at once
    SELECT_SECTION,  // make section `argument` current
    ITEM_UP,
    ITEM_DOWN,       // brought back to the largest item when the section is handled
    CLICK,
};

// The argument has a meaning only for COMMAND (an item) and SELECT_SECTION (a section); rows of
// other actions leave it 0.
struct ScreenKey {
    KeyCode code = 0;
    KeyAction action = KeyAction::NOTHING;
    int16_t argument = 0;
};

constexpr ScreenKey SCREEN_KEYS[] = {
    {0, KeyAction::NOTHING},  // the first pass, before any key
    {KEY_TAB, KeyAction::NEXT_SECTION},
    {KEY_SHIFT_TAB, KeyAction::PREVIOUS_SECTION},
    {KEY_CTRL_ENTER, KeyAction::PLOT},
    {KEY_CTRL_P, KeyAction::PLOT},
    {CLICK_RIGHT, KeyAction::PLOT},
    {KEY_ENTER, KeyAction::ACT},
    {KEY_CTRL_Q, KeyAction::COMMAND, ITEM_QUIT},
    {KEY_CTRL_R, KeyAction::COMMAND, ITEM_RETRIEVE},
    {KEY_CTRL_S, KeyAction::COMMAND, ITEM_SAVE},
    {KEY_CTRL_V, KeyAction::COMMAND, ITEM_VIEW},
    {KEY_ESC, KeyAction::NOTHING},
    {KEY_SPACE, KeyAction::NOTHING},  // acted on by the section
    {KEY_F2, KeyAction::SELECT_SECTION, SECTION_FUNCTION},
    {KEY_F4, KeyAction::SELECT_SECTION, SECTION_STYLE},
    {KEY_F5, KeyAction::SELECT_SECTION, SECTION_AREA},
    {KEY_F6, KeyAction::SELECT_SECTION, SECTION_VARIABLES},
    {KEY_F8, KeyAction::SELECT_SECTION, SECTION_COMMANDS},
    {KEY_UP, KeyAction::ITEM_UP},
    {KEY_LEFT, KeyAction::ITEM_UP},
    {KEY_RIGHT, KeyAction::ITEM_DOWN},
    {KEY_DOWN, KeyAction::ITEM_DOWN},
    {CLICK_LEFT, KeyAction::CLICK},
};

// Gives null for a code without a row, which the caller turns into the beep. Code 0 has a row, so
// the first pass stays silent.
const ScreenKey* find_screen_key(KeyCode code) {
    for (const ScreenKey& entry : SCREEN_KEYS) {
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

}  // namespace

KeyOutcome apply_screen_key(SettingsScreenState& state, KeyCode key) {
    const ScreenKey* entry = find_screen_key(key);
    if (entry == nullptr) return KeyOutcome::BEEP;
    // Bound before the switch, so Up and Down move the item of the section that was current on
    // entry.
    int16_t& item = state.section_item[state.current_section];
    switch (entry->action) {
    case KeyAction::NOTHING: break;
    case KeyAction::NEXT_SECTION:
        state.current_section = int16_t((state.current_section + 1) % SECTION_COUNT);
        break;
    case KeyAction::PREVIOUS_SECTION:
        // SECTION_COUNT is added first to keep the dividend from going negative: from section 0 of
        // five, (0 + 5 - 1) % 5 gives 4, the last one.
        state.current_section = int16_t((state.current_section + SECTION_COUNT - 1) % SECTION_COUNT);
        break;
    case KeyAction::PLOT: return KeyOutcome::PLOT;
    case KeyAction::ACT: state.last_key = KEY_ACT; break;
    case KeyAction::COMMAND:
        // With section, item and acting code all set here, the section handler that follows in the
        // same pass runs the command without another key.
        state.current_section = SECTION_COMMANDS;
        state.section_item[SECTION_COMMANDS] = entry->argument;
        state.last_key = KEY_ACT;
        break;
    case KeyAction::SELECT_SECTION: state.current_section = entry->argument; break;
    case KeyAction::ITEM_UP:
        // Stops at 0 because items index the handler tables, and the handlers correct only the
        // upper end.
        if (item > 0) --item;
        break;
    case KeyAction::ITEM_DOWN: ++item; break;
    case KeyAction::CLICK: return KeyOutcome::CLICK;
    }
    return KeyOutcome::HANDLED;
}
