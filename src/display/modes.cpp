// Video modes, the configuration record and clearing the screen.
#include "display/display.h"
#include "display/display_state.h"
#include "display/raster.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace display_internal;

namespace {

// Switches the video mode or memory surface, reports the configuration and clears all or part of
// the screen. A successful switch resets the display state before its text row count is returned;
// a refused one returns 0 without that reset. Clearing works on character cells in text modes, and
// on video memory or a clipped fill in graphics modes.
constexpr std::array<std::pair<pc::Adapter, int16_t>, 6> ADAPTER_CODES{{
    {pc::Adapter::MDA, ADAPTER_MDA},
    {pc::Adapter::CGA, ADAPTER_CGA},
    {pc::Adapter::EGA, ADAPTER_EGA},
    {pc::Adapter::MCGA, ADAPTER_MCGA},
    {pc::Adapter::VGA, ADAPTER_VGA},
    {pc::Adapter::HERCULES, ADAPTER_HERCULES},
}};

// Every bit is set, so fill_rect touches each pixel of the area.
constexpr std::array<uint8_t, 8> SOLID_MASK{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint8_t BLANK_ATTRIBUTE = 0x07;

// Cells are 1-based and inclusive and must already lie on the text screen, because the index is
// not checked here. An empty rectangle writes no cells.
void clear_text_cells(const Rect& cells) {
    pc::VideoAdapter& v = video();
    for (int row = cells.top; row <= cells.bottom; ++row) {
        for (int col = cells.left; col <= cells.right; ++col) {
            v.text[static_cast<size_t>((row - 1) * pc::TEXT_COLUMNS + (col - 1))] =
                pc::TextCell{' ', BLANK_ATTRIBUTE};
        }
    }
    v.changed = true;
}

Rect text_window_pixels(const DisplayState& s) {
    const int char_height = s.info.char_height > 0 ? s.info.char_height : 8;
    // Turns 1-based inclusive cells into 0-based inclusive pixels: columns 2 to 3 become x 8 to
    // 23.
    return Rect{(s.text_window.left - 1) * 8, (s.text_window.top - 1) * char_height,
                s.text_window.right * 8 - 1, s.text_window.bottom * char_height - 1};
}

Rect screen_rect(const DisplayState& s) {
    return Rect{0, 0, s.info.pixels_across - 1, s.info.pixels_down - 1};
}

}  // namespace

void reset_display_state() { reset_state(state()); }

int16_t set_video_mode(int16_t mode) {
    // The default is translated before the range check, so MODE_DEFAULT may have any value.
    const int wanted = mode == MODE_DEFAULT ? pc::START_MODE : mode;
    if (wanted < 0 || !pc::video_set_mode(video(), wanted)) return 0;
    DisplayState& s = state();
    reset_state(s);
    return s.info.text_rows;
}

int16_t set_memory_surface(int16_t width_px, int16_t height_px) {
    if (!pc::video_set_memory_surface(video(), width_px, height_px)) return 0;
    DisplayState& s = state();
    reset_state(s);
    // Returns at least 1, since 0 already means failure.
    return s.info.text_rows > 0 ? s.info.text_rows : int16_t{1};
}

VideoConfig* get_video_config(VideoConfig* config) {
    if (config == nullptr) return nullptr;
    const DisplayState& s = state();
    const pc::VideoAdapter& v = video();
    *config = VideoConfig{};
    config->pixels_across = s.info.graphics ? s.info.pixels_across : int16_t{0};
    config->pixels_down = s.info.graphics ? s.info.pixels_down : int16_t{0};
    config->text_columns = s.info.text_columns;
    config->text_rows = s.info.text_rows;
    config->colours = s.info.colours;
    config->bits_per_pixel = s.info.bits_per_pixel;
    config->mode = s.info.mode;
    // An adapter absent from the table leaves the field as the fresh record set it.
    for (const auto& [adapter, code] : ADAPTER_CODES) {
        if (adapter == v.adapter) config->adapter = code;
    }
    return config;
}

void clear_screen(ClearTarget target) {
    DisplayState& s = state();
    pc::VideoAdapter& v = video();
    if (!s.info.graphics) {
        // Text modes have no viewport: only the text window form is partial.
        const Rect all{1, 1, pc::TEXT_COLUMNS, pc::TEXT_ROWS};
        clear_text_cells(target == CLEAR_TEXT_WINDOW ? intersect(s.text_window, all) : all);
    } else if (target == CLEAR_SCREEN) {
        // Zeroes the whole memory, all planes included, whatever the viewport is.
        std::fill(v.memory.begin(), v.memory.end(), uint8_t{0});
        v.changed = true;
    } else {
        const Rect area = target == CLEAR_VIEWPORT ? s.clip : text_window_pixels(s);
        // Clips to the screen, not the viewport, because the text window may reach outside it.
        // Plain mode is forced, as XOR with 0 would change nothing.
        fill_rect(s, area, screen_rect(s), 0, SOLID_MASK, WRITE_PLAIN);
    }
    // Clearing just the viewport leaves the text position alone.
    if (target != CLEAR_VIEWPORT) set_text_position(1, 1);
}
