// The headless run: the script's events delivered on virtual time through
// the machine's host hooks, snapshots, beeps on stderr, and the end of the
// script ending the run.
#include "frontend/headless/headless.h"

#include "frontend/headless/script.h"
#include "frontend/headless/snapshot.h"
#include "pc/machine.h"
#include "pc/regular_file.h"

#include <cstdio>
#include <cstdlib>

namespace {

// This status also ends a run whose snapshot cannot be written, or whose script names a pixel
// while the screen is in a text mode.
constexpr int EXIT_SCRIPT_UNREADABLE = 2;
constexpr int EXIT_SCRIPT_ENDED = 3;

// The hooks share this state through the host's context pointer. Time moves only in on_poll and
// on_delay, so a run does not depend on the speed of the computer.
struct HeadlessRun {
    std::string program_name;
    std::string snapshot_dir;
    Script script;
    size_t next = 0;               // index of the next event of the script
    uint32_t now_ms = 0;           // the virtual clock
    uint32_t last_delivery_ms = 0;
    uint32_t tone_divisor = 0;     // 0: silent
    uint32_t tone_start_ms = 0;
    bool ended = false;
};

HeadlessRun& run_of(void* context) { return *static_cast<HeadlessRun*>(context); }

HeadlessRun& the_run() {
    // The static object outlives start_headless, which leaves its address in the host's context.
    static HeadlessRun run;
    return run;
}

// The smallest virtual coordinate that the console's conversion
// (v * units / virtual_size) takes back to unit.
int virtual_of(int unit, int units, int virtual_size) {
    if (units <= 0) return 0;
    // The division rounds up because the conversion back rounds down. With 3 units on a size of
    // 640, unit 1 becomes 642 / 3 = 214, and 214 * 3 / 640 gives 1 again; 213 would give 0.
    return (unit * virtual_size + units - 1) / units;
}

void move_to(pc::Machine& m, const ScriptEvent& e) {
    const pc::VideoModeInfo& info = m.video.info;
    const pc::VirtualScreen screen = pc::mouse_virtual_screen(info.mode);
    if (e.kind == ScriptEventKind::MOVE) {
        pc::mouse_move(m.mouse, e.x, e.y);
    } else if (e.kind == ScriptEventKind::MOVE_TO_CELL) {
        // Script cells count from 1, virtual_of from 0.
        pc::mouse_move(m.mouse, virtual_of(e.x - 1, info.text_columns, screen.width),
                       virtual_of(e.y - 1, info.text_rows, screen.height));
    } else if (!info.graphics) {
        // This can be found out only at delivery, since the video mode is the one the program has
        // set by then.
        std::fprintf(stderr, "%s: script line %d: pixel position in a text mode\n", the_run().program_name.c_str(),
                     e.line_number);
        std::exit(EXIT_SCRIPT_UNREADABLE);
    } else {
        pc::mouse_move(m.mouse, virtual_of(e.x, info.pixels_across, screen.width),
                       virtual_of(e.y, info.pixels_down, screen.height));
    }
}

void deliver(pc::Machine& m, HeadlessRun& run, const ScriptEvent& e) {
    // Modifiers held for one event are let go when the next one comes.
    m.keyboard.shift_state = e.shift_state;
    switch (e.kind) {
    case ScriptEventKind::KEY:
        // A zero word buffers nothing, but the event still sets the shift state and restarts the
        // delivery timing.
        if (e.key_word != 0) pc::keyboard_push(m.keyboard, e.key_word);
        break;
    case ScriptEventKind::PRESS:
    case ScriptEventKind::RELEASE:
        pc::mouse_button(m.mouse, e.buttons, e.kind == ScriptEventKind::PRESS);
        break;
    case ScriptEventKind::MOVE:
    case ScriptEventKind::MOVE_TO_CELL:
    case ScriptEventKind::MOVE_TO_PIXEL:
        move_to(m, e);
        break;
    // Both callers write pending snapshots first, so `next` is already past them when an event is
    // delivered.
    case ScriptEventKind::SNAPSHOT:
        break;
    }
    run.last_delivery_ms = run.now_ms;
}

void write_pending_snapshots(pc::Machine& m, HeadlessRun& run) {
    const auto& events = run.script.events;
    // Consecutive snapshots are written together and show the same screen.
    while (run.next < events.size() && events[run.next].kind == ScriptEventKind::SNAPSHOT) {
        const ScriptEvent& e = events[run.next];
        if (!write_snapshot(m.video, run.snapshot_dir, e.snapshot_name)) {
            std::fprintf(stderr, "%s: script line %d: cannot write snapshot \"%s\" in \"%s\"\n",
                         run.program_name.c_str(), e.line_number, e.snapshot_name.c_str(), run.snapshot_dir.c_str());
            // Set before exit so that a hook called from an exit handler delivers nothing more.
            run.ended = true;
            std::exit(EXIT_SCRIPT_UNREADABLE);
        }
        ++run.next;
    }
}

// The first input event from `next` on, past any snapshots, or null.
const ScriptEvent* next_input(const HeadlessRun& run) {
    for (size_t i = run.next; i < run.script.events.size(); ++i) {
        if (run.script.events[i].kind != ScriptEventKind::SNAPSHOT) return &run.script.events[i];
    }
    return nullptr;
}

// The wait counts from the last delivery: after one at 1000, an event with after_ms 120 is due at
// 1120. The unsigned difference stays right when the clock wraps.
bool due(const HeadlessRun& run, const ScriptEvent& e) { return run.now_ms - run.last_delivery_ms >= e.after_ms; }

void on_poll(pc::Machine& m, void* context) {
    HeadlessRun& run = run_of(context);
    // Each poll costs one virtual millisecond, so a loop that only polls still sees time pass.
    ++run.now_ms;
    const ScriptEvent* e = next_input(run);
    // Only async events may reach a program that is busy; the others are left for on_waiting. At
    // most one event is delivered per poll.
    if (e == nullptr || !e->async || !due(run, *e) || run.ended) return;
    // A snapshot asked for before this event still shows the screen before it.
    write_pending_snapshots(m, run);
    deliver(m, run, run.script.events[run.next++]);
}

void on_waiting(pc::Machine& m, void* context) {
    HeadlessRun& run = run_of(context);
    if (run.ended) return;
    // Snapshots come before the test for the end, so one on the script's last line is still
    // written.
    write_pending_snapshots(m, run);
    if (run.next >= run.script.events.size()) {
        run.ended = true;
        std::fputs("script ended\n", stderr);
        std::exit(EXIT_SCRIPT_ENDED);
    }
    // An event that is not yet due is left in place. This hook does not advance the clock, so the
    // waiting program must poll or delay to reach it.
    if (due(run, run.script.events[run.next])) deliver(m, run, run.script.events[run.next++]);
}

uint32_t on_now_ms(pc::Machine&, void* context) { return run_of(context).now_ms; }

// Hundredths of a second counted from the start of the run: 1230 ms gives 123.
uint32_t on_time_of_day_cs(pc::Machine&, void* context) { return run_of(context).now_ms / 10; }

void on_delay(pc::Machine&, void* context, uint32_t ms) { run_of(context).now_ms += ms; }

void on_speaker(pc::Machine&, void* context, uint32_t divisor) {
    HeadlessRun& run = run_of(context);
    // Setting the same divisor again keeps the tone going, so it is reported as one beep.
    if (divisor == run.tone_divisor) return;
    if (run.tone_divisor != 0) {
        // A tone is reported when it changes or stops, as its length is known only then. Adding
        // half the divisor rounds the frequency to the nearest hertz.
        const uint32_t frequency_hz = (pc::PIT_CLOCK_HZ + run.tone_divisor / 2) / run.tone_divisor;
        std::fprintf(stderr, "beep %u Hz %u ms\n", static_cast<unsigned>(frequency_hz),
                     static_cast<unsigned>(run.now_ms - run.tone_start_ms));
    }
    run.tone_divisor = divisor;
    run.tone_start_ms = run.now_ms;
}

void on_child(pc::Machine&, void*) {}

// A script that is no regular file (a FIFO, a device, a directory) or larger
// than a script may be is unreadable; the open never waits.
bool read_file(const std::string& path, std::string* text) {
    return pc::read_regular_file(path, MAX_SCRIPT_BYTES, text) == pc::ReadResult::OK;
}

}  // namespace

