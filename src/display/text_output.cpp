// Text output at the text position, within the text window, in text modes
// (into the adapter's character cells) and in graphics modes (drawn with the
// adapter's character font); the hardware text cursor.
#include "display/display.h"
#include "display/display_state.h"
#include "display/raster.h"

#include <algorithm>
#include <array>

using namespace display_internal;

namespace {

// Writes characters at a position counted from 1 within the text window and keeps the hardware
// cursor in step with it. out_text passes each character to put_character or new_line, which
// scroll the window when its last row is full. Text modes store character cells, while graphics
// modes draw the same characters as pixels. The column may stand one past the window's edge, which
// marks a wrap that is still to be made.
constexpr uint8_t TEXT_ATTRIBUTE = 0x07;
constexpr int GLYPH_WIDTH_PX = 8;

int window_columns(const DisplayState& s) { return s.text_window.right - s.text_window.left + 1; }
int window_rows(const DisplayState& s) { return s.text_window.bottom - s.text_window.top + 1; }
// The fallback of 8 also keeps the cell height above zero where a mode reports none.
int char_height_px(const DisplayState& s) { return s.info.char_height > 0 ? s.info.char_height : 8; }

pc::TextCell& cell(pc::VideoAdapter& v, int screen_row, int screen_col) {
    return v.text[static_cast<size_t>((screen_row - 1) * pc::TEXT_COLUMNS + (screen_col - 1))];
}

void move_hardware_cursor(const DisplayState& s) {
    if (s.info.graphics) return;
    pc::VideoAdapter& v = video();
    const int col = std::min(s.text_col, window_columns(s));  // a pending wrap shows at the edge
    // The window edge and the text row both count from 1 and the cursor from 0, hence the 2:
    // window top 5 and text row 1 give cursor row 4.
    v.cursor_row = static_cast<uint8_t>(s.text_window.top + s.text_row - 2);
    v.cursor_col = static_cast<uint8_t>(s.text_window.left + col - 2);
    v.changed = true;
}

void draw_glyph(const DisplayState& s, int screen_row, int screen_col, uint8_t character) {
    pc::VideoAdapter& v = video();
    const int height = char_height_px(s);
    // The font stores one byte per glyph row, so at height 16 character 65 starts at byte 1040.
    const uint8_t* glyph = pc::rom_font(height) + static_cast<size_t>(character) * static_cast<size_t>(height);
    const Rect screen{0, 0, s.info.pixels_across - 1, s.info.pixels_down - 1};
    const auto ink = static_cast<uint8_t>(s.colour & s.pixel_mask);
    const int left = (screen_col - 1) * GLYPH_WIDTH_PX;
    const int top = (screen_row - 1) * height;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < GLYPH_WIDTH_PX; ++col) {
            const bool on = ((glyph[row] >> (7 - col)) & 1u) != 0;
            // Clear bits are written as colour 0, so a character replaces what its cell showed.
            // The state's write mode and viewport have no effect here.
            plot(v, screen, left + col, top + row, on ? ink : uint8_t{0}, WRITE_PLAIN);
        }
    }
}

// Moves the text window's contents up one line and blanks its last line.
void scroll_window_up(const DisplayState& s) {
    pc::VideoAdapter& v = video();
    const Rect& w = s.text_window;
    if (!s.info.graphics) {
        // Rows are copied from the top down, so each is read before it is overwritten; the other
        // direction would spread the bottom row over the window.
        for (int row = w.top; row < w.bottom; ++row) {
            for (int col = w.left; col <= w.right; ++col) cell(v, row, col) = cell(v, row + 1, col);
        }
        for (int col = w.left; col <= w.right; ++col) cell(v, w.bottom, col) = pc::TextCell{' ', TEXT_ATTRIBUTE};
        v.changed = true;
        return;
    }
    const int height = char_height_px(s);
    const int left_px = (w.left - 1) * GLYPH_WIDTH_PX;
    // The window is measured in cells and may extend past the last pixel, so its edge is limited
    // to the screen.
    const int right_px = std::min(w.right * GLYPH_WIDTH_PX, static_cast<int>(s.info.pixels_across)) - 1;
    const int top_px = (w.top - 1) * height;
    const int bottom_px = std::min(w.bottom * height, static_cast<int>(s.info.pixels_down)) - 1;
    for (int y = top_px; y <= bottom_px; ++y) {
        for (int x = left_px; x <= right_px; ++x) {
            const int from_y = y + height;
            // Rows with no source inside the window become 0. With height 8 and pixels 0 to 15,
            // rows 0 to 7 take rows 8 to 15, and rows 8 to 15 are blanked.
            pc::video_set_pixel(v, x, y, from_y <= bottom_px ? pc::video_get_pixel(v, x, from_y) : uint8_t{0});
        }
    }
    v.changed = true;
}

