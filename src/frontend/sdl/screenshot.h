// Print Screen (and F12): the picture saved as a PNG file in the user's
// pictures folder, under a name that never replaces an earlier one
// (velmora-001.png, velmora-002.png, ...).
//
//   std::string name;
//   const std::string dir = pictures_directory(pictures_places());  // "/home/ann/Pictures" or "."
//   if (save_screenshot(dir, "velmora", frame, &name)) ... // name: ".../velmora-003.png"
#pragma once

#include "frontend/screen/picture.h"

#include <string>

// What says where the user keeps pictures, each empty when unset.
struct PicturesPlaces {
    std::string pictures_dir;  // XDG_PICTURES_DIR
    std::string config_home;   // XDG_CONFIG_HOME, else HOME/.config
    std::string home;          // HOME
};
// The places of this process's environment.
PicturesPlaces pictures_places();
// The directory XDG_PICTURES_DIR names, else the one the user's
// user-dirs.dirs names for it ("$HOME/..." or absolute), when it is a
// directory; else "." (the current directory).
std::string pictures_directory(const PicturesPlaces& places);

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
