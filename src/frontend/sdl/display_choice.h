// Which of SDL's video drivers a window may use. A window nobody can see
// is worse than none: without a display named in the environment the
// program must say so and end, not fall back to an invisible window and
// wait for keys no one can type. A driver the user chose (SDL_VIDEODRIVER)
// is taken as it stands, the offscreen one included.
//
//   const DisplayChoice choice = choose_display(display_environment());
//   if (!choice.problem.empty()) ... "cannot open a window: " + choice.problem
//   SDL_SetHint(SDL_HINT_VIDEODRIVER, choice.drivers.c_str());
#pragma once

#include <string>
#include <string_view>

// The environment's say, each empty when unset.
struct DisplayEnvironment {
    std::string sdl_videodriver;  // SDL_VIDEODRIVER
    std::string wayland_display;  // WAYLAND_DISPLAY
    std::string display;          // DISPLAY
};

struct DisplayChoice {
    std::string drivers;  // for SDL's driver hint, comma-separated; empty: SDL's own choice
    std::string problem;  // why no window can open; empty when one may
};

// The environment of this process.
DisplayEnvironment display_environment();

// The user's driver when one is set; else the drivers of the displays the
// environment names (X11 first, as SDL orders them); else a problem.
DisplayChoice choose_display(const DisplayEnvironment& environment);

// " (DISPLAY=:0, WAYLAND_DISPLAY=wayland-0)" for those set, or nothing: what
// a message says of the displays that were tried.
std::string display_names(const DisplayEnvironment& environment);

// Is driver (SDL's name of the one in use) one that choice allows?
bool driver_allowed(const DisplayChoice& choice, std::string_view driver);
