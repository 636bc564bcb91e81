// The machine's host hooks in a browser page. The program keeps its blocking
// loops: the browser gets its turn only inside these hooks, where the program
// is suspended (ASYNCIFY) and resumed after a timer or an input event. Input
// comes from the page's queue (page.js), the picture goes to its canvases,
// the speaker to WebAudio, a child program to a second instance of the page's
// modules.
#include "frontend/frontend.h"

#include "frontend/screen/presenter.h"
#include "frontend/screen/screen_snapshot.h"
#include "frontend/web/web_keys.h"
#include "frontend/web/web_screen.h"
#include "pc/machine.h"

#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Implemented by web_library.js. Those marked "suspends" return to the
// browser until their time is up or an event comes.
extern "C" {
int web_next_event(struct WebEvent* event, int code_size);  // fills *event; its kind, EVENT_NONE when none
void web_set_input_flag(int32_t* flag);             // the page sets *flag when it queues an event
// The picture (w_px x h_px) changed in the rectangle at (x_px, y_px) of
// changed_w_px x changed_h_px; the pointer (when pointer_changed) is now
// pointer_w_px x pointer_h_px at (pointer_x_px, pointer_y_px), none when its
// width is 0.
void web_present(const uint32_t* picture, int w_px, int h_px, int x_px, int y_px, int changed_w_px,
                 int changed_h_px, int pointer_changed, const uint32_t* pointer, int pointer_x_px, int pointer_y_px,
                 int pointer_w_px, int pointer_h_px);
// The text cursor's lines are now at (x_px, y_px), w_px x h_px, in colour
// 0xRRGGBB, none when w_px is 0; they show in the first half of each period_ms,
// phase_ms of which have passed.
void web_cursor(int x_px, int y_px, int w_px, int h_px, int colour, int phase_ms, int period_ms);
void web_yield();                                   // suspends: one turn of the browser
void web_sleep(int ms, int wake_on_input);          // suspends
double web_now_ms();
int web_time_of_day_cs();
void web_tone(double frequency_hz);
int web_spawn(const char* path, const char* const* args, int count);  // suspends; -1: not found
void web_note_waiting(int waiting);
void web_file_written(const char* host_path);      // suspends until the page's store holds the file
void web_files_wanted();                            // suspends until the directory holds the store's files
}

// One event from the page's queue, as web_library.js writes it (the offsets
// are its own): a key, a pointer move, a button going down or up at its own
// position, or a change of the shift keys alone.
struct WebEvent {
    int32_t kind = 0;           // EventKind
    int32_t shift_state = 0;    // the BIOS shift byte
    int32_t typed = 0;          // key: the character typed, 0 for none
    int32_t button = 0;         // button: BUTTON_LEFT, ...
    int32_t down = 0;           // button: 1 down, 0 up
    int32_t unused = 0;
    double x_fraction = 0.0;    // move and button: the position across the canvas, 0 to 1
    double y_fraction = 0.0;
    char code[32] = {};         // key: KeyboardEvent.code, NUL-terminated
};
static_assert(offsetof(WebEvent, shift_state) == 4 && offsetof(WebEvent, typed) == 8 &&
              offsetof(WebEvent, button) == 12 && offsetof(WebEvent, down) == 16 &&
              offsetof(WebEvent, x_fraction) == 24 && offsetof(WebEvent, y_fraction) == 32 &&
              offsetof(WebEvent, code) == 40);

