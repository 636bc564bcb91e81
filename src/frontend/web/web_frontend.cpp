// The machine's host hooks in a browser page. The program keeps its blocking
// loops: the browser gets its turn only inside these hooks, where the program
// is suspended (ASYNCIFY) and resumed after a timer or an input event. Input
// comes from the page's queue (page.js), the picture goes to its canvases,
// the speaker to WebAudio, a child program to a second instance of the page's
// modules.
#include "frontend/frontend.h"

#include "frontend/web/web_keys.h"
#include "frontend/web/web_screen.h"
#include "pc/machine.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Implemented by web_library.js. Those marked "suspends" return to the
// browser until their time is up or an event comes.
extern "C" {
int web_next_event(double* fields, char* code, int code_size);
void web_set_input_flag(int32_t* flag);             // the page sets *flag when it queues an event
void web_present(const uint8_t* picture, const uint8_t* pointer, int w_px, int h_px, int pointer_drawn);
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

namespace {

// A plot polls once a block, at 1 x 1 once a pixel: a poll touches nothing
// but memory. It looks at the clock once in this many polls, and takes input
// only when the page has flagged some.
constexpr int POLLS_PER_CLOCK_LOOK = 64;
// A poll must come back at once, but the page needs a turn now and then to
// show the picture and take input: a busy program yields this often. A turn
// costs about a frame of the browser, so shorter intervals slow a plot down
// several times over (25 ms made a 1 x 1 plot 12 times slower than native).
constexpr double YIELD_INTERVAL_MS = 100.0;
constexpr double FRAME_MS = 16.0;
constexpr int WAIT_SLICE_MS = 10;
// The cursor is on for 16 frames of the VGA's 70 Hz text refresh, then off for 16.
constexpr uint32_t CURSOR_BLINK_HALF_MS = 229;
constexpr int CODE_SIZE = 32;

enum EventKind { EVENT_NONE = 0, EVENT_KEY = 1, EVENT_MOVE = 2, EVENT_BUTTON = 3, EVENT_SHIFT = 4 };
// The fields of one event from the page: kind, then by kind.
enum Field { KIND, SHIFT_STATE, TYPED, BUTTON = TYPED, POSITION_X, DOWN = POSITION_X, POSITION_Y, FIELDS = 6 };

struct Presented {
    bool cursor_on = false;
    bool pointer_shown = false;
    int pointer_x = -1;
    int pointer_y = -1;
    bool once = false;
    double at_ms = 0.0;
};

struct WebRun {
    double start_ms = 0.0;
    double last_yield_ms = 0.0;
    int polls_since_clock_look = 0;
    int32_t input_flag = 1;             // set by the page: events are queued (a first look at start)
    WebScreen screen;
    Presented presented;
    int pending_kind = EVENT_NONE;      // an event taken from the page but not yet handed over
    double pending[FIELDS] = {};
    char pending_code[CODE_SIZE] = {};
};

WebRun& the_run() {
    static WebRun run;
    return run;
}

double elapsed_ms(const WebRun& run) { return web_now_ms() - run.start_ms; }

void present_if_due(pc::Machine& m, WebRun& run, bool force) {
    const pc::VideoAdapter& v = m.video;
    const double now = elapsed_ms(run);
    Presented state;
    state.cursor_on = !v.info.graphics && v.cursor_visible &&
                      (static_cast<uint32_t>(now) / CURSOR_BLINK_HALF_MS) % 2 == 0;
    state.pointer_shown = pc::mouse_pointer_visible(m.mouse);
    state.pointer_x = state.pointer_shown ? m.mouse.x : -1;
    state.pointer_y = state.pointer_shown ? m.mouse.y : -1;
    const Presented& last = run.presented;
    const bool same = last.once && state.cursor_on == last.cursor_on && state.pointer_shown == last.pointer_shown &&
                      state.pointer_x == last.pointer_x && state.pointer_y == last.pointer_y;
    if (!v.changed && same) return;
    if (!force && last.once && now - last.at_ms < FRAME_MS) return;
    web_screen_render(run.screen, v, {state.cursor_on, state.pointer_shown, state.pointer_x, state.pointer_y});
    m.video.changed = false;
    web_present(run.screen.picture_rgba.data(), run.screen.pointer_rgba.data(), run.screen.picture.w_px,
                run.screen.picture.h_px, run.screen.pointer_drawn ? 1 : 0);
    state.once = true;
    state.at_ms = now;
    run.presented = state;
}

void move_pointer(pc::Machine& m, double fraction_x, double fraction_y) {
    const pc::VirtualScreen screen = pc::mouse_virtual_screen(m.video.info.mode);
    const auto to_virtual = [](double fraction, int size) {
        if (!std::isfinite(fraction)) return 0;
        return std::clamp(static_cast<int>(std::floor(fraction * size)), 0, size - 1);
    };
    pc::mouse_move(m.mouse, to_virtual(fraction_x, screen.width), to_virtual(fraction_y, screen.height));
}

// Hands the page's events to the machine in their order. Keys wait in the
// page's queue while the BIOS buffer is full; a button change ends the round,
// since the program sees buttons only by polling their state.
void take_input(pc::Machine& m, WebRun& run) {
    if (run.input_flag == 0 && run.pending_kind == EVENT_NONE) return;
    for (;;) {
        if (run.pending_kind == EVENT_NONE) {
            run.input_flag = 0;
            run.pending_kind = web_next_event(run.pending, run.pending_code, CODE_SIZE);
            if (run.pending_kind == EVENT_NONE) return;
            run.input_flag = 1;  // there may be more
        }
        const double* f = run.pending;
        const auto shift = static_cast<uint8_t>(f[SHIFT_STATE]);
        if (run.pending_kind == EVENT_KEY) {
            const uint16_t word = web_key_word(run.pending_code, static_cast<char32_t>(f[TYPED]), shift);
            if (word != 0 && pc::keyboard_count(m.keyboard) >= pc::KEYBOARD_BUFFER_WORDS) return;
            m.keyboard.shift_state = shift;
            if (word != 0) pc::keyboard_push(m.keyboard, word);
        } else if (run.pending_kind == EVENT_MOVE) {
            m.keyboard.shift_state = shift;
            move_pointer(m, f[POSITION_X], f[POSITION_Y]);
        } else if (run.pending_kind == EVENT_BUTTON) {
            m.keyboard.shift_state = shift;
            pc::mouse_button(m.mouse, static_cast<uint16_t>(f[BUTTON]), f[DOWN] != 0.0);
            run.pending_kind = EVENT_NONE;
            return;
        } else {
            m.keyboard.shift_state = shift;
        }
        run.pending_kind = EVENT_NONE;
    }
}

void host_poll(pc::Machine& m, void*) {
    WebRun& run = the_run();
    if (++run.polls_since_clock_look >= POLLS_PER_CLOCK_LOOK) {
        run.polls_since_clock_look = 0;
        if (elapsed_ms(run) - run.last_yield_ms >= YIELD_INTERVAL_MS) {
            present_if_due(m, run, false);
            web_yield();
            run.last_yield_ms = elapsed_ms(run);
        }
    }
    take_input(m, run);
}

void host_waiting(pc::Machine& m, void*) {
    WebRun& run = the_run();
    take_input(m, run);
    present_if_due(m, run, false);
    // Waiting with the picture shown: what the page's tests wait for.
    web_note_waiting(m.video.changed ? 0 : 1);
    web_sleep(WAIT_SLICE_MS, 1);
    web_note_waiting(0);
    run.last_yield_ms = elapsed_ms(run);
    take_input(m, run);
}

uint32_t host_now_ms(pc::Machine&, void*) { return static_cast<uint32_t>(elapsed_ms(the_run())); }

uint32_t host_time_of_day_cs(pc::Machine&, void*) { return static_cast<uint32_t>(web_time_of_day_cs()); }

void host_delay(pc::Machine& m, void*, uint32_t ms) {
    WebRun& run = the_run();
    present_if_due(m, run, true);
    web_sleep(static_cast<int>(ms), 0);
    run.last_yield_ms = elapsed_ms(run);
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
    run.presented = Presented{};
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
void host_file_written(pc::Machine&, void*, const std::string& host_path) { web_file_written(host_path.c_str()); }

// Another tab may have saved since: the directory is read from the store again.
void host_files_wanted(pc::Machine&, void*) { web_files_wanted(); }

}  // namespace

// The page calls these directly (never through ccall, which would wait on a
// suspended program): the text screen for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_text_screen_utf8() {
    static std::string text;
    text = web_text_screen(pc::machine().video);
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
