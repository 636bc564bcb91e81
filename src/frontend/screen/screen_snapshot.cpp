/*
 * Copies the adapter's screen into values that stand on their own. Text cells go through code page
 * 437 to UTF-8, using only each cell's character; graphics pixels are read one by one through
 * video_get_pixel.
 */
#include "frontend/screen/screen_snapshot.h"

#include "pc/utf8.h"
#include "pc/codepage437.h"

namespace {

// Every value the layout can hold gets a palette entry: mode 15 reports two
// colours but its two planes hold values 0 to 3.
size_t palette_entries(const pc::VideoModeInfo& info) {
    // Two planes give 1 << 2 = 4 entries, whatever bits_per_pixel says.
    if (info.planar) return size_t{1} << info.picture_planes;
    return size_t{1} << info.bits_per_pixel;
}

}  // namespace

std::string text_screen_utf8(const pc::VideoAdapter& v) {
    std::string out;
    for (int row = 0; row < pc::TEXT_ROWS; ++row) {
        for (int col = 0; col < pc::TEXT_COLUMNS; ++col) {
            const pc::TextCell& cell = v.text[static_cast<size_t>(row * pc::TEXT_COLUMNS + col)];
            append_utf8(out, cp437_to_unicode(cell.character));
        }
        out += '\n';
    }
    return out;
}

IndexedPicture indexed_picture(const pc::VideoAdapter& v) {
    const pc::VideoModeInfo& info = v.info;
    IndexedPicture picture;
    // Sizes of zero or less stop here too, before the casts to size_t below could turn a negative
    // one into a huge count.
    if (!info.graphics || info.pixels_across <= 0 || info.pixels_down <= 0) return picture;
    picture.w_px = info.pixels_across;
    picture.h_px = info.pixels_down;
    picture.pixels.resize(static_cast<size_t>(picture.w_px) * static_cast<size_t>(picture.h_px));
    size_t i = 0;
    for (int y = 0; y < picture.h_px; ++y) {
        for (int x = 0; x < picture.w_px; ++x) picture.pixels[i++] = pc::video_get_pixel(v, x, y);
    }
    const auto visible = pc::video_visible_palette(v);
    // Entries keep their positions, so a pixel's value is the index of its colour.
    picture.palette.assign(visible.begin(), visible.begin() + static_cast<std::ptrdiff_t>(palette_entries(info)));
    return picture;
}
