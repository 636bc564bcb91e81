// The registered raster fonts, font selection by option text, and text drawn
// in the selected font at the graphics position.
#include "display/bdf_font.h"
#include "display/display.h"
#include "display/display_state.h"
#include "display/raster.h"
#include "pc/regular_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

using namespace display_internal;

namespace {

// Holds a list of parsed bitmap fonts and the index of the one in use. Option text goes through
// parse_options into a FontRequest, and choose_font turns that into the index. Reporting,
// measuring and drawing all reach the font through current_font, so they need a registration and
// then a successful set_font. get_gtext_extent and out_gtext walk the text with the same glyph
// lookup and the same advances, which keeps a measured width in step with the drawn one.
constexpr int FONT_NONE_REGISTERED = -1;
constexpr int FONT_BAD_OPTIONS = -2;
constexpr int FONT_NO_FIT = -3;
constexpr int FONT_NOT_SELECTED = -1;
constexpr size_t MAX_FONT_FILE_BYTES = 16 * 1024 * 1024;

std::vector<BdfFont> registered_fonts;
// An index, not a pointer, because the vector may move its elements when it grows.
int selected_font = -1;  // index into registered_fonts

// The range is tested on each use, so null covers both no selection and an index past the list.
// The pointer leads into the vector and must not be kept across a change to the list.
const BdfFont* current_font() {
    if (selected_font < 0 || selected_font >= static_cast<int>(registered_fonts.size())) return nullptr;
    return &registered_fonts[static_cast<size_t>(selected_font)];
}

// The glyph shown for a character code: its own, or the font's default.
const BdfGlyph* glyph_for(const BdfFont& font, uint8_t code) {
    // A null result means the font has neither the character nor a default; callers then skip the
    // character without advancing.
    if (font.glyphs[code].present) return &font.glyphs[code];
    if (font.default_char >= 0) return &font.glyphs[static_cast<size_t>(font.default_char)];
    return nullptr;
}

// An optional left unset puts no condition on the choice. A number, when given, overrides the
// other fields.
struct FontRequest {
    std::string typeface;          // empty: any
    std::optional<int> height_px;
    std::optional<int> number;     // nN: the N-th registered font
    bool best_fit = false;
};

// Leaves p on the first character after the digits. Without a digit it fails and p does not move.
bool read_number(const char*& p, int& value) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    long long n = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        // The cap sits inside the loop so that n cannot overflow however many digits follow, while
        // the digits are still consumed: 99999999 gives 1000000.
        n = std::min(n * 10 + (*p - '0'), 1000000LL);
        ++p;
    }
    value = static_cast<int>(n);
    return true;
}

// Option letters, in any case and order: t'name', hN, wN, nN, and the flags
// b (best fit), f, p, r, v (fixed, proportional, raster, vector: every
// registered font is a raster font, so they select nothing).
bool parse_options(const char* options, FontRequest& request) {
    for (const char* p = options; *p != '\0';) {
        // The letter is consumed here, so each case starts with p on its argument. For t'abc'h12
        // the t case leaves p on h, and the h case then reads 12.
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(*p++)));
        int value = 0;
        switch (letter) {
            case ' ': case '\t': case ',': break;
            case 't': {
                if (*p != '\'') return false;
                // The search starts after the opening quote, so t'' gives an empty name, which
                // matches any family.
                const char* end = std::strchr(p + 1, '\'');
                if (end == nullptr) return false;
                request.typeface.assign(p + 1, end);
                p = end + 1;
                break;
            }
            case 'h': if (!read_number(p, value)) return false; request.height_px = value; break;
            case 'n': if (!read_number(p, value)) return false; request.number = value; break;
            // The width is read only to step over its digits, which would otherwise reach the
            // default case and fail the whole text.
            case 'w': if (!read_number(p, value)) return false; break;
            case 'b': request.best_fit = true; break;
            case 'f': case 'p': case 'r': case 'v': break;
            default: return false;
        }
    }
    return true;
}

