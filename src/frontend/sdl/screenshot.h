// Print Screen: the picture saved as a PNG file in a directory, under a name
// that never replaces an earlier one (velmora-001.png, velmora-002.png, ...).
//
//   std::string name;
//   if (save_screenshot(".", "velmora", frame, &name)) ... // name: "./velmora-003.png"
#pragma once

#include "frontend/screen/picture.h"

#include <string>

// The file name for a number: prefix, '-', at least three digits, ".png".
std::string screenshot_name(const std::string& prefix, int number);

// Creates the first free prefix-NNN.png in dir, atomically (a file that
// exists is never opened). Returns an open descriptor and its path in *path,
// or -1 when none could be created.
int create_unique_screenshot(const std::string& dir, const std::string& prefix,
                             std::string* path);

// Writes frame as an RGB PNG into a new file in dir; false (and no file left
// behind) on failure.
bool save_screenshot(const std::string& dir, const std::string& prefix, const Frame& frame,
                     std::string* path);
