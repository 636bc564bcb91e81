#include "frontend/web/web_screen.h"

#include "pc/utf8.h"
#include "pc/codepage437.h"

namespace {

void to_rgba(const Frame& f, std::vector<uint8_t>& out) {
    out.resize(f.pixels.size() * 4);
    for (size_t i = 0; i < f.pixels.size(); ++i) {
        const uint32_t p = f.pixels[i];
        out[4 * i + 0] = static_cast<uint8_t>(p >> 16);
        out[4 * i + 1] = static_cast<uint8_t>(p >> 8);
        out[4 * i + 2] = static_cast<uint8_t>(p);
        out[4 * i + 3] = static_cast<uint8_t>(p >> 24);
    }
}

}  // namespace

void web_screen_render(WebScreen& s, const pc::VideoAdapter& v, const FrameOptions& options) {
    FrameOptions plain = options;
    plain.pointer_shown = false;
    render_frame(v, plain, s.picture);
    to_rgba(s.picture, s.picture_rgba);
    s.pointer_drawn = options.pointer_shown;
    s.pointer_rgba.assign(s.picture_rgba.size(), 0);
    if (!options.pointer_shown) return;
    // The pointer is what the same picture with the pointer has in addition.
    render_frame(v, options, s.with_pointer);
    if (s.with_pointer.pixels.size() != s.picture.pixels.size()) return;
    for (size_t i = 0; i < s.picture.pixels.size(); ++i) {
        const uint32_t p = s.with_pointer.pixels[i];
        if (p == s.picture.pixels[i]) continue;
        s.pointer_rgba[4 * i + 0] = static_cast<uint8_t>(p >> 16);
        s.pointer_rgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
        s.pointer_rgba[4 * i + 2] = static_cast<uint8_t>(p);
        s.pointer_rgba[4 * i + 3] = 0xFF;
    }
}

std::string web_text_screen(const pc::VideoAdapter& v) {
    std::string out;
    for (int r = 0; r < pc::TEXT_ROWS; ++r) {
        for (int c = 0; c < pc::TEXT_COLUMNS; ++c) {
            const uint8_t ch = v.text[static_cast<size_t>(r * pc::TEXT_COLUMNS + c)].character;
            append_utf8(out, cp437_to_unicode(ch));
        }
        out += '\n';
    }
    return out;
}
