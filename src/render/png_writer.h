// One-bit PNG files, compressed on several threads: the rows are cut into
// bands of a fixed size, each band deflated on its own (byte-aligned by a
// sync flush, so the bands join into one zlib stream) and written as an IDAT
// chunk in order. The bands depend only on the picture's size, so the file
// is the same on any number of threads.
//
//   write_one_bit_png(picture, colours, 8, [&](const uint8_t* data, size_t size) { return put(data, size); });
#pragma once

#include "render/picture_files.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// Takes the file's bytes in order; false stops the write.
using PngBytes = std::function<bool(const uint8_t* data, size_t size)>;

// Writes the picture as an indexed PNG of bit depth 1: palette entry 0 the
// background, 1 the foreground, and a tRNS chunk making the background
// transparent when asked. Compresses on up to `threads` threads (1 or more).
// False when compression or a write failed.
bool write_one_bit_png(const OneBitPicture& picture, const PictureColours& colours, int threads,
                       const PngBytes& put);

// The rows of input one band holds for rows of row_bytes (without the
// filter byte): about BAND_INPUT_BYTES, at least one row.
inline constexpr size_t PNG_BAND_INPUT_BYTES = 256 * 1024;
int png_band_rows(size_t row_bytes);
