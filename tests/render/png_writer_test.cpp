// The one-bit PNG writer: a picture of many bands read back by libpng (which
// checks every CRC and the zlib checksum) has its pixels, palette and
// transparency, and the file is the same on any number of threads.

#include "render/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // one value a pixel
    std::vector<png_color> palette;
    std::vector<uint8_t> alpha;
};

struct Reader {
    const std::string* bytes;
    size_t at = 0;
};

void read_from_string(png_structp png, png_bytep out, png_size_t size) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->at + size > r->bytes->size()) png_error(png, "short");
    std::memcpy(out, r->bytes->data() + r->at, size);
    r->at += size;
}

bool decode(const std::string& bytes, Decoded& d) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reader reader{&bytes};
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, read_from_string);
        png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
        d.width = int(png_get_image_width(png, info));
        d.height = int(png_get_image_height(png, info));
        png_bytepp rows = png_get_rows(png, info);
        for (int y = 0; y < d.height; ++y) d.pixels.insert(d.pixels.end(), rows[y], rows[y] + d.width);
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &entries, &count)) d.palette.assign(entries, entries + count);
        png_bytep alpha = nullptr;
        int alpha_count = 0;
        if (png_get_tRNS(png, info, &alpha, &alpha_count, nullptr)) d.alpha.assign(alpha, alpha + alpha_count);
        ok = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

std::string write(const OneBitPicture& picture, const PictureColours& colours, int threads) {
    std::string file;
    const bool written = write_one_bit_png(picture, colours, threads, [&](const uint8_t* data, size_t size) {
        file.append(reinterpret_cast<const char*>(data), size);
        return true;
    });
    EXPECT_TRUE(written);
    return file;
}

}  // namespace

TEST(PngWriter, ManyBandsReadBackAsThePictureOnAnyThreadCount) {
    // Given a picture of noise several bands high, its rows stored wider
    // than they need (the padding must not show)
    const int width_px = 1003, height_px = 2 * png_band_rows((1003 + 7) / 8) + 17;
    const size_t row_bytes = 130;
    std::vector<uint8_t> bits(row_bytes * size_t(height_px));
    uint32_t state = 7;
    for (uint8_t& b : bits) {
        state = state * 1664525u + 1013904223u;
        b = uint8_t(state >> 24);
    }
    const OneBitPicture picture{width_px, height_px, row_bytes, bits.data()};
    PictureColours colours;
    colours.foreground = {1, 2, 3};
    colours.background = {250, 251, 252};
    colours.transparent_background = true;

    // When it is written on one thread and on five
    const std::string one = write(picture, colours, 1);
    const std::string five = write(picture, colours, 5);

    // Then both files are the same, and libpng reads back every pixel, the
    // palette and the transparent background
    EXPECT_TRUE(one == five);
    ASSERT_GT(one.size(), 26u);
    EXPECT_EQ(one[24], 1) << "bit depth";
    Decoded d;
    ASSERT_TRUE(decode(one, d));
    ASSERT_EQ(d.width, width_px);
    ASSERT_EQ(d.height, height_px);
    long differ = 0;
    for (int y = 0; y < height_px; ++y)
        for (int x = 0; x < width_px; ++x)
            differ += d.pixels[size_t(y) * size_t(width_px) + size_t(x)] !=
                      ((bits[size_t(y) * row_bytes + size_t(x / 8)] >> (7 - x % 8)) & 1);
    EXPECT_EQ(differ, 0);
    ASSERT_EQ(d.palette.size(), 2u);
    EXPECT_EQ(d.palette[0].red, 250);
    EXPECT_EQ(d.palette[1].blue, 3);
    EXPECT_EQ(d.alpha, std::vector<uint8_t>{0});
}

TEST(PngWriter, AFailedWriteStopsTheFile) {
    const uint8_t row[1] = {0x80};
    const OneBitPicture picture{1, 1, 1, row};
    int calls = 0;
    EXPECT_FALSE(write_one_bit_png(picture, PictureColours{}, 1, [&](const uint8_t*, size_t) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);
}
