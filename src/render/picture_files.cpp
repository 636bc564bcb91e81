// PNG and PCX writing of the memory surface.

#include "render/picture_files.h"

#include "files/dos_path.h"
#include "files/pcx.h"
#include "pc/dos.h"
#include "pc/machine.h"

#include <csetjmp>
#include <png.h>
#include <vector>

namespace {

// Saves the memory surface as PNG or PCX, as write_picture is told. For PNG, write_png begins a
// safe write, and libpng pushes its encoded bytes into it through png_write_to_sink while
// write_png_rows feeds the rows. The write is committed only after png_write_end has returned, and
// otherwise aborted. PCX is left to save_screen_pcx, which gets the file name in a fixed buffer.
constexpr int PNG_PALETTE_ENTRIES = 2;

struct PngSink {
    pc::Machine* machine = nullptr;
    pc::SafeWrite* file = nullptr;
};

// png_error does not return: it jumps back to the setjmp in write_png_rows, so a failed write
// stops the encoding at once.
void png_write_to_sink(png_structp png, png_bytep data, png_size_t size) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (!pc::safe_write_bytes(*sink->machine, *sink->file, data, size)) png_error(png, "write failed");
}

void png_flush_nothing(png_structp) {}

// libpng reports errors by a long jump: nothing with a destructor lives in
// this frame, the rows and palette belong to the caller.
bool write_png_rows(png_structp png, png_infop info, const pc::VideoAdapter& v, const png_color* palette) {
    // Comes before the other libpng calls because each of them may jump back here; setjmp then
    // yields nonzero and the function reports failure.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(v.info.pixels_across), png_uint_32(v.info.pixels_down), 1,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, PNG_PALETTE_ENTRIES);
    png_write_info(png, info);
    // The surface's rows are PNG's one-bit rows already: leftmost pixel in
    // the most significant bit, each row padded to whole bytes.
    for (int y = 0; y < v.info.pixels_down; ++y)
        png_write_row(png, const_cast<png_bytep>(pc::video_stored_row(v, y)));
    png_write_end(png, info);
    return true;
}

bool write_png(pc::Machine& m, const std::string& path) {
    const pc::VideoAdapter& v = m.video;
    const auto visible = pc::video_visible_palette(v);
    png_color palette[PNG_PALETTE_ENTRIES];
    for (int i = 0; i < PNG_PALETTE_ENTRIES; ++i)
        palette[i] = png_color{visible[size_t(i)][0], visible[size_t(i)][1], visible[size_t(i)][2]};

    pc::SafeWrite file;
    if (!pc::safe_write_begin(m, file, path)) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    PngSink sink{&m, &file};
    bool written = false;
    if (info != nullptr) {
        png_set_write_fn(png, &sink, png_write_to_sink, png_flush_nothing);
        written = write_png_rows(png, info, v, palette);
    }
    // Runs on success and failure alike, and copes with a creation that failed halfway: a null png
    // or info is passed as no pointer at all.
    png_destroy_write_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr);
    if (!written) {
        pc::safe_write_abort(file);
        return false;
    }
    return pc::safe_write_commit(m, file);
}

bool write_pcx(const std::string& path) {
    char file_name[FILE_NAME_SIZE];
    if (!copy_to_buffer(file_name, sizeof file_name, path)) return false;
    return save_screen_pcx(file_name, nullptr, 0) == PCX_OK;
}

}  // namespace

bool write_picture(const std::string& path, PictureFormat format) {
    return format == PictureFormat::PNG ? write_png(pc::machine(), path) : write_pcx(path);
}
