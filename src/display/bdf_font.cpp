// A strict reader of BDF 2.1 font text: every font must be complete (from
// STARTFONT to ENDFONT, every glyph from STARTCHAR to ENDCHAR with exactly
// the bitmap rows of its box), numbers must be numbers in range and rows must
// be hex.
// Keywords it does not need are passed over.
#include "display/bdf_font.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace display_internal {

namespace {

// Bounds on numbers read from the text. They keep sizes and sums within int: the largest box, 256
// by 256, needs 32 * 256 = 8192 bitmap bytes.
constexpr int MAX_GLYPH_SIDE_PX = 256;
constexpr int MAX_METRIC_PX = 1024;
constexpr int MAX_ENCODING = 0x10FFFF;

// A cursor over the whole text, passed by reference through the parsers, so that each goes on at
// the line after the last one read. Lines are views into text, which must outlive them.
struct LineReader {
    std::string_view text;
    size_t position = 0;
};

// The next line without its line end and trailing blanks; false at the end.
bool next_line(LineReader& reader, std::string_view& line) {
    if (reader.position >= reader.text.size()) return false;
    // With no further '\n', find gives npos and min turns it into the text's size, so a last line
    // without a line end is still read.
    const size_t end = std::min(reader.text.find('\n', reader.position), reader.text.size());
    line = reader.text.substr(reader.position, end - reader.position);
    // May land one past the size after such a last line; the >= test at the top then ends the
    // reading. An empty line still returns true, with line empty.
    reader.position = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return true;
}

// Splits off the first blank-separated token of text.
std::string_view take_token(std::string_view& text) {
    // The token is cut from the caller's view, so repeated calls walk along the line: "BBX 8 16 0
    // -4" gives "BBX" and leaves " 8 16 0 -4". An empty token means nothing was left.
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const size_t end = std::min(text.find_first_of(" \t"), text.size());
    const std::string_view token = text.substr(0, end);
    text.remove_prefix(end);
    return token;
}

// Takes the token only if all of it is one number within low..high: "12x", a lone "+" and an empty
// token fail. value is written only on success, so a caller's default survives a failure.
bool parse_int(std::string_view token, int low, int high, int& value) {
    if (token.empty()) return false;
    // std::from_chars accepts a minus sign but no plus sign.
    if (token.front() == '+') token.remove_prefix(1);
    // Parsed wider than int, so that a number too big for int is compared with the limits; one too
    // big even for long long comes back as an error.
    long long parsed = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    if (error != std::errc{} || end != token.data() + token.size() || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Reads the first count integers of text, each within low..high.
bool parse_ints(std::string_view text, int count, int low, int high, int* values) {
    // Tokens after the first count are not looked at: DWIDTH "8 0" read with count 1 gives 8. A
    // missing number is an empty token and fails.
    for (int i = 0; i < count; ++i) {
        if (!parse_int(take_token(text), low, high, values[i])) return false;
    }
    return true;
}

// A property value: a quoted string ("" stands for one quote) or a bare word.
std::string property_text(std::string_view rest) {
    const size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    rest.remove_prefix(start);
    if (rest.front() != '"') return std::string(take_token(rest));
    const size_t last = rest.rfind('"');
    // last is 0 when the opening quote is the only one; the value is then empty, where last - 1
    // would have wrapped around.
    const std::string_view inner = last > 0 ? rest.substr(1, last - 1) : std::string_view{};
    std::string value;
    for (size_t i = 0; i < inner.size(); ++i) {
        value.push_back(inner[i]);
        // Steps over the second quote of a pair, so "a""b" in the file becomes a"b.
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
    }
    return value;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Field n (from 1) of a name like -Foundry-Family-Weight-Slant-Width-Style-Pixels-...
std::string_view name_field(std::string_view name, int n) {
    if (name.empty() || name.front() != '-') return {};
    // Each round drops the text through the next dash, so an empty field still counts. In
    // "-A-Fixed-Medium-R-Normal--16-160-75-75-C-80-ISO10646-1" field 2 is "Fixed", field 6 is
    // empty, field 7 is "16" and field 11 is "C".
    for (int i = 0; i < n; ++i) {
        const size_t dash = name.find('-');
        if (dash == std::string_view::npos) return {};
        name.remove_prefix(dash + 1);
    }
    return name.substr(0, std::min(name.find('-'), name.size()));
}

struct Box {
    // Tells a box that was read from the zero default, since 0 by 0 is a legal size.
    bool given = false;
    int width = 0;
    int height = 0;
    int x_offset = 0;
    int y_offset = 0;
};

// "width height x-offset y-offset", as in BBX and FONTBOUNDINGBOX.
bool parse_box(std::string_view rest, Box& box) {
    int size[2] = {};
    int offset[2] = {};
    // || runs left to right, and each take_token moves rest on, so width, height and the two
    // offsets are read in file order. box is left alone unless all four are good.
    if (!parse_int(take_token(rest), 0, MAX_GLYPH_SIDE_PX, size[0]) ||
        !parse_int(take_token(rest), 0, MAX_GLYPH_SIDE_PX, size[1]) ||
        !parse_ints(rest, 2, -MAX_METRIC_PX, MAX_METRIC_PX, offset)) {
        return false;
    }
    box = Box{true, size[0], size[1], offset[0], offset[1]};
    return true;
}

// One glyph, after its STARTCHAR line, up to and including ENDCHAR.
bool parse_glyph(LineReader& reader, const Box& font_box, BdfFont& font) {
    // The lowest int marks "no ENCODING line yet"; -1 cannot, because it is a legal value for a
    // glyph without a standard code.
    int encoding = std::numeric_limits<int>::min();
    // The font's box supplies the advance and the box of a glyph that has no DWIDTH or BBX of its
    // own.
    int advance = font_box.width;
    Box box = font_box;
    std::vector<uint8_t> rows;
    bool have_bitmap = false;
    std::string_view line;
    while (next_line(reader, line)) {
        std::string_view rest = line;
        const std::string_view keyword = take_token(rest);
        if (keyword == "ENCODING") {
            int codes[2] = {};
            if (!parse_ints(rest, 1, -1, MAX_ENCODING, codes)) return false;
            encoding = codes[0];
        } else if (keyword == "DWIDTH") {
            int widths[2] = {};
            if (!parse_ints(rest, 1, -MAX_METRIC_PX, MAX_METRIC_PX, widths)) return false;
            advance = widths[0];
        } else if (keyword == "BBX") {
            if (!parse_box(rest, box)) return false;
        } else if (keyword == "BITMAP") {
            // The rows can be counted and measured only with a box known, from this glyph's BBX or
            // from the font's FONTBOUNDINGBOX.
            if (!box.given) return false;
            // Rows are padded to whole bytes: a width of 9 takes 2 bytes, written as 4 hex digits.
            const size_t row_bytes = (static_cast<size_t>(box.width) + 7) / 8;
            for (int r = 0; r < box.height; ++r) {
                // Exactly box.height lines are taken as rows whatever they hold. If a row is
                // missing, ENDCHAR is read in its place and fails, N being no hex digit.
                if (!next_line(reader, line) || line.size() < 2 * row_bytes) return false;
                // The whole line must be hex, though digits beyond row_bytes are then dropped.
                for (size_t i = 0; i < line.size(); ++i) {
                    if (hex_digit(line[i]) < 0) return false;
                }
                for (size_t b = 0; b < row_bytes; ++b) {
                    rows.push_back(static_cast<uint8_t>(hex_digit(line[2 * b]) * 16 + hex_digit(line[2 * b + 1])));
                }
            }
            have_bitmap = true;
        } else if (keyword == "ENDCHAR") {
            if (!have_bitmap || encoding == std::numeric_limits<int>::min()) return false;
            // A BBX after BITMAP, or a second BITMAP, leaves rows that do not
            // fill the box the glyph is drawn by.
            if (rows.size() != (static_cast<size_t>(box.width) + 7) / 8 * static_cast<size_t>(box.height)) return false;
            // A glyph outside codes 0..255, or a second one for the same code, must still be well
            // formed but is passed over: the first one read keeps the code.
            if (encoding < 0 || encoding > 255 || font.glyphs[static_cast<size_t>(encoding)].present) return true;
            BdfGlyph& glyph = font.glyphs[static_cast<size_t>(encoding)];
            // The last field is where this glyph's rows start in the shared bitmaps, so it must be
            // taken before the insert below lengthens them.
            glyph = BdfGlyph{true, advance, box.width, box.height, box.x_offset, box.y_offset, font.bitmaps.size()};
            font.bitmaps.insert(font.bitmaps.end(), rows.begin(), rows.end());
            return true;
        } else if (keyword == "STARTCHAR" || keyword == "ENDFONT" || keyword == "STARTFONT") {
            // A new glyph or font, or the end of the font, before ENDCHAR means this glyph was cut
            // short.
            return false;
        }
    }
    return false;  // the file ended inside the glyph
}

// What is gathered before the font can be finished. The starting values stand for "not given": -1
// is outside the range read for a pixel size, while ascent and descent may be negative and so need
// the lowest int.
struct FontHeader {
    std::string name;
    std::string family;
    int pixel_size = -1;
    int ascent = std::numeric_limits<int>::min();
    int descent = std::numeric_limits<int>::min();
    std::string spacing;  // "P" proportional, "M" or "C" fixed
    Box box{};
};

// Reads up to ENDPROPERTIES. A bad size, ascent or descent refuses the font, and so does a block
// that never ends.
bool parse_properties(LineReader& reader, FontHeader& header, BdfFont& font) {
    std::string_view line;
    while (next_line(reader, line)) {
        std::string_view rest = line;
        const std::string_view keyword = take_token(rest);
        if (keyword == "ENDPROPERTIES") return true;
        int value = 0;
        if (keyword == "FAMILY_NAME") {
            header.family = property_text(rest);
        } else if (keyword == "PIXEL_SIZE") {
            if (!parse_ints(rest, 1, 0, MAX_METRIC_PX, &value)) return false;
            header.pixel_size = value;
        } else if (keyword == "FONT_ASCENT") {
            if (!parse_ints(rest, 1, -MAX_METRIC_PX, MAX_METRIC_PX, &value)) return false;
            header.ascent = value;
        } else if (keyword == "FONT_DESCENT") {
            if (!parse_ints(rest, 1, -MAX_METRIC_PX, MAX_METRIC_PX, &value)) return false;
            header.descent = value;
        } else if (keyword == "DEFAULT_CHAR") {
            // Unlike the metrics, a default character that is malformed or above 255 is ignored,
            // and font.default_char keeps the value it had.
            if (parse_ints(rest, 1, -1, MAX_ENCODING, &value) && value <= 255) font.default_char = value;
        } else if (keyword == "SPACING") {
            header.spacing = property_text(rest);
        } else if (keyword == "STARTCHAR" || keyword == "ENDFONT" || keyword == "STARTFONT") {
            return false;
        }
    }
    return false;
}

// Derives the names and metrics the properties did not give.
bool finish_font(const FontHeader& header, BdfFont& font) {
    font.family = header.family;
    // Without FAMILY_NAME the family is field 2 of the font name, or the whole name when it has no
    // such field.
    if (font.family.empty()) font.family = std::string(name_field(header.name, 2));
    if (font.family.empty()) font.family = header.name;
    // The box stands in for missing metrics: height 16 with a y offset of -4 gives ascent 12 and,
    // below, descent 4.
    font.ascent_px = header.ascent != std::numeric_limits<int>::min() ? header.ascent
                                                                      : header.box.height + header.box.y_offset;
    font.descent_px = header.descent != std::numeric_limits<int>::min() ? header.descent : -header.box.y_offset;
    const std::string spacing = header.spacing.empty() ? std::string(name_field(header.name, 11)) : header.spacing;
    font.monospaced = spacing == "M" || spacing == "m" || spacing == "C" || spacing == "c";
    font.pixel_size = header.pixel_size;
    int from_name = 0;
    // The low limit of 1 turns down a 0 in the name's pixel field, and the size then comes from
    // ascent plus descent. A PIXEL_SIZE property of 0 is kept.
    if (font.pixel_size < 0 && parse_int(name_field(header.name, 7), 1, MAX_METRIC_PX, from_name)) {
        font.pixel_size = from_name;
    }
    if (font.pixel_size < 0) font.pixel_size = font.ascent_px + font.descent_px;
    // Metrics that add up to a negative height make no font: nothing could
    // find it again by its height.
    if (font.pixel_size < 0) return false;
    // The property block may come before the glyphs, so only here can it be seen whether the
    // default character has one; -1 means none.
    if (font.default_char >= 0 && !font.glyphs[static_cast<size_t>(font.default_char)].present) font.default_char = -1;
    // A font with no glyph kept for codes 0..255 is refused.
    return std::any_of(font.glyphs.begin(), font.glyphs.end(), [](const BdfGlyph& g) { return g.present; });
}

// One font, after its STARTFONT line, up to and including ENDFONT.
bool parse_font(LineReader& reader, BdfFont& font) {
    FontHeader header;
    std::string_view line;
    while (next_line(reader, line)) {
        std::string_view rest = line;
        const std::string_view keyword = take_token(rest);
        if (keyword == "FONT") {
            // With nothing after FONT the search gives npos, and min makes the name empty.
            // Otherwise the rest of the line is the name, inner blanks included.
            header.name = std::string(rest.substr(std::min(rest.size(), rest.find_first_not_of(" \t"))));
        } else if (keyword == "FONTBOUNDINGBOX") {
            if (!parse_box(rest, header.box)) return false;
        } else if (keyword == "STARTPROPERTIES") {
            if (!parse_properties(reader, header, font)) return false;
        } else if (keyword == "STARTCHAR") {
            // The box is passed as read so far, so FONTBOUNDINGBOX helps only the glyphs that
            // follow it.
            if (!parse_glyph(reader, header.box, font)) return false;
        } else if (keyword == "ENDFONT") {
            return finish_font(header, font);
        } else if (keyword == "STARTFONT" || keyword == "ENDCHAR" || keyword == "BITMAP") {
            return false;
        }
    }
    return false;  // the file ended inside the font
}

}  // namespace

// Takes several fonts one after another, all or nothing: they are collected in found, and fonts is
// added to only once the whole text has parsed. Returns how many were added, or an error code with
// fonts unchanged.
int parse_bdf_fonts(std::string_view text, std::vector<BdfFont>& fonts) {
    std::vector<BdfFont> found;
    LineReader reader{text, 0};
    std::string_view line;
    while (next_line(reader, line)) {
        std::string_view rest = line;
        const std::string_view keyword = take_token(rest);
        // Between fonts only blank lines and comments may stand.
        if (keyword.empty() || keyword == "COMMENT") continue;
        if (keyword != "STARTFONT") return FONT_ERROR_MALFORMED;
        found.emplace_back();
        if (!parse_font(reader, found.back())) return FONT_ERROR_MALFORMED;
    }
    // Reached with nothing found when the text is empty or holds only blanks and comments.
    if (found.empty()) return FONT_ERROR_EMPTY;
    for (BdfFont& font : found) fonts.push_back(std::move(font));
    return static_cast<int>(found.size());
}

}  // namespace display_internal
