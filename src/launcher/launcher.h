// The launcher program: the start screen and the mouse reset, then the main
// menu until the user picks 0, starting the chosen program as a child from
// the launcher's own directory each time.
//
//   int main(int argc, char** argv) {
//       return run_with_front_end({"launcher", "LAUNCHER"}, argc, argv, launcher_main);
//   }
#pragma once

#include "launcher/launcher_entries.h"
#include "launcher/program_start.h"

// The program: settings from the machine's own path and argv, then
// run_launcher. Returns the exit status, 0.
int launcher_main(int argc, char** argv);

// Shows the start screen, resets the mouse once, then runs the menu until
// 0 is chosen; clears the screen and returns 0. Never changes the video mode.
int run_launcher(const LaunchSettings& launch);

// Waits (discarding typed-ahead keys, the pointer shown meanwhile) until a
// key or a left click picks an entry; every other code is ignored without
// touching the screen. Returns the entry; echoes nothing.
const LauncherEntry& wait_for_choice();
