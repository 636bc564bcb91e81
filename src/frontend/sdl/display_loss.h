// A window whose X display went away (the server ended, the remote link
// dropped, the session closed) ends its program at once: a message on
// standard error and status 1, and nothing on the way out talks to the dead
// connection, since Xlib would wait on it for ever. A child program that is
// running is sent SIGHUP, as a terminal does when it hangs up.
//
//   watch_display(w.window, "velmora");   // once the window exists
//   if (display_lost()) leave_for_lost_display();
#pragma once

#include <SDL.h>

#include <string>

// Takes over Xlib's handlers: a broken connection ends the program as above;
// a protocol error is noted on standard error and the program goes on (Xlib
// would end it with status 1). Does nothing when the window is not on X11.
void watch_display(SDL_Window* window, const std::string& program_name);

// Has the X server closed the connection? Asks the socket, not the server.
bool display_lost();

// "PROGRAM: lost the connection to the display", SIGHUP to the running child
// if any, then _exit(1).
[[noreturn]] void leave_for_lost_display();

// Sleeps until the X connection has something to read or timeout_ms have
// passed; false (at once) when the window is not on X11. Waiting here rather
// than in SDL_WaitEventTimeout keeps SDL from sending itself a wake-up event
// through a second connection for every event that comes while it waits: the
// last one, still on its way when the window is destroyed at exit, is a
// BadWindow error that ends the program with status 1 inside SDL_Quit, which
// puts Xlib's default handler back first.
bool display_wait(int timeout_ms);

// The child to pass a lost display on to; 0 for none.
void set_running_child(int pid);
