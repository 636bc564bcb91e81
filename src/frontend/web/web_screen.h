// What the page's two canvases show: the picture as the program drew it, and
// over it the mouse pointer (only the pixels it changes; the rest clear). The
// picture canvas thus always holds the screen a snapshot would record.
//
//   WebScreen s;
//   web_screen_render(s, m.video, {.cursor_on = true, .pointer_shown = true, ...});
//   // s.picture_rgba and s.pointer_rgba: w_px x h_px pixels, 4 bytes each
#pragma once

#include "frontend/sdl/picture.h"
#include "pc/video.h"

#include <cstdint>
#include <string>
#include <vector>

struct WebScreen {
    Frame picture;                     // 0xAARRGGBB, without the pointer
    Frame with_pointer;
    std::vector<uint8_t> picture_rgba;  // canvas byte order: red, green, blue, alpha
    std::vector<uint8_t> pointer_rgba;  // transparent where the pointer changes nothing
    bool pointer_drawn = false;         // pointer_rgba holds a pointer
};

// Renders the adapter's picture, and the pointer when the options show it.
void web_screen_render(WebScreen& s, const pc::VideoAdapter& v, const FrameOptions& options);

// The 25 text lines of 80 characters, code page 437 as UTF-8, each ending in
// "\n": the text screen as the headless snapshots write it.
std::string web_text_screen(const pc::VideoAdapter& v);