namespace {

// A plot polls once a block, at 1 x 1 once a pixel, and reads the clock
// once a batch of points: a poll touches nothing but memory, taking input
// only when the page has flagged some, and a reading of the page's clock,
// which costs more than a pixel, is taken only about once a millisecond (see
// StridedClock).
constexpr double CLOCK_LOOK_MS = 1.0;
constexpr int MAX_POLLS_PER_CLOCK_LOOK = 1 << 16;
constexpr int MAX_PROGRAM_READS_PER_LOOK = 64;
// A poll must come back at once, but the page needs a turn now and then to
// show the picture and take input: a busy program yields this often. A turn
// costs about a frame of the browser, so shorter intervals slow a plot down
// several times over (25 ms made a 1 x 1 plot 12 times slower than native).
constexpr double YIELD_INTERVAL_MS = 100.0;
// A wait sleeps until input comes or the picture needs showing (a frame
// held back, the cursor's blink), but in slices while a button is down: the
// program then waits for its release against a time limit.
constexpr int WAIT_SLICE_MS = 10;
constexpr uint32_t LONGEST_WAIT_MS = 1000;

enum EventKind : int32_t { EVENT_NONE = 0, EVENT_KEY = 1, EVENT_MOVE = 2, EVENT_BUTTON = 3, EVENT_SHIFT = 4 };

// The page's clock looked at once in calls_per_look calls, the last look
// given the rest of the time. The calls between two looks double while looks
// come less than half of CLOCK_LOOK_MS apart and halve when more than twice,
// so a reading is about a millisecond old at most while calls come fast.
struct StridedClock {
    int calls_since_look = 0;
    int calls_per_look = 1;
    int most_calls_per_look = 1;
    double last_look_ms = 0.0;
};

struct WebRun {
    double start_ms = 0.0;
    double last_yield_ms = 0.0;
    StridedClock poll_clock{0, 1, MAX_POLLS_PER_CLOCK_LOOK, 0.0};
    StridedClock program_clock{0, 1, MAX_PROGRAM_READS_PER_LOOK, 0.0};
    int32_t input_flag = 1;             // set by the page: events are queued (a first look at start)
    WebScreen screen;
    Presenter presenter{.cursor_apart = true};
    CursorBox cursor_sent;              // what the page was last told of the cursor
    bool cursor_told = false;
    WebEvent pending;                   // taken from the page but not yet handed over, unless EVENT_NONE
};

WebRun the_web_run;

WebRun& the_run() { return the_web_run; }

double elapsed_ms(const WebRun& run) { return web_now_ms() - run.start_ms; }

// A look at the page's clock, which sets the pace of the next looks.
double look_at_clock(StridedClock& c, const WebRun& run) {
    c.calls_since_look = 0;
    const double now = elapsed_ms(run);
    const double since_look = now - c.last_look_ms;
    if (since_look < CLOCK_LOOK_MS / 2) {
        c.calls_per_look = std::min(c.calls_per_look * 2, c.most_calls_per_look);
    } else if (since_look > CLOCK_LOOK_MS * 2) {
        c.calls_per_look = std::max(c.calls_per_look / 2, 1);
    }
    c.last_look_ms = now;
    return now;
}

// The clock for a call that may take the last look: counts the call.
double strided_ms(StridedClock& c, const WebRun& run) {
    if (++c.calls_since_look < c.calls_per_look) return c.last_look_ms;
    return look_at_clock(c, run);
}

// After the program was suspended: its clocks look afresh, and the next
// poll takes what the page queued meanwhile.
void look_at_clocks(pc::Machine& m, WebRun& run) {
    const double now = elapsed_ms(run);
    run.poll_clock.last_look_ms = run.program_clock.last_look_ms = now;
    run.last_yield_ms = now;
    m.host.polls_to_skip = 0;
}

// The page's clock as the presenter counts: whole ms since the start.
uint32_t presenter_ms(const WebRun& run) { return static_cast<uint32_t>(elapsed_ms(run)); }

// The cursor blinks on the page, as an animation the browser runs without
// the page's thread, so a program waiting on a text screen need not wake for
// each blink: the page is told where the cursor's lines are, their colour and
// the blink's phase whenever one of them changed.
void tell_cursor(const pc::Machine& m, WebRun& run, const PresentedState& state, uint32_t now_ms) {
    const CursorBox box = text_cursor_box(m.video, {true, state.pointer_shown, state.pointer_x, state.pointer_y});
    const CursorBox& sent = run.cursor_sent;
    if (run.cursor_told && box.x_px == sent.x_px && box.y_px == sent.y_px && box.w_px == sent.w_px &&
        box.h_px == sent.h_px && box.colour == sent.colour)
        return;
    constexpr uint32_t PERIOD_MS = 2 * CURSOR_BLINK_HALF_MS;
    web_cursor(box.x_px, box.y_px, box.w_px, box.h_px, static_cast<int>(box.colour & 0xFFFFFFu),
               static_cast<int>(now_ms % PERIOD_MS), static_cast<int>(PERIOD_MS));
    run.cursor_sent = box;
    run.cursor_told = true;
}

// Shows what changed since the last time: the changed rectangle of the
// picture, the pointer, the cursor. At most once a frame unless forced.
void present_if_due(pc::Machine& m, WebRun& run, bool force) {
    const uint32_t now = presenter_ms(run);
    const PresentCheck check = check_present(run.presenter, m, now, force);
    if (!check.due) return;
    const PresentedState& state = check.state;
    const FrameOptions options{state.cursor_on, state.pointer_shown, state.pointer_x, state.pointer_y};
    if (check.picture_changed) {
        web_screen_render(run.screen, m.video, options, !m.video.changed);
        m.video.changed = false;
    } else {
        run.screen.changed = PictureRect{};
        run.screen.pointer = render_pointer(m.video, options);
        web_screen_render_pointer(run.screen);
    }
    const WebScreen& s = run.screen;
    web_present(s.picture_rgba.data(), s.w_px, s.h_px, s.changed.x_px, s.changed.y_px, s.changed.w_px,
                s.changed.h_px, s.pointer_changed ? 1 : 0, s.pointer_rgba.data(), s.pointer.x_px, s.pointer.y_px,
                s.pointer.frame.w_px, s.pointer.frame.h_px);
    tell_cursor(m, run, state, now);
    note_presented(run.presenter, state, now);
}

// A position across the canvas (0 to 1) on the driver's virtual screen.
struct VirtualPosition {
    int x = 0;
    int y = 0;
};
VirtualPosition to_virtual(const pc::Machine& m, double fraction_x, double fraction_y) {
    const pc::VirtualScreen screen = pc::mouse_virtual_screen(m.video.info.mode);
    const auto along = [](double fraction, int size) {
        if (!std::isfinite(fraction)) return 0;
        return std::clamp(static_cast<int>(std::floor(fraction * size)), 0, size - 1);
    };
    return {along(fraction_x, screen.width), along(fraction_y, screen.height)};
}

// Hands the page's events to the machine in their order. Keys wait in the
// page's queue while the BIOS buffer is full; a button change ends the round,
// since the program sees buttons only by polling their state.
void take_input(pc::Machine& m, WebRun& run) {
    if (run.input_flag == 0 && run.pending.kind == EVENT_NONE) return;
    for (;;) {
        WebEvent& e = run.pending;
        if (e.kind == EVENT_NONE) {
            run.input_flag = 0;
            if (web_next_event(&e, static_cast<int>(sizeof e.code)) == EVENT_NONE) return;
            run.input_flag = 1;  // there may be more
        }
        const auto shift = static_cast<uint8_t>(e.shift_state);
        if (e.kind == EVENT_KEY) {
            const uint16_t word = web_key_word(e.code, static_cast<char32_t>(e.typed), shift);
            if (word != 0 && pc::keyboard_count(m.keyboard) >= pc::KEYBOARD_BUFFER_WORDS) return;
            m.keyboard.shift_state = shift;
            if (word != 0) pc::keyboard_push(m.keyboard, word);
        } else if (e.kind == EVENT_MOVE) {
            m.keyboard.shift_state = shift;
            const VirtualPosition at = to_virtual(m, e.x_fraction, e.y_fraction);
            pc::mouse_move(m.mouse, at.x, at.y);
        } else if (e.kind == EVENT_BUTTON) {
            m.keyboard.shift_state = shift;
            const VirtualPosition at = to_virtual(m, e.x_fraction, e.y_fraction);
            pc::mouse_button(m.mouse, static_cast<uint16_t>(e.button), e.down != 0, at.x, at.y);
            e.kind = EVENT_NONE;
            return;
        } else {
            m.keyboard.shift_state = shift;
        }
        e.kind = EVENT_NONE;
    }
}

// Reached once in poll_clock's calls_per_look polls: the others pass in
// memory (polls_to_skip), since events are queued only while the program is
// suspended and the clock is looked at only this often anyway.
void host_poll(pc::Machine& m, void*) {
    WebRun& run = the_run();
    if (look_at_clock(run.poll_clock, run) - run.last_yield_ms >= YIELD_INTERVAL_MS) {
        present_if_due(m, run, false);
        web_yield();
        look_at_clocks(m, run);
    }
    if (run.input_flag != 0 || run.pending.kind != EVENT_NONE) take_input(m, run);
    const bool input_left = run.input_flag != 0 || run.pending.kind != EVENT_NONE;
    m.host.polls_to_skip = input_left ? 0 : static_cast<uint32_t>(run.poll_clock.calls_per_look - 1);
}

void host_waiting(pc::Machine& m, void*) {
    WebRun& run = the_run();
    take_input(m, run);
    present_if_due(m, run, false);
    // Waiting with the picture shown: what the page's tests wait for.
    web_note_waiting(m.video.changed ? 0 : 1);
    uint32_t sleep_ms = ms_until_present(run.presenter, m, presenter_ms(run), LONGEST_WAIT_MS);
    if (m.mouse.buttons != 0) sleep_ms = std::min<uint32_t>(sleep_ms, WAIT_SLICE_MS);
    web_sleep(static_cast<int>(std::max<uint32_t>(sleep_ms, 1)), 1);
    web_note_waiting(0);
    look_at_clocks(m, run);
    take_input(m, run);
}

uint32_t host_now_ms(pc::Machine&, void*) {
    WebRun& run = the_run();
    return static_cast<uint32_t>(strided_ms(run.program_clock, run));
}

uint32_t host_time_of_day_cs(pc::Machine&, void*) { return static_cast<uint32_t>(web_time_of_day_cs()); }

void host_delay(pc::Machine& m, void*, uint32_t ms) {
    WebRun& run = the_run();
    present_if_due(m, run, true);
    web_sleep(static_cast<int>(ms), 0);
    look_at_clocks(m, run);
}

void host_speaker_changed(pc::Machine&, void*, uint32_t divisor) {
    web_tone(divisor == 0 ? 0.0 : static_cast<double>(pc::PIT_CLOCK_HZ) / divisor);
}

void host_before_child(pc::Machine& m, void*) {
    present_if_due(m, the_run(), true);
    web_tone(0.0);
}

void host_after_child(pc::Machine& m, void*) {
    WebRun& run = the_run();
    // The child drew on the same canvases: everything is shown afresh.
    run.presenter = Presenter{.cursor_apart = true};
    run.screen = WebScreen{};
    run.cursor_told = false;
    m.video.changed = true;
    look_at_clocks(m, run);
    present_if_due(m, run, true);
}

// There are no processes in a browser: the page starts the named program as
// a module instance of its own on the same canvas and wakes this one when it
// has ended.
pc::SpawnResult host_spawn(pc::Machine&, void*, const std::string& path, const std::vector<std::string>& args,
                           int* exit_status) {
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    const int status = web_spawn(path.c_str(), argv.data(), static_cast<int>(argv.size()));
    if (status < 0) return pc::SpawnResult::NOT_FOUND;
    if (exit_status != nullptr) *exit_status = status;
    return pc::SpawnResult::STARTED;
}

// A save is done when the page's store holds it, not just the memory file
// system, which a reload throws away.
void host_file_written(pc::Machine& m, void*, const std::string& host_path) {
    web_file_written(host_path.c_str());
    look_at_clocks(m, the_run());
}

// Another tab may have saved since: the directory is read from the store again.
void host_files_wanted(pc::Machine& m, void*) {
    web_files_wanted();
    look_at_clocks(m, the_run());
}

}  // namespace

