// The window's own icon: the committed 64-pixel icon, compiled into the
// program (window_icon_png.cpp is made from data/icons by the build), so a
// window finds it wherever the program lies.
//
//   set_window_icon(window);   // before the window is shown
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Window;

// The PNG file's bytes, as committed.
extern const unsigned char WINDOW_ICON_PNG[];
extern const size_t WINDOW_ICON_PNG_SIZE;

struct IconPixels {
    int w_px = 0;
    int h_px = 0;
    std::vector<uint8_t> rgba;  // w_px * h_px * 4 bytes, R, G, B, A
};
// Decodes the compiled-in icon; false when it does not read as a PNG.
bool window_icon_pixels(IconPixels* icon);

// Gives window the icon; a window without one is no failure.
void set_window_icon(SDL_Window* window);
