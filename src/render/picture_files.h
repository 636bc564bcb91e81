// The finished picture (the memory surface of the calling thread's machine)
// into a file: PNG through libpng, one bit a pixel with the surface's two
// colours as its palette, or PCX through the project's own writer. Both go
// through a temporary file beside the target, which replaces it only when
// every byte was written: a failure leaves an old file as it was and no new
// or temporary file behind.
//
//   if (!write_picture("plot.png", PictureFormat::PNG)) ...
#pragma once

#include "render/render_options.h"

#include <string>

// Writes the picture; false when it could not be written.
bool write_picture(const std::string& path, PictureFormat format);
