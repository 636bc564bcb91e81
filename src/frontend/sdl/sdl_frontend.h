// The SDL2 window front end.
#pragma once

#include <string>

// Opens the window titled with the program's name and installs the hooks
// into pc::machine(). Returns false (with a message on stderr) when no window
// can be opened.
bool start_sdl(const std::string& program_name);
