// Picks the front end for a program and runs it: the headless scripted one
// when the environment names a script (VELMORA_SCRIPT for velmora,
// LAUNCHER_SCRIPT for launcher), the SDL2 window otherwise.
//
//   int main(int argc, char** argv) {
//       return run_with_front_end({"velmora", "VELMORA"}, argc, argv, velmora_main);
//   }
#pragma once

struct ProgramIdentity {
    const char* name;        // window title, and the program's own name
    const char* env_prefix;  // PREFIX_SCRIPT and PREFIX_SNAPSHOTS
};

using ProgramMain = int (*)(int argc, char** argv);

// Sets up pc::machine() for the chosen front end, then calls program_main.
// A program ends through exit(); the front end cleans up in an exit handler.
int run_with_front_end(const ProgramIdentity& program, int argc, char** argv,
                       ProgramMain program_main);
