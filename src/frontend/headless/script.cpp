// Script lines to timed events: one small reader per command, chosen from a table.
#include "frontend/headless/script.h"

#include "pc/utf8.h"

#include "frontend/headless/key_names.h"
#include "frontend/headless/snapshot_file.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"

#include <array>
#include <charconv>
#include <string>
#include <strings.h>

namespace {

// What one line leaves behind for later ones. `wait` and `async` add no event themselves: they
// store their values here, and the next add_input uses them up.
struct Reader {
    Script* script = nullptr;
    uint32_t extra_wait_ms = 0;     // from `wait` lines since the last input event
    bool next_async = false;
    uint32_t async_ms = 0;
    int line_number = 0;
};

// The blank-separated words of a line; a word starting with '#' at or after
// index first_comment ends the line.
std::vector<std::string_view> words_of(std::string_view text, size_t first_comment) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        words.push_back(text.substr(i, end - i));
        i = end;
    }
    // With first_comment 1, "click left # note" is cut to two words. With 2, "key # # note" keeps
    // the first '#' as the key's name and drops the rest.
    for (size_t w = first_comment; w < words.size(); ++w) {
        if (words[w][0] == '#') {
            words.resize(w);
            break;
        }
    }
    return words;
}

bool parse_int(std::string_view word, int* value) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, *value);
    // The whole word must be a number that fits an int: "12x" stops before the end, and a value
    // too large sets ec.
    return result.ec == std::errc{} && result.ptr == end;
}

bool parse_ms(std::string_view word, uint32_t* ms) {
    int value = 0;
    // Negative values are refused before the cast, which would turn -1 into a wait of some 49
    // days.
    if (!parse_int(word, &value) || value < 0) return false;
    *ms = static_cast<uint32_t>(value);
    return true;
}

// Adds an input event timed by the script so far.
void add_input(Reader& r, ScriptEvent e) {
    // An async delay replaces the usual gap, while waits are added to either. After "wait 500" an
    // event comes at EVENT_GAP_MS + 500; with "async 20" as well, at 520. Both are cleared below,
    // so they count for one event only.
    e.after_ms = (r.next_async ? r.async_ms : EVENT_GAP_MS) + r.extra_wait_ms;
    e.async = r.next_async;
    e.line_number = r.line_number;
    r.extra_wait_ms = 0;
    r.next_async = false;
    r.script->events.push_back(e);
}

// An event that follows the previous one of the same command at a fixed gap.
void add_follow_up(Reader& r, ScriptEvent e, uint32_t after_ms) {
    // The pending wait and async are left out here: the add_input call before it has already used
    // them for the command's first event.
    e.after_ms = after_ms;
    e.line_number = r.line_number;
    r.script->events.push_back(e);
}

bool button_of(std::string_view word, uint16_t* button) {
    constexpr std::array<std::pair<std::string_view, uint16_t>, 3> BUTTONS{{
        {"left", pc::BUTTON_LEFT}, {"right", pc::BUTTON_RIGHT}, {"middle", pc::BUTTON_MIDDLE}}};
    for (const auto& [name, bit] : BUTTONS) {
        if (word.size() == name.size() && strncasecmp(word.data(), name.data(), name.size()) == 0) {
            *button = bit;
            return true;
        }
    }
    return false;
}

// "Shift", "Ctrl+Alt", "Shift Ctrl": the modifiers held during a click.
bool modifiers_of(const std::vector<std::string_view>& words, size_t first, uint8_t* bits) {
    constexpr std::array<std::pair<std::string_view, uint8_t>, 3> NAMES{{
        {"shift", pc::SHIFT_LEFT}, {"ctrl", pc::SHIFT_CTRL}, {"alt", pc::SHIFT_ALT}}};
    for (size_t w = first; w < words.size(); ++w) {
        std::string_view rest = words[w];
        // Each turn takes the name up to the next '+': "Ctrl+Alt" gives "Ctrl", then "Alt". An
        // empty name, as in "Ctrl++Alt", is unknown and fails the line. Bits are ORed in, so
        // naming a modifier twice changes nothing.
        while (!rest.empty()) {
            const size_t plus = rest.find('+');
            const std::string_view name = rest.substr(0, plus);
            bool known = false;
            for (const auto& [n, bit] : NAMES) {
                if (name.size() == n.size() && strncasecmp(name.data(), n.data(), n.size()) == 0) {
                    *bits |= bit;
                    known = true;
                }
            }
            if (!known) return false;
            rest = plus == std::string_view::npos ? std::string_view{} : rest.substr(plus + 1);
        }
    }
    return true;
}

