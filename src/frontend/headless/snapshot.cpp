// Text and PNG snapshots of the adapter's picture.
#include "frontend/headless/snapshot.h"

#include "frontend/headless/snapshot_file.h"
#include "frontend/screen/screen_snapshot.h"

#include <csetjmp>
#include <png.h>
#include <string>
#include <vector>

namespace {

// The io pointer is the std::string handed to png_set_write_fn, so each chunk libpng emits lands
// at the end of the caller's output.
void append_to_string(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

// Passed because a null flush function makes libpng use its own, which takes the io pointer for a
// FILE*.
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
    // This must come after both structs exist and before the first call that can fail: any later
    // libpng error returns here and frees them. Bytes appended before the error stay in out, so
    // its contents count only when the result is true.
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

bool encode_png_snapshot(const pc::VideoAdapter& v, std::string& png) {
    const pc::VideoModeInfo& info = v.info;
    IndexedPicture picture = indexed_picture(v);
    if (picture.pixels.empty()) return false;
    std::vector<png_bytep> rows(static_cast<size_t>(picture.h_px));
    // The rows point into picture.pixels rather than copying it, so picture has to outlive the
    // encoding. With a width of 320, row 2 starts at byte 640.
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = picture.pixels.data() + y * static_cast<size_t>(picture.w_px);
    const int entries = static_cast<int>(picture.palette.size());
    std::vector<png_color> palette;
    for (const auto& rgb : picture.palette) palette.push_back(png_color{rgb[0], rgb[1], rgb[2]});
    // Cleared only once there is a picture, so a call that fails for want of pixels leaves the
    // caller's string as it was.
    png.clear();
    return encode_png_rows(png, info, rows.data(), palette.data(), entries);
}

bool write_snapshot(const pc::VideoAdapter& v, const std::string& dir, const std::string& name) {
    if (!v.info.graphics) return write_snapshot_file(dir, name, ".txt", text_screen_utf8(v));
    std::string png;
    return encode_png_snapshot(v, png) && write_snapshot_file(dir, name, ".png", png);
}
