// velmora's start-up and main loop, and the display state they own: the
// plotting mode, the screen configuration and the saved picture.
//
//   select_video_mode();                          // graphics mode, cleared
//   put_image(0, 0, screen_image, IMAGE_COPY);    // show the last picture
#pragma once

#include "display/display.h"

#include <cstdint>
#include <string>

// The plotting mode in use; 0 until the first selection ("cga" asks for 6).
extern int16_t video_mode;
// Filled by every select_video_mode.
extern VideoConfig video_config;
// The whole screen, left 0, top 0, right width - 1, bottom height - 1.
extern ScreenRect plot_viewport;
// A copy of the whole graphics screen in get_image format: the last finished
// plot, or a picture loaded from a PCX file.
extern uint32_t screen_image_size;
extern uint8_t* screen_image;

// Enters the plotting mode (the first one that works, or the requested one),
// clears it and reads video_config. A mode that cannot be set is fatal.
void select_video_mode();
// velmora's command line: [cga] [FILE.REL], "--" before a name that starts
// with a dash.
struct VelmoraArguments {
    bool cga = false;
    std::string relation_file;  // empty: none named
    bool valid = true;          // false: an unknown option or a word too many
};
// Reads argv[1...]: a first argument "cga" in any case is the display option,
// the next word the relation file; --help and --version are answered before.
VelmoraArguments parse_velmora_arguments(int argc, char** argv);

// Registers the exit handler, selects the mode, loads the font, allocates
// screen_image, resets the mouse, retrieves the relation file the command
// line names (as the Retrieve command does) and runs the main loop; never
// returns.
int velmora_main(int argc, char** argv);