using Words = std::vector<std::string_view>;

bool read_key(Reader& r, const Words& w, std::string_view) {
    KeyPress k;
    if (w.size() != 2 || !key_press_from_name(w[1], &k)) return false;
    ScriptEvent e;
    e.kind = ScriptEventKind::KEY;
    e.key_word = k.word;
    e.shift_state = k.shift_state;
    add_input(r, e);
    return true;
}

// Works on the raw rest of the line instead of the words, so blanks and '#' are typed too. All
// characters are decoded before the first event is added, so a line that fails adds none. A
// pending wait or async applies to the first character; the others follow EVENT_GAP_MS apart.
bool read_type(Reader& r, const Words&, std::string_view rest) {
    std::vector<KeyPress> keys;
    while (!rest.empty()) {
        char32_t ch = 0;
        size_t length = 0;
        KeyPress k;
        length = decode_utf8_char(rest, &ch);
        if (length == 0 || !key_press_from_char(ch, &k)) return false;
        keys.push_back(k);
        rest.remove_prefix(length);
    }
    for (const KeyPress& k : keys) {
        ScriptEvent e;
        e.kind = ScriptEventKind::KEY;
        e.key_word = k.word;
        e.shift_state = k.shift_state;
        add_input(r, e);
    }
    return true;
}

// Shared by the three commands that take two numbers; the minimum is the lowest value allowed for
// both. There is no upper limit beyond that of int.
bool read_position(Reader& r, const Words& w, ScriptEventKind kind, int minimum) {
    ScriptEvent e;
    e.kind = kind;
    if (w.size() != 3 || !parse_int(w[1], &e.x) || !parse_int(w[2], &e.y)) return false;
    if (e.x < minimum || e.y < minimum) return false;
    add_input(r, e);
    return true;
}

bool read_mouse(Reader& r, const Words& w, std::string_view) {
    // The minimum is the lowest signed 16-bit value, so negative positions are accepted here,
    // unlike in `cell` and `pixel`.
    return read_position(r, w, ScriptEventKind::MOVE, -32768);
}

bool read_cell(Reader& r, const Words& w, std::string_view) {
    // Checked before the swap, which reads w[1] and w[2]; read_position would test the size too
    // late.
    if (w.size() != 3) return false;
    // Written ROW COL; kept as x = column, y = row.
    const Words swapped{w[0], w[2], w[1]};
    return read_position(r, swapped, ScriptEventKind::MOVE_TO_CELL, 1);
}

bool read_pixel(Reader& r, const Words& w, std::string_view) {
    return read_position(r, w, ScriptEventKind::MOVE_TO_PIXEL, 0);
}

bool read_button(Reader& r, const Words& w, ScriptEventKind kind) {
    ScriptEvent e;
    e.kind = kind;
    if (w.size() != 2 || !button_of(w[1], &e.buttons)) return false;
    add_input(r, e);
    return true;
}

bool read_press(Reader& r, const Words& w, std::string_view) { return read_button(r, w, ScriptEventKind::PRESS); }
bool read_release(Reader& r, const Words& w, std::string_view) { return read_button(r, w, ScriptEventKind::RELEASE); }

bool read_click(Reader& r, const Words& w, std::string_view) {
    if (w.size() < 2) return false;
    uint8_t modifiers = 0;
    if (!modifiers_of(w, 2, &modifiers)) return false;
    ScriptEvent press;
    press.kind = ScriptEventKind::PRESS;
    press.shift_state = modifiers;
    // Copied after the modifiers are set, so they are still held when the button goes up.
    ScriptEvent release = press;
    release.kind = ScriptEventKind::RELEASE;
    // "both" is handled before button_of, which knows single buttons only.
    if (w[1].size() == 4 && strncasecmp(w[1].data(), "both", 4) == 0) {
        press.buttons = pc::BUTTON_LEFT;
        add_input(r, press);
        press.buttons = pc::BUTTON_RIGHT;
        add_follow_up(r, press, CLICK_SECOND_BUTTON_MS);
        release.buttons = pc::BUTTON_LEFT | pc::BUTTON_RIGHT;
        // Counted from the second press, so the subtraction puts the release CLICK_RELEASE_MS
        // after the first press, as with a single button.
        add_follow_up(r, release, CLICK_RELEASE_MS - CLICK_SECOND_BUTTON_MS);
        return true;
    }
    if (!button_of(w[1], &press.buttons)) return false;
    add_input(r, press);
    release.buttons = press.buttons;
    add_follow_up(r, release, CLICK_RELEASE_MS);
    return true;
}

