// SIGTERM, SIGHUP and SIGINT end a program as its Quit does: status 0, exit
// handlers run, the display put back. A handler may only note the signal, so
// it is acted on at the machine's next poll, wait or delay (a plot polls as it
// draws), or passed on to a child program that is running.
//
//   install_quit_signals();
//   wrap_hooks_with_quit_check(pc::machine().host);   // after the front end set them
#pragma once

#include "pc/machine.h"

// Installs the handlers, which only note the signal. A signal that is
// ignored when the program starts (nohup) is left ignored.
void install_quit_signals();

// Makes the poll, waiting, delay (when set) and child_running hooks look for a noted
// signal first: the program then ends with exit(0); a running child is sent
// the signal once and waited for.
void wrap_hooks_with_quit_check(pc::Host& host);
