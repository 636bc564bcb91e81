// PNG and PCX writing of the picture.

#include "render/picture_files.h"

#include "files/pcx.h"
#include "pc/dos.h"
#include "pc/machine.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <zlib.h>

namespace {

constexpr int PNG_PALETTE_ENTRIES = 2;
// The textures repeat every byte or every few bytes along a row and the
// plain runs are long: run-length matches find nearly all that the default
// search finds, several times faster.
constexpr int PNG_COMPRESSION_LEVEL = 1;
constexpr int PNG_COMPRESSION_STRATEGY = Z_RLE;

// Where the PNG's bytes go: a safe write, or an open stream.
struct PngSink {
    pc::Machine* machine = nullptr;
    pc::SafeWrite* file = nullptr;
    std::FILE* stream = nullptr;
};

void png_write_to_sink(png_structp png, png_bytep data, png_size_t size) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    const bool written = sink->file != nullptr ? pc::safe_write_bytes(*sink->machine, *sink->file, data, size)
                                               : std::fwrite(data, 1, size, sink->stream) == size;
    if (!written) png_error(png, "write failed");
}

void png_flush_nothing(png_structp) {}

// libpng's errors end the write through its jump; the program says what
// failed itself, once, so libpng's own words are not printed.
[[noreturn]] void png_quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void png_quiet_warning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump: nothing with a destructor lives in
// this frame, the rows and palette belong to the caller.
bool write_png_rows(png_structp png, png_infop info, const OneBitPicture& p, const png_color* palette,
                    bool transparent_background) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(p.width_px), png_uint_32(p.height_px), 1, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, PNG_PALETTE_ENTRIES);
    // Entry 0 is the background; entries after the last alpha are opaque.
    png_byte background_alpha = 0;
    if (transparent_background) png_set_tRNS(png, info, &background_alpha, 1, nullptr);
    png_set_compression_level(png, PNG_COMPRESSION_LEVEL);
    png_set_compression_strategy(png, PNG_COMPRESSION_STRATEGY);
    png_write_info(png, info);
    // The rows are PNG's one-bit rows already.
    for (int y = 0; y < p.height_px; ++y) png_write_row(png, const_cast<png_bytep>(p.rows + size_t(y) * p.row_bytes));
    png_write_end(png, info);
    return true;
}

bool write_png(const OneBitPicture& picture, const PictureColours& colours, PngSink& sink) {
    png_color palette[PNG_PALETTE_ENTRIES];
    for (int i = 0; i < PNG_PALETTE_ENTRIES; ++i) {
        const Rgb& c = i == 0 ? colours.background : colours.foreground;
        palette[i] = png_color{c[0], c[1], c[2]};
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_quiet_warning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr) {
        png_set_write_fn(png, &sink, png_write_to_sink, png_flush_nothing);
        written = write_png_rows(png, info, picture, palette, colours.transparent_background);
    }
    png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
    return written;
}

bool write_png_file(const OneBitPicture& picture, const PictureColours& colours, const std::string& path) {
    pc::Machine& m = pc::machine();
    pc::SafeWrite file;
    if (!pc::safe_write_begin_host(m, file, path)) return false;
    PngSink sink{&m, &file, nullptr};
    if (!write_png(picture, colours, sink)) {
        pc::safe_write_abort(file);
        return false;
    }
    return pc::safe_write_commit(m, file);
}

bool write_png_stream(const OneBitPicture& picture, const PictureColours& colours, std::FILE* stream) {
    PngSink sink{nullptr, nullptr, stream};
    return write_png(picture, colours, sink) && std::fflush(stream) == 0;
}

}  // namespace

OneBitPicture surface_picture() {
    const pc::VideoAdapter& v = pc::machine().video;
    return OneBitPicture{v.info.pixels_across, v.info.pixels_down, size_t(v.bytes_per_row), pc::video_stored_row(v, 0)};
}

PictureCopy copy_picture(const OneBitPicture& picture) {
    PictureCopy copy;
    copy.bytes.assign(picture.rows, picture.rows + picture.row_bytes * size_t(picture.height_px));
    copy.picture = picture;
    copy.picture.rows = copy.bytes.data();
    return copy;
}

bool write_picture(const OneBitPicture& picture, const RenderOptions& options, const std::string& path) {
    const bool to_stream = path == STANDARD_OUTPUT_NAME;
    if (options.format == PictureFormat::PCX)
        return (to_stream ? write_screen_pcx(stdout) : save_screen_pcx_host(path)) == PCX_OK;
    return to_stream ? write_png_stream(picture, options.colours, stdout)
                     : write_png_file(picture, options.colours, path);
}
