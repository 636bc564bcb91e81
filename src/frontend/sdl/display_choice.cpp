/*
 * Turns three environment variables into a driver list for SDL or a reason why no window can open.
 * Only display_environment reads the process's environment; the other functions work from the
 * values passed in, and driver_allowed tests a driver's name against the choice made earlier.
 */
#include "frontend/sdl/display_choice.h"

#include <cstdlib>

namespace {

std::string env_text(const char* name) {
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, which a std::string must not be built from; unset
    // and set to nothing then look alike.
    return value ? value : "";
}

}  // namespace

DisplayEnvironment display_environment() {
    return {env_text("SDL_VIDEODRIVER"), env_text("WAYLAND_DISPLAY"), env_text("DISPLAY")};
}

DisplayChoice choose_display(const DisplayEnvironment& environment) {
    if (!environment.sdl_videodriver.empty()) return {};
    DisplayChoice choice;
    if (!environment.display.empty()) choice.drivers = "x11";
    if (!environment.wayland_display.empty())
        choice.drivers += choice.drivers.empty() ? "wayland" : ",wayland";
    if (choice.drivers.empty())
        choice.problem = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return choice;
}

bool driver_allowed(const DisplayChoice& choice, std::string_view driver) {
    // No list means any driver when the user named one, but none when there is a problem.
    if (choice.drivers.empty()) return choice.problem.empty();
    std::string_view rest = choice.drivers;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        // Whole names are compared; without a comma, substr takes all that is left.
        if (rest.substr(0, comma) == driver) return true;
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return false;
}

std::string display_names(const DisplayEnvironment& environment) {
    std::string names;
    if (!environment.display.empty()) names = "DISPLAY=" + environment.display;
    if (!environment.wayland_display.empty())
        names += (names.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + environment.wayland_display;
    return names.empty() ? names : " (" + names + ")";
}
