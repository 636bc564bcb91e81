// What the page's two canvases show: the picture as the program drew it, and
// over it the mouse pointer alone. The picture canvas thus always holds the
// screen a snapshot would record. A render keeps the picture the canvas was
// last given and says what changed, so the page updates only that.
//
//   WebScreen s;
//   web_screen_render(s, m.video, {.cursor_on = true, .pointer_shown = true, ...});
//   // s.picture_rgba: w_px x h_px pixels, 4 bytes each; s.changed: the
//   // rectangle that differs from the last render; s.pointer: the arrow alone
#pragma once

#include "frontend/screen/picture.h"
#include "pc/video.h"

#include <cstdint>
#include <vector>

// A rectangle of the picture, in pixels; empty when w_px is 0.
struct PictureRect {
    int x_px = 0;
    int y_px = 0;
    int w_px = 0;
    int h_px = 0;
};

struct WebScreen {
    Frame frame;                        // 0xAARRGGBB, without the pointer
    int w_px = 0;
    int h_px = 0;
    std::vector<uint32_t> picture_rgba;  // canvas byte order in memory: red, green, blue, alpha
    PictureRect changed;                 // what the last render changed
    PointerPicture pointer;             // empty when hidden
    std::vector<uint32_t> pointer_rgba;  // the pointer's pixels, clear where it has none
    bool pointer_changed = true;        // the last render changed the pointer canvas
    int pointer_shown_x_px = -1;
    int pointer_shown_y_px = -1;
    int pointer_shown_w_px = -1;
};

// Renders the adapter's picture into s.picture_rgba, noting what changed
// (all of it when the size changed), and the pointer alone. With
// only_cursor, nothing but the text cursor's blink changed since the last
// render: only its row is drawn again.
void web_screen_render(WebScreen& s, const pc::VideoAdapter& v, const FrameOptions& options, bool only_cursor);

// s.pointer_rgba from s.pointer, noting whether it changed.
void web_screen_render_pointer(WebScreen& s);
