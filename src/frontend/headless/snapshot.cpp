// Text and PNG snapshots of the adapter's picture.
#include "frontend/headless/snapshot.h"

#include "frontend/screen/screen_snapshot.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <vector>

namespace {

// libpng reports errors by a long jump; nothing here needs unwinding, the
// rows and palette belong to the caller.
bool write_png_rows(std::FILE* file, const pc::VideoModeInfo& info, png_bytep* rows, const png_color* palette,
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
    png_init_io(png, file);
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

bool write_png_snapshot(const pc::VideoAdapter& v, const std::string& path) {
    const pc::VideoModeInfo& info = v.info;
    IndexedPicture picture = indexed_picture(v);
    if (picture.pixels.empty()) return false;
    std::vector<png_bytep> rows(static_cast<size_t>(picture.h_px));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = picture.pixels.data() + y * static_cast<size_t>(picture.w_px);
    const int entries = static_cast<int>(picture.palette.size());
    std::vector<png_color> palette;
    for (const auto& rgb : picture.palette) palette.push_back(png_color{rgb[0], rgb[1], rgb[2]});

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = write_png_rows(file, info, rows.data(), palette.data(), entries);
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

bool write_snapshot(const pc::VideoAdapter& v, const std::string& dir, const std::string& name) {
    const std::string base = dir.empty() ? name : dir + "/" + name;
    if (v.info.graphics) return write_png_snapshot(v, base + ".png");
    std::FILE* file = std::fopen((base + ".txt").c_str(), "wb");
    if (file == nullptr) return false;
    const std::string text = text_screen_utf8(v);
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fclose(file) == 0 && ok;
    return ok;
}
