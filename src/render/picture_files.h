// The finished picture into a file or onto standard output: PNG
// (png_writer.h), one bit a pixel with a two-colour palette (the surface's black and
// white unless other colours were chosen, the background optionally
// transparent), or PCX through velmora's own writer. A file goes through a
// temporary file beside the target, which replaces it only when every byte
// was written: a failure leaves an old file as it was and no new or
// temporary file behind. Names are host names, taken exactly as given.
//
//   OneBitPicture picture = surface_picture();
//   if (!write_picture(picture, options, 8, "plot.png")) ...
#pragma once

#include "render/render_options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Rows of one bit a pixel, leftmost pixel in the most significant bit, each
// row padded to whole bytes and row_bytes apart.
struct OneBitPicture {
    int width_px = 0;
    int height_px = 0;
    size_t row_bytes = 0;
    const uint8_t* rows = nullptr;
};

// The memory surface of the calling thread's machine, in place.
OneBitPicture surface_picture();

// Writes the picture in the options' format and colours to path, or to
// standard output when path is "-"; a PNG is compressed on up to `threads`
// threads, a PCX written from the surface of the calling thread. False when
// it could not be written.
bool write_picture(const OneBitPicture& picture, const RenderOptions& options, int threads, const std::string& path);

// The picture's bytes and a view of them, for a writer running on another
// thread while the next picture is drawn.
struct PictureCopy {
    std::vector<uint8_t> bytes;
    OneBitPicture picture;
};
PictureCopy copy_picture(const OneBitPicture& picture);
