// Text and PNG snapshots of the adapter's picture.
#include "frontend/headless/snapshot.h"

#include "frontend/headless/snapshot_file.h"
#include "frontend/utf8.h"
#include "pc/codepage437.h"

#include <csetjmp>
#include <png.h>
#include <string>
#include <vector>

namespace {

// Every value the layout can hold gets a palette entry: mode 15 reports two
// colours but its two planes hold values 0 to 3.
int palette_entries(const pc::VideoModeInfo& info) {
    if (info.planar) return info.mode == 15 ? 4 : 16;
    return 1 << info.bits_per_pixel;
}

void append_to_string(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void no_flush(png_structp) {}

// libpng reports errors by a long jump; nothing here needs unwinding, the
// rows and palette belong to the caller.
bool encode_png_rows(std::string& out, const pc::VideoModeInfo& info, png_bytep* rows, const png_color* palette,
                     int entries) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop png_info = png_create_info_struct(png);
    if (png_info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &png_info);
        return false;
    }
    png_set_write_fn(png, &out, append_to_string, no_flush);
    png_set_IHDR(png, png_info, static_cast<png_uint_32>(info.pixels_across), static_cast<png_uint_32>(info.pixels_down),
                 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, png_info, palette, entries);
    png_write_info(png, png_info);
    png_write_image(png, rows);
    png_write_end(png, png_info);
    png_destroy_write_struct(&png, &png_info);
    return true;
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

bool encode_png_snapshot(const pc::VideoAdapter& v, std::string& png) {
    const pc::VideoModeInfo& info = v.info;
    if (!info.graphics || info.pixels_across <= 0 || info.pixels_down <= 0) return false;
    const auto width = static_cast<size_t>(info.pixels_across);
    std::vector<png_byte> pixels(width * static_cast<size_t>(info.pixels_down));
    std::vector<png_bytep> rows(static_cast<size_t>(info.pixels_down));
    for (int y = 0; y < info.pixels_down; ++y) {
        png_bytep row = pixels.data() + static_cast<size_t>(y) * width;
        rows[static_cast<size_t>(y)] = row;
        for (int x = 0; x < info.pixels_across; ++x) row[x] = pc::video_get_pixel(v, x, y);
    }
    const auto visible = pc::video_visible_palette(v);
    const int entries = palette_entries(info);
    std::vector<png_color> palette(static_cast<size_t>(entries));
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = png_color{visible[i][0], visible[i][1], visible[i][2]};
    png.clear();
    return encode_png_rows(png, info, rows.data(), palette.data(), entries);
}

bool write_snapshot(const pc::VideoAdapter& v, const std::string& dir, const std::string& name) {
    if (!v.info.graphics) return write_snapshot_file(dir, name, ".txt", text_screen_utf8(v));
    std::string png;
    return encode_png_snapshot(v, png) && write_snapshot_file(dir, name, ".png", png);
}
