// Raster fonts read from BDF (Glyph Bitmap Distribution Format 2.1) text:
// a font file holds one or more fonts one after another. Only the glyphs of
// the character codes 0 to 255 are kept.
//
//   std::vector<BdfFont> fonts;
//   int count = parse_bdf_fonts(file_text, fonts);   // < 0: refused, fonts untouched
//   const BdfGlyph& g = fonts[0].glyphs['A'];
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace display_internal {

inline constexpr int FONT_ERROR_OPEN = -1;       // the file cannot be read
inline constexpr int FONT_ERROR_EMPTY = -2;      // no font in it
inline constexpr int FONT_ERROR_MALFORMED = -3;  // not a well-formed BDF font file

struct BdfGlyph {
    bool present = false;
    int advance_px = 0;       // DWIDTH: how far the position moves
    int width_px = 0;         // BBX: the bitmap's box and its place
    int height_px = 0;        //      against the origin on the baseline
    int x_offset_px = 0;
    int y_offset_px = 0;      // of the box's bottom row above the baseline
    size_t bitmap_offset = 0; // into BdfFont::bitmaps, rows of (width_px + 7) / 8 bytes
};

struct BdfFont {
    std::string family;       // FAMILY_NAME, or the family field of the font name
    int pixel_size = 0;       // PIXEL_SIZE, or the font name's, or the box height
    int ascent_px = 0;
    int descent_px = 0;
    bool monospaced = false;  // SPACING (or the font name's) "M" or "C"
    int default_char = -1;    // shown for codes without a glyph, -1 for none
    std::array<BdfGlyph, 256> glyphs{};
    std::vector<uint8_t> bitmaps;
};

// Reads every font of text. Returns how many were appended to fonts, or a
// FONT_ERROR_ value (fonts unchanged) when text holds no font or any of it is malformed.
int parse_bdf_fonts(std::string_view text, std::vector<BdfFont>& fonts);

// register_fonts on text already read: appends its fonts to the registered
// ones. Returns how many, or a FONT_ERROR_ value (nothing registered).
int16_t register_font_text(std::string_view text);

}  // namespace display_internal