bool read_wait(Reader& r, const Words& w, std::string_view) {
    uint32_t ms = 0;
    if (w.size() != 2 || !parse_ms(w[1], &ms)) return false;
    // Waits add up: "wait 100" and "wait 200" delay the next input event by 300.
    r.extra_wait_ms += ms;
    return true;
}

bool read_async(Reader& r, const Words& w, std::string_view) {
    uint32_t ms = 0;
    if (w.size() != 2 || !parse_ms(w[1], &ms)) return false;
    // Holds until the next input event, across `wait` and `snapshot` lines; a second `async`
    // before it replaces the first delay.
    r.next_async = true;
    r.async_ms = ms;
    return true;
}

// A snapshot's name is one file name in the snapshot directory.
bool read_snapshot(Reader& r, const Words& w, std::string_view) {
    if (w.size() != 2 || !snapshot_name_is_plain(w[1])) return false;
    ScriptEvent e;
    e.kind = ScriptEventKind::SNAPSHOT;
    e.snapshot_name = std::string(w[1]);
    // Taken directly after the event before it. Pending waits stay for the next input: in "wait
    // 500", "snapshot a", "key b" the 500 goes to the key.
    e.after_ms = 0;
    e.line_number = r.line_number;
    r.script->events.push_back(e);
    return true;
}

// All readers share one signature so that they fit the table; most ignore the rest of the line.
// False means the line cannot be read, and ends the parse.
struct Command {
    std::string_view name;
    bool (*read)(Reader&, const Words&, std::string_view rest);
};

constexpr std::array<Command, 11> COMMANDS{{
    {"key", read_key},
    {"type", read_type},
    {"mouse", read_mouse},
    {"cell", read_cell},
    {"pixel", read_pixel},
    {"press", read_press},
    {"release", read_release},
    {"click", read_click},
    {"wait", read_wait},
    {"async", read_async},
    {"snapshot", read_snapshot},
}};

bool read_line(Reader& r, std::string_view line) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line[start] == '#') return true;
    // `key #` names the '#' key, so its comment can start only after the name.
    const bool is_key = line.substr(start, 4) == "key " || line.substr(start, 4) == "key\t";
    // At least one word is certain here, as blank and comment lines have returned above and the
    // first word is never cut; words[0] below relies on that.
    const Words words = words_of(line, is_key ? 2 : 1);
    const size_t command_end = line.find_first_of(" \t", start);
    // `type` keeps the rest of its line after the one separating blank.
    const std::string_view rest =
        command_end == std::string_view::npos ? std::string_view{} : line.substr(command_end + 1);
    for (const Command& c : COMMANDS) {
        // Command names must match in exact case, unlike key, button and modifier names.
        if (words[0] == c.name) return c.read(r, words, rest);
    }
    return false;
}

}  // namespace

// Stops at the first line that cannot be read, leaving in *script the events of the lines before
// it. Line numbers start at 1; 0 marks an error of the script as a whole.
bool parse_script(std::string_view text, Script* script, ScriptError* error) {
    *script = Script{};
    if (text.size() > MAX_SCRIPT_BYTES) {
        *error = ScriptError{0, "the script is larger than " + std::to_string(MAX_SCRIPT_BYTES) + " bytes"};
        return false;
    }
    Reader r;
    r.script = script;
    while (!text.empty()) {
        ++r.line_number;
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // A newline at the very end leaves the text empty and ends the loop, and a last line
        // without one is still read.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        // Removes the carriage return of a CR LF line end, which would otherwise stick to the last
        // word or reach `type` as a character. It does not count towards the length limit.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > MAX_SCRIPT_LINE_BYTES) {
            *error = ScriptError{r.line_number, std::string(line.substr(0, 40)) + "... (longer than " +
                                                    std::to_string(MAX_SCRIPT_LINE_BYTES) + " bytes)"};
            return false;
        }
        if (!read_line(r, line)) {
            *error = ScriptError{r.line_number, std::string(line)};
            return false;
        }
    }
    return true;
}
