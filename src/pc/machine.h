// The PC that the programs run on: one video adapter, one BIOS keyboard, one
// mouse driver, the clocks, the speaker and the DOS services, reached through
// the single Machine instance that a front end sets up before a program starts.
//
// The machine is plain C++. It knows nothing of SDL, of the programs or of any
// file format. A front end connects it to the world by filling in `Host`: the
// machine calls those hooks whenever the program polls for input, waits, reads
// a clock, delays, sounds the speaker or starts a child program.
//
//   pc::Machine& m = pc::machine();
//   m.host = my_front_end_hooks;          // before the program's main logic
//   pc::video_set_mode(m.video, 17);
//   if (pc::bios_key_waiting(m, &word)) ...
#pragma once

#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/speaker.h"
#include "pc/video.h"

#include <cstdint>

namespace pc {

struct Machine;

// What a front end supplies. Every hook may be left null; the machine then
// behaves as a quiet machine running in real time with no input at all.
struct Host {
    void* context = nullptr;
    // Called on every poll of the keyboard or the mouse buttons. Must return at
    // once (a plot polls through it). The headless front end advances its
    // virtual clock by 1 ms here; the window pumps its events.
    void (*poll)(Machine&, void* context) = nullptr;
    // Polls that pass in memory without calling `poll`, each counting it
    // down: a host whose hook costs more than a pixel (a browser page) sets it
    // from the hook for as long as it has nothing to do there.
    uint32_t polls_to_skip = 0;
    // Called each time round a loop that waits for input. The window sleeps
    // briefly here; the headless front end delivers its scripted input here.
    void (*waiting)(Machine&, void* context) = nullptr;
    // Milliseconds since the program started.
    uint32_t (*now_ms)(Machine&, void* context) = nullptr;
    // Time of day in hundredths of a second since midnight.
    uint32_t (*time_of_day_cs)(Machine&, void* context) = nullptr;
    // Lets `ms` milliseconds pass (a busy wait in the program's terms).
    void (*delay)(Machine&, void* context, uint32_t ms) = nullptr;
    // The speaker changed: a tone at `divisor` of the 1193180 Hz timer clock,
    // or silence when divisor is 0.
    void (*speaker_changed)(Machine&, void* context, uint32_t divisor) = nullptr;
    // Around a child program: the window hides itself, then shows again.
    void (*before_child)(Machine&, void* context) = nullptr;
    void (*after_child)(Machine&, void* context) = nullptr;
    // Starts a child program in the host's own way, where the host has no
    // processes (a browser page); null: the operating system starts it.
    SpawnResult (*spawn)(Machine&, void* context, const std::string& path, const std::vector<std::string>& args,
                         int* exit_status) = nullptr;
    // Called about every CHILD_CHECK_MS while a child program runs, with its
    // process id: the window watches its display here, a quit request is
    // passed on. Null: the machine just waits for the child.
    void (*child_running)(Machine&, void* context, int child_pid) = nullptr;
    // A safe write has just replaced host_path. A host that keeps files
    // elsewhere too (a browser's store) makes the save durable there before
    // it returns; null: the file system alone holds it.
    void (*file_written)(Machine&, void* context, const std::string& host_path) = nullptr;
    // The program is about to list a directory or open a file to read it. A
    // host whose files may change elsewhere (a store shared with other
    // instances) brings the file system up to date first; null: nothing to do.
    void (*files_wanted)(Machine&, void* context) = nullptr;
};

inline constexpr int CHILD_CHECK_MS = 50;

struct Machine {
    VideoAdapter video;
    Keyboard keyboard;
    MouseDriver mouse;
    Speaker speaker;
    Dos dos;
    Host host;
};

// The machine of the calling thread once it has one: null until the thread
// first asks, then the process's machine unless the thread bound its own.
// Constant-initialised, so reading it needs no guard: machine() is one read
// and a test, inline, since a plot asks before every pixel.
extern constinit thread_local Machine* thread_machine;
// Binds the one machine of the process (made on first use) to the calling
// thread and returns it: machine()'s first call on a thread.
Machine& bind_process_machine();

// The machine of the calling thread: the one machine of the process, unless
// the thread bound a machine of its own.
inline Machine& machine() {
    Machine* const bound = thread_machine;
    return bound != nullptr ? *bound : bind_process_machine();
}

// Binds m (kept by the caller) to the calling thread, so that everything the
// thread draws or polls goes to it; null binds the process's machine again.
// A worker thread drawing one tile of a picture on a memory surface of its
// own binds one.
void bind_thread_machine(Machine* m);
// The calling thread's machine as thread_machine holds it (null before the
// thread first asked), for binding it back after binding another.
Machine* bound_thread_machine();

// Puts the machine back in its power-on state (text mode 3, empty keyboard
// buffer, mouse driver installed and hidden, no host hooks). For tests.
void reset_machine(Machine& m);

// Stands in for lesser hardware, from the environment:
//   PC_VIDEO_MODES=17,6  the adapter accepts only these modes (and text mode 3);
//   PC_MOUSE=none        no mouse driver is installed.
// Unset variables leave the machine as it is.
void configure_from_environment(Machine& m);

// --- Clocks -----------------------------------------------------------------

// Milliseconds since start; reading advances nothing.
uint32_t clock_ms(Machine& m);
// Time of day in hundredths of a second since midnight.
uint32_t clock_time_of_day_cs(Machine& m);
// Lets ms milliseconds pass.
void clock_delay_ms(Machine& m, uint32_t ms);

// Tells the front end that the program is waiting for input this time round
// its loop.
void note_waiting(Machine& m);

// --- The reads that poll ----------------------------------------------------
// Each calls the host's poll hook once. They are inline, here where the
// machine is complete, because a plot polls before every pixel.

inline void poll_host(Machine& m) {
    if (m.host.polls_to_skip != 0) {
        --m.host.polls_to_skip;
        return;
    }
    if (m.host.poll != nullptr) m.host.poll(m, m.host.context);
}

// Before a directory listing or a read: the host's files_wanted hook.
inline void host_files_wanted(Machine& m) {
    if (m.host.files_wanted != nullptr) m.host.files_wanted(m, m.host.context);
}

// INT 16h function 01h: is a key waiting? Leaves it in the buffer and stores
// it in *word when there is one. Counts as one poll.
inline bool bios_key_waiting(Machine& m, uint16_t* word) {
    poll_host(m);
    const Keyboard& k = m.keyboard;
    if (k.head == k.tail) return false;
    if (word != nullptr) *word = k.ring[static_cast<size_t>(k.head)];
    return true;
}

// INT 33h function 3: the button mask; stores the position. Counts as one
// poll.
inline uint16_t mouse_state(Machine& m, int16_t* x, int16_t* y) {
    poll_host(m);
    if (x != nullptr) *x = m.mouse.x;
    if (y != nullptr) *y = m.mouse.y;
    ++m.mouse.button_reads;
    return m.mouse.buttons;
}

}  // namespace pc
