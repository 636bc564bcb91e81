#include "frontend/sdl/display_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace {

std::string program;
std::string message;  // written as it stands when the display is lost
int connection_fd = -1;
int running_child = 0;

int on_io_error(Display*) { leave_for_lost_display(); }

// Xlib's default ends the program with status 1 on any protocol error; the
// ones that reach here are races with the window system (a request naming a
// window that went away while the program closed it) and not worth that.
int on_protocol_error(Display* d, XErrorEvent* e) {
    char text[128] = "";
    XGetErrorText(d, e->error_code, text, sizeof text);
    std::fprintf(stderr, "%s: X error ignored: %s (request %d, resource 0x%lx)\n",
                 program.c_str(), text, int(e->request_code), e->resourceid);
    return 0;
}

}  // namespace

void watch_display(SDL_Window* window, const std::string& program_name) {
    program = program_name;
    message = program_name + ": lost the connection to the display\n";
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    connection_fd = ConnectionNumber(info.info.x11.display);
    XSetIOErrorHandler(on_io_error);
    XSetErrorHandler(on_protocol_error);
}

bool display_lost() {
    if (connection_fd < 0) return false;
    pollfd p{connection_fd, POLLRDHUP, 0};
    int ready = 0;
    do {
        ready = poll(&p, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool display_wait(int timeout_ms) {
    if (connection_fd < 0) return false;
    pollfd p{connection_fd, POLLIN, 0};
    poll(&p, 1, timeout_ms);  // woken early by a signal: the caller polls again
    return true;
}

void leave_for_lost_display() {
    std::fflush(stdout);
    const ssize_t ignored = write(STDERR_FILENO, message.data(), message.size());
    (void)ignored;
    if (running_child > 0) kill(running_child, SIGHUP);
    _exit(1);
}

void set_running_child(int pid) { running_child = pid; }
