// The picture a viewer sees, as 32-bit pixels (0xAARRGGBB): graphics modes
// from video memory, the text mode from the text buffer with the adapter's
// 8 x 16 font and the blinking cursor, and the mouse pointer laid over it.
// Pure: no SDL, nothing written back into the adapter.
//
//   Frame f;
//   render_frame(m.video, {.cursor_on = blink, .pointer_shown = true,
//                          .pointer_x = m.mouse.x, .pointer_y = m.mouse.y}, f);
//   // f.w_px x f.h_px pixels, row after row
#pragma once

#include "pc/video.h"

#include <array>
#include <cstdint>
#include <vector>

using Palette32 = std::array<uint32_t, 256>;

// How a frame's 32-bit pixels hold their colour: as 0xAARRGGBB, or as the
// bytes red, green, blue, alpha in memory, the order of a browser's canvas
// (0xAABBGGRR on a little-endian machine).
enum class PixelOrder : uint8_t { ARGB, CANVAS_BYTES };

// 8-bit RGB triples to opaque pixels: 0xFFRRGGBB, or in the canvas's order.
Palette32 expand_palette(const std::array<std::array<uint8_t, 3>, 256>& rgb, PixelOrder order = PixelOrder::ARGB);

struct Frame {
    int w_px = 0;
    int h_px = 0;
    std::vector<uint32_t> pixels;
};

inline constexpr int TEXT_CELL_W_PX = 8;
inline constexpr int TEXT_CELL_H_PX = 16;

struct FrameSize {
    int w_px = 0;
    int h_px = 0;
};
// The picture size of a mode: its pixels, or its cells of 8 x 16 pixels.
FrameSize frame_size(const pc::VideoModeInfo& info);

struct FrameOptions {
    bool cursor_on = true;       // the text cursor's blink phase
    bool pointer_shown = false;  // the mouse driver shows its pointer
    int pointer_x = 0;           // on the driver's virtual screen
    int pointer_y = 0;
    PixelOrder order = PixelOrder::ARGB;  // of render_frame's and render_text_row's pixels
};

// Converts the adapter's picture into frame (resized to frame_size), the
// pointer drawn on top when shown: an arrow in graphics modes, the cell under
// it in inverted colours in text mode.
void render_frame(const pc::VideoAdapter& v, const FrameOptions& options, Frame& frame);

// Text modes only: renders text row text_row (0-based) of a frame that
// render_frame made for the same mode, as render_frame would. False, and
// nothing drawn, in a graphics mode or for a frame of another size.
bool render_text_row(const pc::VideoAdapter& v, const FrameOptions& options, int text_row, Frame& frame);

// The text cursor's solid lines as a frame with the cursor on draws them:
// their rectangle and colour (0xAARRGGBB), inverted on the pointer's cell.
// Empty (w_px 0) in a graphics mode, with the cursor hidden or off the screen.
struct CursorBox {
    int x_px = 0;
    int y_px = 0;
    int w_px = 0;
    int h_px = 0;
    uint32_t colour = 0;
};
CursorBox text_cursor_box(const pc::VideoAdapter& v, const FrameOptions& options);

// The pointer of the options alone, as a small picture with its top-left
// corner at (x_px, y_px) of the frame render_frame would make: the arrow on
// clear pixels (alpha 0) in graphics modes, the inverted cell in text mode,
// cut to the picture. Empty when the pointer is hidden or off the picture.
struct PointerPicture {
    int x_px = 0;
    int y_px = 0;
    Frame frame;
};
PointerPicture render_pointer(const pc::VideoAdapter& v, const FrameOptions& options);

// Graphics modes only, no pointer: every pixel's colour value through palette.
void render_graphics(const pc::VideoAdapter& v, const Palette32& palette, Frame& frame);
