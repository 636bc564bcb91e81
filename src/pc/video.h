// The video adapter: mode table, video memory, the DAC, the palette registers,
// the text buffer and the hardware text cursor.
//
// Memory layout by mode, as image capture and the PCX code expect it:
//  - text mode 3: `text`, 80 x 25 cells of character and attribute;
//  - packed modes 4, 5 (2 bits), 6, 8, 17 (1 bit) and 19 (8 bits): `memory`
//    holds the rows top to bottom, `bytes_per_row` each, pixels most
//    significant bits first;
//  - planar modes 13, 14, 15, 16, 18: `memory` holds four bit planes one after
//    another, `plane_size` bytes each, every plane `bytes_per_row` bytes a row,
//    pixel bit 0 in plane 0. Mode 15 (monochrome) keeps its picture in planes 0
//    and 1.
//  - the memory surface (MODE_MEMORY_SURFACE): packed, 1 bit, two colours,
//    any size up to MEMORY_SURFACE_MAX_PX a side, shown on no screen. Its
//    memory may hold one rectangle of it only (a tile): `memory` then holds
//    rows stored_top_row onward, `bytes_per_row` bytes each starting at byte
//    column stored_left_byte; the other pixels read 0 and take no writes, like
//    pixels off the screen. The adapter's own modes always hold every pixel.
//
// Every change to memory, the text buffer, the cursor or the palette sets
// `changed`; a front end clears it when it has presented the picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pc {

enum class Adapter : uint8_t { MDA, CGA, EGA, MCGA, VGA, HERCULES };

struct VideoModeInfo {
    int16_t mode = 0;
    bool graphics = false;
    bool planar = false;
    int16_t pixels_across = 0;   // 0 in text modes
    int16_t pixels_down = 0;
    int16_t text_columns = 0;
    int16_t text_rows = 0;
    int16_t colours = 0;
    int16_t bits_per_pixel = 0;  // per pixel across all planes (4 in planar modes)
    int16_t char_height = 0;     // scan lines of one character cell: 8, 14 or 16
    int16_t picture_planes = 1;  // planes that hold the picture: 4 planar (2 in mode 15), else 1
};

// The modes this adapter knows, or null for an unknown number.
const VideoModeInfo* video_mode_info(int mode);

struct TextCell {
    uint8_t character = ' ';
    uint8_t attribute = 0x07;
};

inline constexpr int TEXT_COLUMNS = 80;
inline constexpr int TEXT_ROWS = 25;
inline constexpr int START_MODE = 3;
// Not a mode of the adapter's table: set_mode refuses it; only
// video_set_memory_surface enters it.
inline constexpr int MODE_MEMORY_SURFACE = 0x100;
inline constexpr int MEMORY_SURFACE_MAX_PX = 16384;

struct VideoAdapter {
    Adapter adapter = Adapter::VGA;
    // Modes that set_mode accepts; a test or a front end may refuse some to
    // stand in for a lesser card. Indexed by mode number.
    std::array<bool, 20> mode_allowed{};
    VideoModeInfo info{};
    int bytes_per_row = 0;       // of one plane row in planar modes
    int plane_size = 0;          // bytes of one plane (planar), or of the whole screen
    int stored_top_row = 0;      // the first row that memory holds
    int stored_rows = 0;         // how many rows memory holds
    int stored_left_byte = 0;    // the byte column memory's rows start at
    std::vector<uint8_t> memory;
    std::array<TextCell, TEXT_COLUMNS * TEXT_ROWS> text{};
    std::array<std::array<uint8_t, 3>, 256> dac{};   // red, green, blue, 0..63
    std::array<uint8_t, 16> palette_registers{};
    uint8_t cursor_row = 0;      // 0-based
    uint8_t cursor_col = 0;
    uint8_t cursor_start = 6;    // first and last scan line of the cursor shape
    uint8_t cursor_end = 7;
    bool cursor_visible = true;
    bool changed = true;
};

// Power-on state: every known mode allowed, text mode 3 set.
void video_power_on(VideoAdapter& v);
// Sets a mode: false (nothing changed) if it is unknown or not allowed.
// Clears memory and the text buffer, loads the mode's default DAC and palette
// registers, homes the cursor.
bool video_set_mode(VideoAdapter& v, int mode);
// Loads the default DAC and palette registers of the adapter's current mode.
void video_load_default_colours(VideoAdapter& v);

// A pixel rectangle, inclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
};

// Sets the memory surface of width_px x height_px pixels (1 to
// MEMORY_SURFACE_MAX_PX each), white on black as mode 17, holding only the
// pixels of `stored` in memory: its left edge taken down to a multiple of 8,
// the whole cut to the surface. Cleared like a mode set. False (nothing
// changed) for a size out of range or nothing stored.
bool video_set_memory_surface(VideoAdapter& v, int width_px, int height_px, const PixelRect& stored);
// The same with every pixel stored.
bool video_set_memory_surface(VideoAdapter& v, int width_px, int height_px);
// The pixels that memory holds (all of them in the adapter's own modes).
PixelRect video_stored_rect(const VideoAdapter& v);
// The first stored byte of row y in a packed mode, or null when the row is not
// stored; byte column b of the row is at [b - stored_left_byte].
uint8_t* video_stored_row(VideoAdapter& v, int y);
const uint8_t* video_stored_row(const VideoAdapter& v, int y);

// The colour value of one pixel; coordinates outside the screen read 0 and
// write nothing.
uint8_t video_get_pixel(const VideoAdapter& v, int x, int y);
void video_set_pixel(VideoAdapter& v, int x, int y, uint8_t colour);

// The colours a viewer sees for colour values 0..255, as 8-bit RGB: palette
// register, then DAC, each 6-bit component scaled to 0..255.
std::array<std::array<uint8_t, 3>, 256> video_visible_palette(const VideoAdapter& v);

// The character cell's 8-pixel-wide glyph rows from the adapter's character
// generator: 256 glyphs of `height` bytes each, height 8, 14 or 16 (others
// give the 16-line font). Code page 437.
const uint8_t* rom_font(int height);

}  // namespace pc
