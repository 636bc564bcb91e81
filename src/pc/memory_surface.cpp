// The memory surface: a two-colour picture of any size that no screen shows,
// for drawing pictures larger than the adapter's modes with the same display
// services. A tile of it may be held alone, so that several threads each draw
// one part of a large picture in memory of their own.
#include "pc/video.h"

#include <algorithm>

namespace pc {

namespace {

constexpr int SURFACE_CHAR_HEIGHT = 16;  // text cells as in mode 17

}  // namespace

bool video_set_memory_surface(VideoAdapter& v, int width_px, int height_px, const PixelRect& stored) {
    if (width_px < 1 || height_px < 1 || width_px > MEMORY_SURFACE_MAX_PX || height_px > MEMORY_SURFACE_MAX_PX)
        return false;
    const int left = std::max(stored.left, 0) & ~7;
    const int top = std::max(stored.top, 0);
    const int right = std::min(stored.right, width_px - 1);
    const int bottom = std::min(stored.bottom, height_px - 1);
    if (left > right || top > bottom) return false;

    VideoModeInfo info;
    info.mode = static_cast<int16_t>(MODE_MEMORY_SURFACE);
    info.graphics = true;
    info.planar = false;
    info.pixels_across = static_cast<int16_t>(width_px);
    info.pixels_down = static_cast<int16_t>(height_px);
    info.text_columns = static_cast<int16_t>(width_px / 8);
    info.text_rows = static_cast<int16_t>(height_px / SURFACE_CHAR_HEIGHT);
    info.colours = 2;
    info.bits_per_pixel = 1;
    info.char_height = SURFACE_CHAR_HEIGHT;
    v.info = info;

    v.stored_top_row = top;
    v.stored_rows = bottom - top + 1;
    v.stored_left_byte = left >> 3;
    v.bytes_per_row = (right >> 3) - (left >> 3) + 1;
    v.plane_size = v.bytes_per_row * v.stored_rows;
    // assign keeps the capacity: a thread moving from tile to tile reuses it.
    v.memory.assign(static_cast<size_t>(v.plane_size), 0);
    v.text.fill(TextCell{});
    video_load_default_colours(v);
    v.cursor_row = 0;
    v.cursor_col = 0;
    v.changed = true;
    return true;
}

bool video_set_memory_surface(VideoAdapter& v, int width_px, int height_px) {
    return video_set_memory_surface(v, width_px, height_px, PixelRect{0, 0, width_px - 1, height_px - 1});
}

PixelRect video_stored_rect(const VideoAdapter& v) {
    if (!v.info.graphics) return PixelRect{};
    if (v.info.mode != MODE_MEMORY_SURFACE) return PixelRect{0, 0, v.info.pixels_across - 1, v.info.pixels_down - 1};
    const int right = std::min<int>(v.info.pixels_across - 1, (v.stored_left_byte + v.bytes_per_row) * 8 - 1);
    return PixelRect{v.stored_left_byte * 8, v.stored_top_row, right, v.stored_top_row + v.stored_rows - 1};
}

const uint8_t* video_stored_row(const VideoAdapter& v, int y) {
    if (!v.info.graphics || v.info.planar || y < v.stored_top_row || y >= v.stored_top_row + v.stored_rows)
        return nullptr;
    return v.memory.data() + static_cast<size_t>(y - v.stored_top_row) * static_cast<size_t>(v.bytes_per_row);
}

uint8_t* video_stored_row(VideoAdapter& v, int y) {
    return const_cast<uint8_t*>(video_stored_row(static_cast<const VideoAdapter&>(v), y));
}

}  // namespace pc