// On the last row text_row stays and the contents move up instead. Resetting the column also uses
// up a pending wrap, so a newline right after a full line breaks it once, not twice.
void new_line(DisplayState& s) {
    s.text_col = 1;
    if (s.text_row < window_rows(s)) {
        ++s.text_row;
    } else {
        scroll_window_up(s);
    }
}

void put_character(DisplayState& s, uint8_t character) {
    // The wrap is made only when another character arrives, so filling the window's last cell does
    // not scroll it.
    if (s.text_col > window_columns(s)) new_line(s);
    const int screen_row = s.text_window.top + s.text_row - 1;
    const int screen_col = s.text_window.left + s.text_col - 1;
    if (s.info.graphics) {
        draw_glyph(s, screen_row, screen_col, character);
    } else {
        cell(video(), screen_row, screen_col) = pc::TextCell{character, TEXT_ATTRIBUTE};
        video().changed = true;
    }
    ++s.text_col;  // one past the last column leaves the wrap for the next character
}

}  // namespace

void set_text_position(int16_t row, int16_t col) {
    DisplayState& s = state();
    // Positions outside the window move to its nearest edge: row 9 in a window of 3 rows becomes
    // 3. The clamp needs a window of at least one cell, which set_text_window preserves by
    // refusing empty ones.
    s.text_row = std::clamp(static_cast<int>(row), 1, window_rows(s));
    s.text_col = std::clamp(static_cast<int>(col), 1, window_columns(s));
    move_hardware_cursor(s);
}

// After a full line the column is one more than the window's width. Passing it back to
// set_text_position clamps it to the last column and so loses the pending wrap.
TextPosition get_text_position() {
    const DisplayState& s = state();
    return TextPosition{static_cast<int16_t>(s.text_row), static_cast<int16_t>(s.text_col)};
}

void out_text(const char* text) {
    if (text == nullptr) return;
    DisplayState& s = state();
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            new_line(s);
        } else {
            put_character(s, static_cast<uint8_t>(*p));
        }
    }
    // The cursor is moved once after the loop, since nothing in between depends on it.
    move_hardware_cursor(s);
}

void set_text_window(int16_t top_row, int16_t left_col, int16_t bottom_row, int16_t right_col) {
    DisplayState& s = state();
    const Rect cells = screen_text_cells(s);
    // Opposite corners may come in either order. Rect takes left before top, the reverse of the
    // parameters.
    Rect w{std::min(left_col, right_col), std::min(top_row, bottom_row),
           std::max(left_col, right_col), std::max(top_row, bottom_row)};
    w = intersect(w, cells);
    if (rect_empty(w)) return;  // nothing of it on the screen: keep the old window
    s.text_window = w;
    // The position is relative to the window, so the old one would point to another cell after the
    // change.
    s.text_row = 1;
    s.text_col = 1;
    move_hardware_cursor(s);
}

// Returns the earlier visibility so that a caller can restore it.
bool display_cursor(bool on) {
    pc::VideoAdapter& v = video();
    const bool was_on = v.cursor_visible;
    v.cursor_visible = on;
    v.changed = true;
    return was_on;
}

uint16_t get_text_cursor() {
    const pc::VideoAdapter& v = video();
    // The start line is in the high byte and the end line in the low one: 6 and 7 give 0x0607.
    return static_cast<uint16_t>((v.cursor_start << 8) | v.cursor_end);
}

uint16_t set_text_cursor(uint16_t shape) {
    pc::VideoAdapter& v = video();
    // Must be read before the assignments below overwrite it.
    const uint16_t previous = get_text_cursor();
    v.cursor_start = static_cast<uint8_t>(shape >> 8);
    v.cursor_end = static_cast<uint8_t>(shape & 0xFFu);
    v.changed = true;
    return previous;
}
