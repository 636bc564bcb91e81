// Where the picture goes in the window: every mode is shown at the 4:3 shape
// of a PC monitor, whole-number scaled and letterboxed where the window
// allows, and how a window position maps back to the mouse driver's virtual
// screen. Pure arithmetic, no SDL.
//
//   PictureRect r = picture_rect(1280, 1024, 640, 200);   // 1280 x 960 at y 32
//   VirtualPoint p = window_to_virtual(r, 640, 512, {640, 200});
#pragma once

struct PictureRect {
    int x_px = 0;
    int y_px = 0;
    int w_px = 0;
    int h_px = 0;
    int scale = 0;  // whole multiple of the 4:3 base size, 0 when the window is smaller
};

// The 4:3 size a picture of source_w x source_h pixels is shown at by one
// scale step: as wide as the source, three quarters as tall.
struct BaseSize {
    int w_px = 0;
    int h_px = 0;
};
BaseSize base_size(int source_w_px, int source_h_px);

// The destination of the picture in an output of output_w x output_h pixels:
// the largest whole multiple of the base size that fits, centred; in an output
// smaller than the base, the largest 4:3 rectangle that fits. Empty for an
// empty output or source.
PictureRect picture_rect(int output_w_px, int output_h_px, int source_w_px, int source_h_px);

// The largest whole multiple of the base size (at least 1) that fits in the
// usable part of a desktop of desktop_w x desktop_h pixels: the first window size.
int initial_scale(int desktop_w_px, int desktop_h_px, int source_w_px, int source_h_px);

struct VirtualPoint {
    int x = 0;
    int y = 0;
};

// An output pixel to the position on a virtual screen of the given size;
// outside the picture it is held to the nearest edge.
VirtualPoint window_to_virtual(const PictureRect& r, int x_px, int y_px, int virtual_w,
                               int virtual_h);

// A virtual-screen position to a pixel (or, with the text size, a cell) of
// a picture of size_w x size_h; held inside it.
VirtualPoint virtual_to_picture(int x, int y, int virtual_w, int virtual_h, int size_w,
                                int size_h);