void start_headless(const std::string& program_name, const std::string& script_path,
                    const std::string& snapshot_dir) {
    HeadlessRun& run = the_run();
    // The clock, the position in the script and the tone all start afresh.
    run = HeadlessRun{};
    run.program_name = program_name;
    run.snapshot_dir = snapshot_dir;

    std::string text;
    if (!read_file(script_path, &text)) {
        std::fprintf(stderr, "%s: cannot read the script \"%s\"\n", program_name.c_str(), script_path.c_str());
        std::exit(EXIT_SCRIPT_UNREADABLE);
    }
    ScriptError error;
    // The whole script is parsed before the hooks are installed, so a bad line ends the run before
    // any event is delivered.
    if (!parse_script(text, &run.script, &error)) {
        std::fprintf(stderr, "%s: %s line %d: cannot read \"%s\"\n", program_name.c_str(), script_path.c_str(),
                     error.line_number, error.line.c_str());
        std::exit(EXIT_SCRIPT_UNREADABLE);
    }

    pc::Machine& m = pc::machine();
    pc::configure_from_environment(m);
    pc::Host host;
    host.context = &run;
    host.poll = on_poll;
    host.waiting = on_waiting;
    host.now_ms = on_now_ms;
    host.time_of_day_cs = on_time_of_day_cs;
    host.delay = on_delay;
    host.speaker_changed = on_speaker;
    host.before_child = on_child;
    host.after_child = on_child;
    // The host is replaced as a whole, so no hook set earlier remains.
    m.host = host;
}
