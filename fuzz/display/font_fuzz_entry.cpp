// The font reader fuzzed through the display services the programs call:
// register_fonts on the text, set_font, get_font_info, get_gtext_extent and
// out_gtext, with the reader's own records checked against their promises.

#include "font_fuzz_entry.h"

#include "display/bdf_font.h"
#include "display/display.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool promise) {
    if (!promise) std::abort();
}

// Every glyph's rows lie inside the font's bitmaps, and a default character
// is one the font has.
void check_records(std::string_view text, int registered) {
    std::vector<display_internal::BdfFont> fonts;
    require(display_internal::parse_bdf_fonts(text, fonts) == registered);
    for (const display_internal::BdfFont& font : fonts) {
        for (const display_internal::BdfGlyph& g : font.glyphs) {
            if (!g.present) continue;
            require(g.width_px >= 0 && g.height_px >= 0);
            const size_t bytes = (size_t(g.width_px) + 7) / 8 * size_t(g.height_px);
            require(g.bitmap_offset <= font.bitmaps.size() && bytes <= font.bitmaps.size() - g.bitmap_offset);
        }
        require(font.default_char < 0 || font.glyphs[size_t(font.default_char)].present);
    }
}

}  // namespace

int fuzz_font_input(const uint8_t* data, size_t size) {
    VideoConfig config;
    get_video_config(&config);
    if (config.mode != 17) require(set_video_mode(17) != 0);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    unregister_fonts();
    const int16_t registered = display_internal::register_font_text(text);
    if (registered <= 0) {
        require(set_font("n1") < 0);
        check_records(text, registered);
        return 0;
    }
    check_records(text, registered);

    char every_code[256];
    for (int code = 1; code < 256; ++code) every_code[code - 1] = char(code);
    every_code[255] = '\0';
    // The text starts anywhere from off the top left to near the bottom right,
    // so that glyphs are clipped at every edge.
    const int16_t x = int16_t(int(size % 701) - 50);
    const int16_t y = int16_t(int(size / 701 % 541) - 30);
    for (int n = 1; n <= registered; ++n) {
        char option[16];
        std::snprintf(option, sizeof option, "n%d", n);
        require(set_font(option) == 0);
        FontInfo info;
        require(get_font_info(&info) == 0);
        // A font is found again by its name and height (a quote in the name
        // would end the option's name early).
        const std::string face = info.face_name;
        if (face.find('\'') == std::string::npos) {
            const std::string by_name = "t'" + face + "'h" + std::to_string(info.pixel_height) + "b";
            require(set_font(by_name.c_str()) == 0);
        }
        require(set_font(option) == 0);
        require(get_gtext_extent(every_code) >= 0);
        move_to(x, y);
        out_gtext(every_code);
    }
    unregister_fonts();
    return 0;
}
