#include "frontend/web/web_screen.h"

#include <algorithm>
#include <utility>

namespace {

// 0xAARRGGBB to the canvas's bytes red, green, blue, alpha as one
// little-endian word (the pointer, which its own module draws so).
uint32_t to_rgba(uint32_t p) {
    return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

void to_rgba(const Frame& f, std::vector<uint32_t>& out) {
    out.resize(f.pixels.size());
    std::transform(f.pixels.begin(), f.pixels.end(), out.begin(), [](uint32_t p) { return to_rgba(p); });
}

}  // namespace

void web_screen_render(WebScreen& s, const pc::VideoAdapter& v, const FrameOptions& options, bool only_cursor) {
    // The picture is drawn in the canvas's own byte order, ready to hand over.
    FrameOptions plain = options;
    plain.pointer_shown = false;
    plain.order = PixelOrder::CANVAS_BYTES;
    // The rows to compare with what the canvas holds: all, or the cursor's.
    int from_y = 0;
    int to_y = s.frame.h_px;
    const bool drew_whole = !(only_cursor && render_text_row(v, plain, v.cursor_row, s.frame));
    if (drew_whole) {
        render_frame(v, plain, s.frame);
        to_y = s.frame.h_px;
    } else {
        from_y = std::min<int>(v.cursor_row * TEXT_CELL_H_PX, s.frame.h_px);
        to_y = std::min(from_y + TEXT_CELL_H_PX, s.frame.h_px);
    }
    const auto size = static_cast<size_t>(s.frame.w_px) * static_cast<size_t>(s.frame.h_px);
    if (s.frame.w_px != s.w_px || s.frame.h_px != s.h_px || s.picture_rgba.size() != size) {
        s.w_px = s.frame.w_px;
        s.h_px = s.frame.h_px;
        // A picture of a new size is all new: taken whole, without a copy.
        // The frame keeps the old pixels at the new size; only rows drawn
        // afresh are ever compared, so they never show.
        s.picture_rgba.swap(s.frame.pixels);
        s.frame.pixels.resize(size);
        s.changed = PictureRect{0, 0, s.w_px, s.h_px};
    } else {
        // Each row's changed span, from the first and the last pixel that
        // differ: a whole new frame is then taken as it is (swapped, not
        // copied), the cursor's rows have their spans copied over.
        int first = s.h_px, last = -1, left = s.w_px, right = -1;
        const int w = s.w_px;
        for (int y = from_y; y < to_y; ++y) {
            const uint32_t* from = &s.frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(w)];
            uint32_t* to = &s.picture_rgba[static_cast<size_t>(y) * static_cast<size_t>(w)];
            int x0 = 0;
            while (x0 < w && from[x0] == to[x0]) ++x0;
            if (x0 == w) continue;
            int x1 = w - 1;
            while (from[x1] == to[x1]) --x1;
            if (!drew_whole) std::copy(from + x0, from + x1 + 1, to + x0);
            first = std::min(first, y);
            last = y;
            left = std::min(left, x0);
            right = std::max(right, x1);
        }
        s.changed = last < 0 ? PictureRect{} : PictureRect{left, first, right - left + 1, last - first + 1};
        if (drew_whole) s.picture_rgba.swap(s.frame.pixels);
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
