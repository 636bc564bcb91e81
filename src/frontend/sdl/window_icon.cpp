/*
 * Decodes the in-memory PNG with libpng's simplified API and lends the pixels to SDL just long
 * enough to set the window's icon; if decoding fails, the window is left alone.
 */
#include "frontend/sdl/window_icon.h"

#include <SDL.h>
#include <png.h>

bool window_icon_pixels(IconPixels* icon) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, WINDOW_ICON_PNG, WINDOW_ICON_PNG_SIZE)) return false;
    image.format = PNG_FORMAT_RGBA;
    icon->w_px = static_cast<int>(image.width);
    icon->h_px = static_cast<int>(image.height);
    icon->rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, icon->rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

void set_window_icon(SDL_Window* window) {
    IconPixels icon;
    if (!window_icon_pixels(&icon)) return;
    // The surface borrows icon.rgba instead of copying it, so icon must stay alive and unresized
    // until the surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.w_px, icon.h_px, 32,
                                                              icon.w_px * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}
