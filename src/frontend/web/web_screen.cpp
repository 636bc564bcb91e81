#include "frontend/web/web_screen.h"

#include <algorithm>
#include <utility>

namespace {

// 0xAARRGGBB to the canvas's bytes red, green, blue, alpha as one
// little-endian word.
uint32_t to_rgba(uint32_t p) {
    return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

void to_rgba(const Frame& f, std::vector<uint32_t>& out) {
    out.resize(f.pixels.size());
    std::transform(f.pixels.begin(), f.pixels.end(), out.begin(), [](uint32_t p) { return to_rgba(p); });
}

}  // namespace

void web_screen_render(WebScreen& s, const pc::VideoAdapter& v, const FrameOptions& options, bool only_cursor) {
    FrameOptions plain = options;
    plain.pointer_shown = false;
    // The rows to compare with what the canvas holds: all, or the cursor's.
    int from_y = 0;
    int to_y = s.frame.h_px;
    if (only_cursor && render_text_row(v, plain, v.cursor_row, s.frame)) {
        from_y = std::min<int>(v.cursor_row * TEXT_CELL_H_PX, s.frame.h_px);
        to_y = std::min(from_y + TEXT_CELL_H_PX, s.frame.h_px);
    } else {
        render_frame(v, plain, s.frame);
        to_y = s.frame.h_px;
    }
    const auto size = static_cast<size_t>(s.frame.w_px) * static_cast<size_t>(s.frame.h_px);
    if (s.frame.w_px != s.w_px || s.frame.h_px != s.h_px || s.picture_rgba.size() != size) {
        s.w_px = s.frame.w_px;
        s.h_px = s.frame.h_px;
        to_rgba(s.frame, s.picture_rgba);
        s.changed = ScreenRect{0, 0, s.w_px, s.h_px};
    } else {
        int first = s.h_px, last = -1, left = s.w_px, right = -1;
        const auto w = static_cast<size_t>(s.w_px);
        for (int y = from_y; y < to_y; ++y) {
            const uint32_t* from = &s.frame.pixels[static_cast<size_t>(y) * w];
            uint32_t* to = &s.picture_rgba[static_cast<size_t>(y) * w];
            for (size_t x = 0; x < w; ++x) {
                const uint32_t p = to_rgba(from[x]);
                if (p == to[x]) continue;
                to[x] = p;
                first = std::min(first, y);
                last = y;
                left = std::min(left, static_cast<int>(x));
                right = std::max(right, static_cast<int>(x));
            }
        }
        s.changed = last < 0 ? ScreenRect{} : ScreenRect{left, first, right - left + 1, last - first + 1};
    }
    s.pointer = render_pointer(v, options);
    web_screen_render_pointer(s);
}

void web_screen_render_pointer(WebScreen& s) {
    std::vector<uint32_t> rgba;
    to_rgba(s.pointer.frame, rgba);
    const PointerPicture& p = s.pointer;
    s.pointer_changed = rgba != s.pointer_rgba || p.x_px != s.pointer_shown_x_px || p.y_px != s.pointer_shown_y_px ||
                        p.frame.w_px != s.pointer_shown_w_px;
    s.pointer_rgba = std::move(rgba);
    s.pointer_shown_x_px = p.x_px;
    s.pointer_shown_y_px = p.y_px;
    s.pointer_shown_w_px = p.frame.w_px;
}
