// PNG and PCX writing of the picture.

#include "render/picture_files.h"

#include "files/pcx.h"
#include "pc/dos.h"
#include "pc/machine.h"

#include "render/png_writer.h"

#include <cstdio>

namespace {

// Once the begin succeeds, the file is ended either by an abort, when compression or a write
// failed, or by a commit, whose own result is returned because it can fail too.
bool write_png_file(const OneBitPicture& picture, const PictureColours& colours, int threads, const std::string& path) {
    pc::Machine& m = pc::machine();
    pc::SafeWrite file;
    if (!pc::safe_write_begin_host(m, file, path)) return false;
    const bool written = write_one_bit_png(picture, colours, threads, [&](const uint8_t* data, size_t size) {
        return pc::safe_write_bytes(m, file, data, size);
    });
    if (!written) {
        pc::safe_write_abort(file);
        return false;
    }
    return pc::safe_write_commit(m, file);
}

bool write_png_stream(const OneBitPicture& picture, const PictureColours& colours, int threads, std::FILE* stream) {
    const bool written = write_one_bit_png(picture, colours, threads, [&](const uint8_t* data, size_t size) {
        // A short write counts as failure, which stops the PNG writer.
        return std::fwrite(data, 1, size, stream) == size;
    });
    // Bytes may still sit in the stream's buffer after fwrite accepts them, so a failing output
    // may show only at the flush.
    return written && std::fflush(stream) == 0;
}

}  // namespace

OneBitPicture surface_picture() {
    const pc::VideoAdapter& v = pc::machine().video;
    // No pixels are copied: rows points into the machine's memory, so later drawing shows through
    // this view. Use copy_picture to keep a frame.
    return OneBitPicture{v.info.pixels_across, v.info.pixels_down, size_t(v.bytes_per_row), pc::video_stored_row(v, 0)};
}

PictureCopy copy_picture(const OneBitPicture& picture) {
    PictureCopy copy;
    copy.bytes.assign(picture.rows, picture.rows + picture.row_bytes * size_t(picture.height_px));
    copy.picture = picture;
    // The assignment above also copied the source's rows pointer, so it has to be redirected to
    // the copy's own bytes. Copying a PictureCopy would not repeat this step; its view would still
    // point into the first one's vector.
    copy.picture.rows = copy.bytes.data();
    return copy;
}

bool write_picture(const OneBitPicture& picture, const RenderOptions& options, int threads, const std::string& path) {
    const bool to_stream = path == STANDARD_OUTPUT_NAME;
    // The PCX calls receive only the stream or the path, so picture, threads and the chosen
    // colours have no effect on this branch.
    if (options.format == PictureFormat::PCX)
        return (to_stream ? write_screen_pcx(stdout) : save_screen_pcx_host(path)) == PCX_OK;
    return to_stream ? write_png_stream(picture, options.colours, threads, stdout)
                     : write_png_file(picture, options.colours, threads, path);
}