// Compares without regard to case. An empty prefix matches each family.
bool family_starts_with(const std::string& family, const std::string& prefix) {
    if (prefix.size() > family.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(family[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

int choose_font(const FontRequest& request) {
    const int count = static_cast<int>(registered_fonts.size());
    // Numbers count from 1, so n1 is index 0. A number outside the list fails even when best fit
    // was asked for.
    if (request.number) return *request.number >= 1 && *request.number <= count ? *request.number - 1 : -1;
    int best = -1;
    int best_distance = 0;
    bool any_name_matches = false;
    for (int i = 0; i < count; ++i) {
        const BdfFont& f = registered_fonts[static_cast<size_t>(i)];
        if (!family_starts_with(f.family, request.typeface)) continue;
        any_name_matches = true;
        // The first registered match wins, so registration order decides between fonts of equal
        // name and height.
        if (!request.height_px || f.pixel_size == *request.height_px) return i;
    }
    if (!request.best_fit) return -1;
    // Best fit: the nearest height, among the fonts of that name if there are any.
    for (int i = 0; i < count; ++i) {
        const BdfFont& f = registered_fonts[static_cast<size_t>(i)];
        // The name is dropped as a condition only when no registered family carries it.
        if (any_name_matches && !family_starts_with(f.family, request.typeface)) continue;
        const int distance = request.height_px ? std::abs(f.pixel_size - *request.height_px) : 0;
        // The strict comparison keeps the earlier font on a tie: with heights 10 and 14 and a
        // request for 12, both are 2 away and the first registered stays. Without a height each
        // distance is 0, so the first candidate wins.
        if (best < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace

int16_t display_internal::register_font_text(std::string_view text) {
    const int count = parse_bdf_fonts(text, registered_fonts);
    // The cap keeps a large count from wrapping in the 16-bit result.
    return static_cast<int16_t>(std::min(count, 32767));
}

int16_t register_fonts(const char* path) {
    if (path == nullptr) return FONT_ERROR_OPEN;
    std::string text;
    switch (pc::read_regular_file(path, MAX_FONT_FILE_BYTES, &text)) {
        case pc::ReadResult::OK: return register_font_text(text);
        // An oversized file shares the code for malformed content; the two failures below end in
        // the open error.
        case pc::ReadResult::TOO_LARGE: return FONT_ERROR_MALFORMED;
        case pc::ReadResult::CANNOT_OPEN:
        case pc::ReadResult::READ_ERROR: break;
    }
    return FONT_ERROR_OPEN;
}

void unregister_fonts() {
    registered_fonts.clear();
    // The index goes with the list, or fonts registered later could become selected without a
    // set_font call.
    selected_font = -1;
}

int16_t set_font(const char* options) {
    if (registered_fonts.empty()) return FONT_NONE_REGISTERED;
    FontRequest request;
    // Each failure returns before selected_font is assigned, so the earlier selection survives. An
    // empty option text is valid and selects the first font.
    if (options == nullptr || !parse_options(options, request)) return FONT_BAD_OPTIONS;
    const int chosen = choose_font(request);
    if (chosen < 0) return FONT_NO_FIT;
    selected_font = chosen;
    return 0;
}

int16_t get_font_info(FontInfo* info) {
    const BdfFont* font = current_font();
    if (font == nullptr || info == nullptr) return FONT_NOT_SELECTED;
    *info = FontInfo{};
    long total_advance = 0;
    int glyphs = 0;
    int first_advance = -1;
    for (int code = 0; code < 256; ++code) {
        const BdfGlyph& g = font->glyphs[static_cast<size_t>(code)];
        // Only the printable ASCII codes 32 to 126 that the font itself has count towards the
        // widths.
        if (!g.present || code < 32 || code > 126) continue;
        total_advance += g.advance_px;
        ++glyphs;
        if (first_advance < 0) first_advance = g.advance_px;
    }
    info->ascent = static_cast<int16_t>(font->ascent_px);
    info->pixel_height = static_cast<int16_t>(font->pixel_size);
    // A width of 0 tells the caller that the advances vary.
    info->pixel_width = static_cast<int16_t>(font->monospaced && first_advance > 0 ? first_advance : 0);
    // Adding half the divisor rounds to nearest: 3 glyphs with 20 pixels in total give (20 + 1) /
    // 3 = 7, where plain division would give 6.
    info->average_width = static_cast<int16_t>(glyphs > 0 ? (total_advance + glyphs / 2) / glyphs : 0);
    // One byte is held back for the terminator, so a long family name is cut.
    const size_t length = std::min(font->family.size(), sizeof info->face_name - 1);
    std::copy_n(font->family.begin(), length, info->face_name);
    info->face_name[length] = '\0';
    return 0;
}

int16_t get_gtext_extent(const char* text) {
    const BdfFont* font = current_font();
    if (font == nullptr) return FONT_NOT_SELECTED;
    if (text == nullptr) return 0;
    long width = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const BdfGlyph* g = glyph_for(*font, static_cast<uint8_t>(*p));
        if (g != nullptr) width += g->advance_px;
    }
    return static_cast<int16_t>(std::clamp(width, 0L, 32767L));
}

void out_gtext(const char* text) {
    const BdfFont* font = current_font();
    DisplayState& s = state();
    if (font == nullptr || text == nullptr || !s.info.graphics) return;
    pc::VideoAdapter& v = video();
    const auto colour = static_cast<uint8_t>(s.colour & s.pixel_mask);
    // The graphics position marks the top of the text line, not its baseline.
    const int top = s.viewport.top + s.position_y;
    int x = s.viewport.left + s.position_x;
    for (const char* p = text; *p != '\0'; ++p) {
        const BdfGlyph* g = glyph_for(*font, static_cast<uint8_t>(*p));
        if (g == nullptr) continue;
        // Bitmap rows are padded to whole bytes, so a glyph 9 pixels wide takes 2 bytes per row.
        const size_t row_bytes = (static_cast<size_t>(g->width_px) + 7) / 8;
        // The baseline lies ascent_px below top, and y_offset_px lifts the glyph's lower edge from
        // it. With ascent 12, offset -3 and height 10 the glyph starts 12 + 3 - 10 = 5 rows below
        // top.
        const int glyph_top = top + font->ascent_px - g->y_offset_px - g->height_px;
        for (int row = 0; row < g->height_px; ++row) {
            const uint8_t* bits = font->bitmaps.data() + g->bitmap_offset + static_cast<size_t>(row) * row_bytes;
            for (int col = 0; col < g->width_px; ++col) {
                // The leftmost pixel is the highest bit: column 10 is bit 5 of byte 1. Clear bits
                // draw nothing, so the background shows through.
                if ((bits[col / 8] >> (7 - col % 8)) & 1u) {
                    plot(v, s.clip, x + g->x_offset_px + col, glyph_top + row, colour, s.write_mode);
                }
            }
        }
        x += g->advance_px;
    }
    // The pen goes back to viewport coordinates, so a following call continues on the same line.
    // It moves by the full advances even where pixels were clipped.
    s.position_x = x - s.viewport.left;
    v.changed = true;
}
