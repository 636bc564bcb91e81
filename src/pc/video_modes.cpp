// The mode table, mode setting and the default colours of each mode.
#include "pc/video.h"

#include <algorithm>
#include <array>

namespace pc {

namespace {

// One row per mode: number, graphics, planar, pixels, text cells, colours,
// bits per pixel, character height, planes that hold the picture.
constexpr std::array<VideoModeInfo, 12> MODE_TABLE{{
    {3, false, false, 0, 0, 80, 25, 16, 4, 16, 1},
    {4, true, false, 320, 200, 40, 25, 4, 2, 8, 1},
    {5, true, false, 320, 200, 40, 25, 4, 2, 8, 1},
    {6, true, false, 640, 200, 80, 25, 2, 1, 8, 1},
    {8, true, false, 720, 348, 90, 24, 2, 1, 14, 1},
    {13, true, true, 320, 200, 40, 25, 16, 4, 8, 4},
    {14, true, true, 640, 200, 80, 25, 16, 4, 8, 4},
    {15, true, true, 640, 350, 80, 25, 2, 4, 14, 2},
    {16, true, true, 640, 350, 80, 25, 16, 4, 14, 4},
    {17, true, false, 640, 480, 80, 30, 2, 1, 16, 1},
    {18, true, true, 640, 480, 80, 30, 16, 4, 16, 4},
    {19, true, false, 320, 200, 40, 25, 256, 8, 8, 1},
}};

using Rgb = std::array<uint8_t, 3>;

constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb WHITE{63, 63, 63};

// The sixteen colours of a PC in 6-bit DAC components.
constexpr std::array<Rgb, 16> STANDARD_COLOURS{{
    {0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42},
    {42, 0, 0}, {42, 0, 42}, {42, 21, 0}, {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
}};

// The cyan and magenta here use full 63 components, unlike entries 3 and 5 of STANDARD_COLOURS,
// which use 42.
constexpr std::array<Rgb, 4> FOUR_COLOURS{{{0, 0, 0}, {0, 63, 63}, {63, 0, 63}, {63, 63, 63}}};

// 256-colour default: the sixteen PC colours, a 16-step grey ramp, a
// 6 x 6 x 6 colour cube, and black for the last eight.
void load_256_colours(VideoAdapter& v) {
    std::copy(STANDARD_COLOURS.begin(), STANDARD_COLOURS.end(), v.dac.begin());
    for (int i = 0; i < 16; ++i) {
        // Integer division rounds down: step 1 gives 63 / 15 = 4, and step 15 reaches 63 exactly.
        const auto grey = static_cast<uint8_t>(i * 63 / 15);
        v.dac[static_cast<size_t>(16 + i)] = Rgb{grey, grey, grey};
    }
    constexpr int CUBE_FIRST = 32;
    // The index counts in base 6 with blue fastest: i = 36 * red + 6 * green + blue. The levels
    // come out as 0, 12, 25, 37, 50 and 63. The last one, i = 215, lands in DAC entry 247; 248 to
    // 255 keep the black that the caller filled in beforehand.
    for (int i = 0; i < 216; ++i) {
        const auto level = [](int step) { return static_cast<uint8_t>(step * 63 / 5); };
        v.dac[static_cast<size_t>(CUBE_FIRST + i)] = Rgb{level(i / 36), level(i / 6 % 6), level(i % 6)};
    }
}

}  // namespace

void video_load_default_colours(VideoAdapter& v) {
    // Blackening every entry first lets each case below write only the colours its mode uses, with
    // nothing left over from the previous mode.
    v.dac.fill(BLACK);
    // With register i pointing at DAC entry i, a colour value below 16 shows the DAC entry of the
    // same number.
    for (size_t i = 0; i < v.palette_registers.size(); ++i) v.palette_registers[i] = static_cast<uint8_t>(i);
    switch (v.info.mode) {
    case 6:
    case 8:
    case 17:
    case MODE_MEMORY_SURFACE:
        v.dac[1] = WHITE;
        break;
    case 15:
        // Two picture planes give values 0 to 3, so every value with a bit set in either plane
        // shows as white.
        v.dac[1] = v.dac[2] = v.dac[3] = WHITE;
        break;
    case 4:
    case 5:
        std::copy(FOUR_COLOURS.begin(), FOUR_COLOURS.end(), v.dac.begin());
        break;
    case 19:
        load_256_colours(v);
        break;
    default:
        std::copy(STANDARD_COLOURS.begin(), STANDARD_COLOURS.end(), v.dac.begin());
        break;
    }
}

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const VideoModeInfo* video_mode_info(int mode) {
    for (const VideoModeInfo& info : MODE_TABLE) {
        if (info.mode == mode) return &info;
    }
    return nullptr;
}

void video_power_on(VideoAdapter& v) {
    v = VideoAdapter{};
    // A fresh adapter refuses every mode, so this has to come before video_set_mode, which would
    // otherwise return false. The highest number in the table, 19, is the last index of
    // mode_allowed.
    for (const VideoModeInfo& info : MODE_TABLE) v.mode_allowed[static_cast<size_t>(info.mode)] = true;
    video_set_mode(v, START_MODE);
}

bool video_set_mode(VideoAdapter& v, int mode) {
    const VideoModeInfo* info = video_mode_info(mode);
    // The null test must come first: it keeps numbers outside the table, negative ones and
    // MODE_MEMORY_SURFACE included, from indexing mode_allowed. Nothing has been written to the
    // adapter yet, so a refusal leaves the old mode intact.
    if (info == nullptr || !v.mode_allowed[static_cast<size_t>(mode)]) return false;
    v.info = *info;
    if (!info->graphics) {
        v.bytes_per_row = 0;
        v.plane_size = 0;
        v.memory.clear();
    } else if (info->planar) {
        // Eight pixels share a byte of each plane: mode 18 has 640 / 8 = 80 bytes a row and 80 *
        // 480 = 38400 a plane, so the four planes take 153600 bytes.
        v.bytes_per_row = info->pixels_across / 8;
        v.plane_size = v.bytes_per_row * info->pixels_down;
        v.memory.assign(static_cast<size_t>(v.plane_size) * 4, 0);
    } else {
        // Bits are rounded up to whole bytes; mode 4 needs 320 * 2 / 8 = 80 bytes a row.
        v.bytes_per_row = (info->pixels_across * info->bits_per_pixel + 7) / 8;
        v.plane_size = v.bytes_per_row * info->pixels_down;
        v.memory.assign(static_cast<size_t>(v.plane_size), 0);
    }
    v.stored_top_row = 0;
    v.stored_rows = info->graphics ? info->pixels_down : 0;
    v.stored_left_byte = 0;
    v.text.fill(TextCell{});
    // This picks the colours by v.info.mode, so it must run after v.info has been replaced.
    video_load_default_colours(v);
    v.cursor_row = 0;
    v.cursor_col = 0;
    v.cursor_start = 6;
    v.cursor_end = 7;
    v.cursor_visible = true;
    v.changed = true;
    return true;
}

}  // namespace pc
