/*
 * Runs X tests against a private Xvfb server: it starts the server, launches programs on its
 * display, drives them with xdotool, and reads window and process state through Xlib and /proc.
 * start_x_session must succeed first, since the window functions use the connection it stores in
 * XSession and start_child uses its display name. Processes go through spawn, which records each
 * pid in a shared table; the code that reaps a process removes its pid again. If the armed
 * watchdog fires, its signal handler kills whatever the table still holds and ends the test.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Pids the watchdog ends; a fixed table, since a signal handler cannot allocate.
constexpr size_t MAX_TRACKED = 16;
// A slot holding 0 is free. The slots are atomic because the signal handler can read them in the
// middle of an update.
std::array<std::atomic<pid_t>, MAX_TRACKED> tracked{};

// Claims the first free slot by swapping 0 for the pid.
void track(pid_t pid) {
    for (auto& slot : tracked) {
        // Set anew for each slot, because a failed exchange overwrites it with the value it found
        // there.
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, pid)) return;
    }
}

// Called once the process has been reaped. From then on the kernel may give the number to another
// process, which the watchdog must not kill.
void untrack(pid_t pid) {
    for (auto& slot : tracked) {
        pid_t expected = pid;
        slot.compare_exchange_strong(expected, 0);
    }
}

// Runs as a signal handler, so it keeps to calls that are allowed there: write, kill and _exit,
// plus atomic loads. Using stdio or allocating here could deadlock if the signal interrupted the
// same code.
void on_watchdog(int) {
    constexpr char message[] = "window test: time limit reached, ending its processes\n";
    // The length leaves out the terminating zero byte.
    ssize_t ignored = write(2, message, sizeof message - 1);
    (void)ignored;
    for (auto& slot : tracked) {
        const pid_t pid = slot.load();
        if (pid > 0) kill(pid, SIGKILL);
    }
    // _exit skips atexit handlers and static destructors, which are not fit to run inside a signal
    // handler.
    _exit(124);
}

// Builds the null-terminated array that posix_spawnp expects. The pointers lead into the given
// strings, so that vector must outlive the result and stay unchanged while it is in use.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// The test's environment without what would change how a program starts,
// plus the entries given.
std::vector<std::string> child_environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The first four patterns must start the entry, while the last two match anywhere in it:
        // A_SCRIPT=x is dropped whatever stands before the underscore. With the inherited DISPLAY
        // gone, the one passed in extra is the only one the child sees.
        const bool dropped = entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("PC_", 0) == 0 ||
                             entry.rfind("SDL_", 0) == 0 || entry.rfind("ASAN_OPTIONS=", 0) == 0 ||
                             entry.find("_SCRIPT=") != std::string::npos ||
                             entry.find("_SNAPSHOTS=") != std::string::npos;
        if (!dropped) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Takes argv and env by value because pointers needs writable strings that live until the call
// returns. A name without a slash is looked up on PATH. Returns -1 when nothing was started, and
// then nothing is tracked; otherwise the caller must reap the pid and untrack it.
pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env,
            posix_spawn_file_actions_t* actions) {
    std::vector<char*> args = pointers(argv);
    std::vector<char*> envp = pointers(env);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0].c_str(), actions, nullptr, args.data(), envp.data()) != 0) {
        return -1;
    }
    track(pid);
    return pid;
}

// An exit with 3 gives 3, a death by SIGKILL (9) gives 128 + 9 = 137. The waits here do not ask
// for stopped children, so a status that is not an exit is a signal.
int status_code(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Xlib's default handler ends the process on a protocol error. A window can vanish between being
// listed and being queried, so errors are swallowed here and the failing call reports them by its
// return value.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

void sleep_ms(int ms) {
    // 1500 ms becomes 1 s and 500,000,000 ns; the nanosecond part has to stay below one second.
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    // When a signal interrupts the sleep, nanosleep stores the remaining time in t, so the loop
    // sleeps only for the rest.
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

double monotonic_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

bool program_installed(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

void arm_watchdog(int seconds) {
    std::signal(SIGALRM, on_watchdog);
    // A process has a single alarm timer: a later call replaces the earlier limit, and 0 seconds
    // cancels it.
    alarm(unsigned(seconds));
}

// Expects an XSession with no running server, since its pid and connection are overwritten. On
// failure, whatever was already started is stopped again.
bool start_x_session(XSession& x, int width_px, int height_px) {
    int fds[2];
    // Both ends close on exec, so children started by the test do not inherit them. The copy made
    // by dup2 lacks that flag and is what the server receives.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    // The server writes the display number it chose to this descriptor.
    constexpr int REPORT_FD = 3;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], REPORT_FD);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string screen = std::to_string(width_px) + "x" + std::to_string(height_px) + "x24";
    x.server_pid = spawn({"Xvfb", "-displayfd", std::to_string(REPORT_FD), "-screen", "0", screen,
                          "-nolisten", "tcp", "-noreset"},
                         child_environment({}), &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading. Otherwise a server that died early
    // would never show as end of file, and the loop would run for its full 30 seconds.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const double end = monotonic_ms() + 30000;
    // The number may arrive in pieces, such as "1" and then "2\n", so only the newline shows that
    // it is complete. The 100 ms poll lets the deadline be checked while the server is silent.
    while (x.server_pid > 0 && monotonic_ms() < end && number.find('\n') == std::string::npos) {
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, size_t(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        stop_x_session(x);
        return false;
    }
    char name[32];
    // atoi stops at the newline, so "99\n" gives ":99".
    std::snprintf(name, sizeof name, ":%d", std::atoi(number.c_str()));
    x.display = name;
    XSetErrorHandler(ignore_x_errors);
    x.connection = XOpenDisplay(x.display.c_str());
    if (!x.connection) {
        stop_x_session(x);
        return false;
    }
    return true;
}

namespace {

// Closes the test's own connection, then ends the server with the signal.
void end_x_server(XSession& x, int signal) {
    // The connection is closed while the server still runs. Xlib treats a lost connection as fatal
    // and would end the test itself.
    if (x.connection) XCloseDisplay(x.connection);
    x.connection = nullptr;
    if (x.server_pid > 0) {
        kill(x.server_pid, signal);
        int status = 0;
        // Blocks until the server has ended, so no zombie is left and the pid can be untracked.
        waitpid(x.server_pid, &status, 0);
        untrack(x.server_pid);
    }
    // Reset together with the null connection, so stopping a session twice does nothing the second
    // time.
    x.server_pid = -1;
}

}  // namespace

void stop_x_session(XSession& x) { end_x_server(x, SIGTERM); }

void kill_x_server(XSession& x) { end_x_server(x, SIGKILL); }

// Returns a Child with pid -1 when the program could not be started. Standard output is not
// redirected and stays that of the test.
Child start_child(const XSession& x, const std::vector<std::string>& argv,
                  const std::string& working_dir, const std::vector<std::string>& env) {
    Child c;
    // "/opt/bin/prog" gives "prog". Without a slash, find_last_of returns npos, and npos + 1 wraps
    // to 0, which keeps the whole name.
    const std::string name = argv[0].substr(argv[0].find_last_of('/') + 1);
    c.stderr_path = working_dir + "/" + name + ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order they are added, so the child opens stderr_path from inside
    // working_dir. An absolute working_dir makes that path mean the same file to child and test.
    posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, c.stderr_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> extra{"DISPLAY=" + x.display, "SDL_VIDEODRIVER=x11",
                                   "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
    extra.insert(extra.end(), env.begin(), env.end());
    c.pid = spawn(argv, child_environment(extra), &actions);
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

// Polls without blocking every 10 ms. Once the child is reaped, its pid is untracked and set to
// -1, so a second call returns -1 rather than the status. -1 also stands for a child that never
// started or a failed waitpid.
int wait_child(Child& c, int timeout_ms) {
    if (c.pid <= 0) return -1;
    const double end = monotonic_ms() + timeout_ms;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(c.pid, &status, WNOHANG);
        if (done == c.pid) {
            untrack(c.pid);
            c.pid = -1;
            return status_code(status);
        }
        if (done < 0 || monotonic_ms() > end) return -1;
        sleep_ms(10);
    }
}

void end_child(Child& c) {
    if (c.pid <= 0) return;
    kill(c.pid, SIGTERM);
    // Gives the child 5 seconds to act on SIGTERM. After a timeout c.pid is still set, so the
    // SIGKILL below reaches the same process.
    if (wait_child(c, 5000) >= 0) return;
    kill(c.pid, SIGKILL);
    int status = 0;
    waitpid(c.pid, &status, 0);
    untrack(c.pid);
    c.pid = -1;
}

// A file that cannot be opened gives an empty string; the /proc readers below rely on this to
// notice a process that is gone.
std::string read_text_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int run_xdotool(const XSession& x, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Child tool;
    tool.pid = spawn(argv, child_environment({"DISPLAY=" + x.display}), &actions);
    posix_spawn_file_actions_destroy(&actions);
    const int status = wait_child(tool, 20000);
    // Does nothing if the tool was reaped above; after the 20 second timeout it ends the tool,
    // while the returned status stays -1.
    end_child(tool);
    return status;
}

bool window_viewable(const XSession& x, unsigned long window) {
    XWindowAttributes a{};
    return XGetWindowAttributes(x.connection, window, &a) != 0 && a.map_state == IsViewable;
}

// Looks only at direct children of the root window, and the title must match exactly. The search
// is repeated until a match is viewable, so a window that exists but is not yet mapped is waited
// for.
unsigned long find_window(const XSession& x, const std::string& title, int timeout_ms) {
    Display* d = x.connection;
    unsigned long found = 0;
    wait_for(
        [&] {
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
                return false;
            }
            for (unsigned i = 0; i < count && found == 0; ++i) {
                char* name = nullptr;
                if (XFetchName(d, children[i], &name) && name) {
                    if (title == name && window_viewable(x, children[i])) found = children[i];
                    XFree(name);
                }
            }
            if (children) XFree(children);
            return found != 0;
        },
        timeout_ms);
    return found;
}

bool capture_window(const XSession& x, unsigned long window, Capture* out) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x.connection, window, &a) || a.map_state != IsViewable) return false;
    // Yields null when the server refuses, for example if part of the window lies outside the
    // screen.
    XImage* image = XGetImage(x.connection, window, 0, 0, unsigned(a.width), unsigned(a.height),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    out->w_px = a.width;
    out->h_px = a.height;
    out->pixels.resize(size_t(a.width) * size_t(a.height));
    for (int y = 0; y < a.height; ++y) {
        for (int xp = 0; xp < a.width; ++xp) {
            out->pixels[size_t(y) * size_t(a.width) + size_t(xp)] =
                uint32_t(XGetPixel(image, xp, y)) & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return true;
}

bool send_close_request(const XSession& x, unsigned long window) {
    Display* d = x.connection;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // A true result means the request was formed and queued, not that the program obeyed. With an
    // empty event mask the event goes to the client that created the window.
    const bool sent = XSendEvent(d, window, False, NoEventMask, &e) != 0;
    // Xlib buffers requests; without the flush the message could sit there until some later call.
    XFlush(d);
    return sent;
}

double process_cpu_ms(pid_t pid) {
    const std::string stat = read_text_file("/proc/" + std::to_string(pid) + "/stat");
    // The command name may hold blanks; the fields counted from after it.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // Skips ") " so the first field read is number 3, the state. Fields 14 and 15 are user and
    // system time in clock ticks: at 100 ticks a second, 250 ticks make 2500 ms.
    std::stringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

std::string describe_windows(const XSession& x) {
    Display* d = x.connection;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::string out;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return "none";
    for (unsigned i = 0; i < count; ++i) {
        char* name = nullptr;
        if (!window_viewable(x, children[i])) continue;
        const bool named = XFetchName(d, children[i], &name) && name;
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", children[i]);
        out += std::string(out.empty() ? "" : ", ") + id + " \"" + (named ? name : "") + "\"";
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return out.empty() ? "no viewable window" : out;
}

pid_t window_pid(const XSession& x, unsigned long window) {
    Display* d = x.connection;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(d, "_NET_WM_PID", False);
    if (XGetWindowProperty(d, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) != Success) {
        return -1;
    }
    pid_t pid = -1;
    // Xlib delivers a 32-bit item as an unsigned long, hence the cast. A window without the
    // property still gives Success, but with no items, so the result stays -1.
    if (data && items == 1 && format == 32) pid = pid_t(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

bool window_icon(const XSession& x, unsigned long window, int* w_px, int* h_px,
                 std::vector<uint32_t>* argb) {
    Display* d = x.connection;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(d, "_NET_WM_ICON", False);
    // Room for width, height and a 256 x 256 image. A larger first image arrives cut short and is
    // rejected by the count check below.
    constexpr long MAX_ITEMS = 2 + 256 * 256;
    if (XGetWindowProperty(d, window, property, 0, MAX_ITEMS, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) != Success) {
        return false;
    }
    // Xlib hands 32-bit items over as longs.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    bool found = data && format == 32 && items >= 2;
    if (found) {
        *w_px = int(values[0]);
        *h_px = int(values[1]);
        const unsigned long count = static_cast<unsigned long>(*w_px) * static_cast<unsigned long>(*h_px);
        // A 48 x 48 icon needs 2 + 2304 items. Further images after the first are ignored.
        found = count > 0 && items >= 2 + count;
        if (found) argb->assign(values + 2, values + 2 + count);
    }
    if (data) XFree(data);
    return found;
}

// Focus may rest on a child of the window, so this climbs from the focused window through its
// parents until it meets the window or the root. No focus, or focus that follows the pointer,
// counts as false.
bool window_focused(const XSession& x, unsigned long window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x.connection, &focus, &revert);
    for (Window w = focus; w != 0 && w != PointerRoot;) {
        if (w == window) return true;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x.connection, w, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (w == root) return false;
        w = parent;
    }
    return false;
}

namespace {

// The main thread's state letter and how often it has been scheduled.
bool thread_sample(pid_t pid, char* state, unsigned long long* runs) {
    // The main thread's id equals the process id.
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
    const std::string stat = read_text_file(task + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return false;
    *state = stat[close + 2];
    std::stringstream sched(read_text_file(task + "/schedstat"));
    unsigned long long run_ns = 0, wait_ns = 0;
    // The third number of schedstat counts the time slices run; the two times before it are read
    // only to get past them.
    return bool(sched >> run_ns >> wait_ns >> *runs);
}

}  // namespace

bool wait_until_waiting(pid_t pid, int timeout_ms, std::string* seen) {
    constexpr int SPELL_MS = 150;
    constexpr int LOOK_MS = 10;
    // 150 / 5 = 30 runs. A loop sleeping 10 ms wakes about 15 times in a spell and passes; one
    // sleeping 2 ms wakes about 75 times and does not.
    constexpr unsigned long long MOST_RUNS = SPELL_MS / 5;
    const double end = monotonic_ms() + timeout_ms;
    std::string last = "no look at the process";
    while (monotonic_ms() < end) {
        char state = '?';
        unsigned long long first_runs = 0, runs = 0;
        if (!thread_sample(pid, &state, &first_runs)) {
            last = "the process is gone";
            break;
        }
        bool asleep = state == 'S';
        // The deadline is checked only between spells, so a call can outlast timeout_ms by about
        // one spell.
        const double spell_end = monotonic_ms() + SPELL_MS;
        while (asleep && monotonic_ms() < spell_end) {
            sleep_ms(LOOK_MS);
            asleep = thread_sample(pid, &state, &runs) && state == 'S';
        }
        // The looks alone could miss short bursts of work between them; the growth of the run
        // counter exposes those.
        if (asleep && runs - first_runs <= MOST_RUNS) {
            if (seen) *seen = "waiting";
            return true;
        }
        char text[96];
        if (!asleep) {
            std::snprintf(text, sizeof text, "main thread in state %c", state);
        } else {
            std::snprintf(text, sizeof text, "woke %llu times in %d ms", runs - first_runs, SPELL_MS);
        }
        last = text;
    }
    if (seen) *seen = last;
    return false;
}

bool process_alive(pid_t pid) {
    if (pid <= 0) return false;
    const std::string stat = read_text_file("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    // A zombie (Z), ended but not yet reaped, counts as not alive, although its /proc entry still
    // exists.
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

std::string describe_process(pid_t pid) {
    const std::string base = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    std::string out;
    // With the error code passed in, a missing directory gives an empty loop instead of an
    // exception, and the result is "no such process".
    for (const auto& task : std::filesystem::directory_iterator(base, error)) {
        const std::string stat = read_text_file(task.path().string() + "/stat");
        const size_t close = stat.rfind(')');
        // From the first "(" to the last ")", so a thread name that itself contains brackets stays
        // whole. An entry reads like "1234 (prog) S in -", where "-" means that no kernel function
        // was given.
        const size_t open = stat.find('(');
        if (close == std::string::npos || open == std::string::npos) continue;
        std::string wchan = read_text_file(task.path().string() + "/wchan");
        out += (out.empty() ? "" : "; ") + task.path().filename().string() + " " +
               stat.substr(open, close - open + 1) + " " + stat.substr(close + 2, 1) + " in " +
               (wchan.empty() || wchan == "0" ? "-" : wchan);
    }
    return out.empty() ? "no such process" : out;
}
