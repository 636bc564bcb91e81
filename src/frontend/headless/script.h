// A headless script read into the timed events it stands for.
//
//   Script s;
//   ScriptError e;
//   if (!parse_script(text, &s, &e)) report(e.line_number, e.line);
//   for (const ScriptEvent& ev : s.events) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ScriptEventKind : uint8_t { KEY, MOVE, MOVE_TO_CELL, MOVE_TO_PIXEL, PRESS, RELEASE, SNAPSHOT };

// A script is at most this large and each of its lines at most this long
// (without its line end), so that no file makes the reader hold more than a
// few megabytes of events.
inline constexpr size_t MAX_SCRIPT_BYTES = 1024 * 1024;
inline constexpr size_t MAX_SCRIPT_LINE_BYTES = 4096;

inline constexpr uint32_t EVENT_GAP_MS = 50;         // between input events
inline constexpr uint32_t CLICK_RELEASE_MS = 20;     // press to release
inline constexpr uint32_t CLICK_SECOND_BUTTON_MS = 10;

struct ScriptEvent {
    ScriptEventKind kind = ScriptEventKind::KEY;
    uint16_t key_word = 0;      // KEY; 0 buffers nothing
    uint8_t shift_state = 0;    // set on delivery of every input event
    uint16_t buttons = 0;       // PRESS, RELEASE: pc::BUTTON_* bits
    int x = 0;                  // MOVE: virtual position; MOVE_TO_PIXEL: pixel;
    int y = 0;                  // MOVE_TO_CELL: x = column, y = row (1-based)
    uint32_t after_ms = EVENT_GAP_MS;  // due this long after the previous delivery
    bool async = false;         // deliverable at any poll, not only while waiting
    std::string snapshot_name;  // SNAPSHOT
    int line_number = 0;
};

struct Script {
    std::vector<ScriptEvent> events;
};

struct ScriptError {
    int line_number = 0;
    std::string line;
};

// Reads a whole script; false with the first line that cannot be read (a
// line longer than MAX_SCRIPT_LINE_BYTES included), or with line 0 when the
// text is larger than MAX_SCRIPT_BYTES.
// A line whose first non-blank character is '#' is a comment, as is a '#'
// word after a command's arguments (`type` takes the rest of its line as is).
bool parse_script(std::string_view text, Script* script, ScriptError* error);