// The page calls these directly (never through ccall, which would wait on a
// suspended program): the text screen for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_text_screen_utf8() {
    static std::string text;
    text = text_screen_utf8(pc::machine().video);
    return text.c_str();
}

int run_with_front_end(const ProgramIdentity& program, int argc, char** argv, ProgramMain program_main) {
    pc::Machine& m = pc::machine();
    // The programs and their data live in /bin; the current directory is the
    // page's file store.
    m.dos.program_path = std::string("/bin/") + program.name;
    // The runtime starts with a umask that leaves new files unreadable, even to
    // the page that offers them for download.
    umask(022);
    pc::configure_from_environment(m);

    WebRun& run = the_run();
    run.start_ms = web_now_ms();
    web_set_input_flag(&run.input_flag);
    run.last_yield_ms = 0.0;
    pc::Host host;
    host.poll = host_poll;
    host.waiting = host_waiting;
    host.now_ms = host_now_ms;
    host.time_of_day_cs = host_time_of_day_cs;
    host.delay = host_delay;
    host.speaker_changed = host_speaker_changed;
    host.before_child = host_before_child;
    host.after_child = host_after_child;
    host.spawn = host_spawn;
    host.file_written = host_file_written;
    host.files_wanted = host_files_wanted;
    m.host = host;
    present_if_due(m, run, true);
    return program_main(argc, argv);
}
