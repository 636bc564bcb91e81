// The screen as a snapshot records it, for every front end that writes or
// offers one: the text screen as UTF-8 lines, a graphics screen as the colour
// value of every pixel with the visible palette. How it is stored (a PNG,
// a page's text) is the front end's.
//
//   const std::string text = text_screen_utf8(m.video);        // 25 lines of 80
//   const IndexedPicture picture = indexed_picture(m.video);   // empty in text modes
#pragma once

#include "pc/video.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The 25 lines of 80 characters of the text buffer, code page 437 shown as
// Unicode in UTF-8, each line ending in "\n".
std::string text_screen_utf8(const pc::VideoAdapter& v);

struct IndexedPicture {
    int w_px = 0;
    int h_px = 0;
    std::vector<uint8_t> pixels;                      // colour values, row after row
    std::vector<std::array<uint8_t, 3>> palette;      // red, green, blue (0..255) of each value
};

// A graphics screen's colour values and the visible palette, with an entry
// for every value its layout can hold (mode 15 reports two colours, but its
// two planes hold values 0 to 3). Empty (0 x 0) in text modes.
IndexedPicture indexed_picture(const pc::VideoAdapter& v);
