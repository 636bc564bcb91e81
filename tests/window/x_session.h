// A private X display for tests that drive the programs in a real window:
// the virtual X server, the programs under test, xdotool for input and
// captures of what the window shows. Every child is started from an
// argument vector and ended by its process id.
//
//   XSession x;
//   if (!start_x_session(x, 1280, 1024)) ...;
//   Child v = start_child(x, {VELMORA_BIN_DIR "/velmora"}, dir);
//   unsigned long id = find_window(x, "velmora", 30000);
//   run_xdotool(x, {"type", "x^2"});
//   Capture c;  capture_window(x, id, &c);
//   stop_x_session(x);
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

struct XSession {
    pid_t server_pid = -1;
    std::string display;          // ":N"
    _XDisplay* connection = nullptr;
};

// Is a program of that name on PATH?
bool program_installed(const std::string& name);

// Starts the virtual X server on a free display (it picks the number and
// reports it) and connects to it; false when it does not come up.
bool start_x_session(XSession& x, int width_px, int height_px);
void stop_x_session(XSession& x);
// Ends the X server at once (SIGKILL), as a crash would, after closing the
// test's own connection while it still can.
void kill_x_server(XSession& x);

struct Child {
    pid_t pid = -1;
    std::string stderr_path;
};

// Starts a program on the session's display with a window and no script:
// DISPLAY set, SDL on X11 with silent audio, leak checks off (the X and GL
// libraries leave their own allocations behind at exit), in working_dir,
// standard error into working_dir/NAME.stderr; env adds NAME=VALUE entries.
Child start_child(const XSession& x, const std::vector<std::string>& argv,
                  const std::string& working_dir, const std::vector<std::string>& env = {});
// Waits up to timeout_ms for the child to end; its exit status (128 + signal
// when killed), or -1 when it is still running.
int wait_child(Child& c, int timeout_ms);
// Ends a child that is still running (by its pid) and reaps it.
void end_child(Child& c);
std::string read_text_file(const std::string& path);

// Runs xdotool with the arguments on the display; its exit status.
int run_xdotool(const XSession& x, const std::vector<std::string>& args);

// The id of the viewable top-level window with this title, 0 when none
// showed within timeout_ms.
unsigned long find_window(const XSession& x, const std::string& title, int timeout_ms);
bool window_viewable(const XSession& x, unsigned long window);
// The titles of the viewable top-level windows, for a failure message.
std::string describe_windows(const XSession& x);
// The process id the window's owner gave it (_NET_WM_PID); -1 when none.
pid_t window_pid(const XSession& x, unsigned long window);
// Has the window (or a window inside it) the input focus?
// The window's icon as the window manager reads it (_NET_WM_ICON): the first
// image's size and its pixels, 0xAARRGGBB each; false when it has none.
bool window_icon(const XSession& x, unsigned long window, int* w_px, int* h_px,
                 std::vector<uint32_t>* argb);
bool window_focused(const XSession& x, unsigned long window);

// The window's pixels as 0xRRGGBB, row after row.
struct Capture {
    int w_px = 0;
    int h_px = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(w_px) + size_t(x)]; }
};
bool capture_window(const XSession& x, unsigned long window, Capture* out);

// Asks the window to close, as a window manager's close button does.
bool send_close_request(const XSession& x, unsigned long window);

// Polls pred every 20 ms until it holds or timeout_ms has passed.
template <typename Pred>
bool wait_for(Pred pred, int timeout_ms);

// Milliseconds of a monotonic clock.
double monotonic_ms();

// Processor time (user + system) a process has used so far, in ms; -1 on failure.
double process_cpu_ms(pid_t pid);

// Waits until the process waits for input: over a spell of 150 ms its main
// thread was asleep at every look (a process starved of the processor is
// runnable, not asleep) and woke at most once per 5 ms (the window's wait for
// input sleeps 10 ms at a time once nothing has happened for 100 ms, 2 ms
// while busy). *seen says what the last spell showed.
bool wait_until_waiting(pid_t pid, int timeout_ms, std::string* seen);

// The state of each thread of a process and the kernel function it waits
// in, for a failure message.
std::string describe_process(pid_t pid);

// Is the process still there (not yet ended, or ended and not reaped)?
bool process_alive(pid_t pid);

void sleep_ms(int ms);

template <typename Pred>
bool wait_for(Pred pred, int timeout_ms) {
    const double end = monotonic_ms() + timeout_ms;
    for (;;) {
        if (pred()) return true;
        if (monotonic_ms() > end) return false;
        sleep_ms(20);
    }
}

// A last guard for a test that hangs: after seconds, every child and server
// this process started is killed and the process ends with status 124.
void arm_watchdog(int seconds);
