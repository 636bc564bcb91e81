// The PNG file by hand over zlib: signature, IHDR, PLTE, tRNS, the bands as
// IDAT chunks, IEND.

#include "render/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t BIT_DEPTH = 1;
constexpr uint8_t COLOUR_TYPE_PALETTE = 3;
constexpr uint8_t FILTER_NONE = 0;
// The textures repeat within a byte or a few bytes and plain runs are long:
// run-length matches at the fastest level find nearly all that a full
// search finds (the files come out smaller than the default's here), at a
// fraction of the time.
constexpr int COMPRESSION_LEVEL = 1;
constexpr int COMPRESSION_STRATEGY = Z_RLE;
constexpr int RAW_DEFLATE_WINDOW_BITS = -15;
constexpr int MEMORY_LEVEL = 8;
// CMF/FLG of a zlib stream with a 32 KiB window at the fastest level.
constexpr uint8_t ZLIB_HEADER[2] = {0x78, 0x01};

void put_be32(uint8_t* at, uint32_t value) {
    at[0] = uint8_t(value >> 24);
    at[1] = uint8_t(value >> 16);
    at[2] = uint8_t(value >> 8);
    at[3] = uint8_t(value);
}

// Length, type, data and the CRC of type and data.
bool put_chunk(const PngBytes& put, const char (&type)[5], const uint8_t* data, size_t size) {
    uint8_t head[8];
    put_be32(head, uint32_t(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size > 0) crc = crc32(crc, data, uInt(size));
    uint8_t tail[4];
    put_be32(tail, uint32_t(crc));
    return put(head, sizeof head) && (size == 0 || put(data, size)) && put(tail, sizeof tail);
}

struct Band {
    int first_row = 0;
    int rows = 0;
    std::vector<uint8_t> compressed;
    uLong adler = 1;
    size_t input_bytes = 0;
    bool ok = false;
};

// Deflates the band's filtered rows (a filter byte, then the row) as raw
// deflate data ending on a byte boundary, or finishing the stream.
void compress_band(const OneBitPicture& p, size_t row_bytes, bool last, Band& band) {
    std::vector<uint8_t> input(size_t(band.rows) * (row_bytes + 1));
    for (int r = 0; r < band.rows; ++r) {
        uint8_t* at = input.data() + size_t(r) * (row_bytes + 1);
        at[0] = FILTER_NONE;
        std::memcpy(at + 1, p.rows + size_t(band.first_row + r) * p.row_bytes, row_bytes);
    }
    band.input_bytes = input.size();
    band.adler = adler32(1, input.data(), uInt(input.size()));
    z_stream z{};
    if (deflateInit2(&z, COMPRESSION_LEVEL, Z_DEFLATED, RAW_DEFLATE_WINDOW_BITS, MEMORY_LEVEL,
                     COMPRESSION_STRATEGY) != Z_OK)
        return;
    // A sync flush adds at most an empty stored block beyond the bound.
    band.compressed.resize(deflateBound(&z, uLong(input.size())) + 16);
    z.next_in = input.data();
    z.avail_in = uInt(input.size());
    z.next_out = band.compressed.data();
    z.avail_out = uInt(band.compressed.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    band.ok = (last ? result == Z_STREAM_END : result == Z_OK) && z.avail_in == 0;
    band.compressed.resize(band.compressed.size() - z.avail_out);
    deflateEnd(&z);
}

std::vector<Band> plan_bands(int height_px, int band_rows) {
    std::vector<Band> bands;
    for (int row = 0; row < height_px; row += band_rows) bands.push_back({row, std::min(band_rows, height_px - row)});
    return bands;
}

// Every band compressed, on up to `threads` threads taking bands in turn.
void compress_bands(const OneBitPicture& p, size_t row_bytes, std::vector<Band>& bands, int threads) {
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < bands.size(); i = next++) compress_band(p, row_bytes, i + 1 == bands.size(), bands[i]);
    };
    std::vector<std::thread> helpers;
    const int helper_count = std::min(threads, int(bands.size())) - 1;
    for (int t = 0; t < helper_count; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace

int png_band_rows(size_t row_bytes) { return int(std::max<size_t>(1, PNG_BAND_INPUT_BYTES / (row_bytes + 1))); }

bool write_one_bit_png(const OneBitPicture& p, const PictureColours& colours, int threads, const PngBytes& put) {
    const size_t row_bytes = (size_t(p.width_px) + 7) / 8;
    std::vector<Band> bands = plan_bands(p.height_px, png_band_rows(row_bytes));
    compress_bands(p, row_bytes, bands, std::max(threads, 1));
    if (bands.empty() || !std::all_of(bands.begin(), bands.end(), [](const Band& b) { return b.ok; })) return false;

    uint8_t header[13] = {};
    put_be32(header, uint32_t(p.width_px));
    put_be32(header + 4, uint32_t(p.height_px));
    header[8] = BIT_DEPTH;
    header[9] = COLOUR_TYPE_PALETTE;  // compression, filter and interlace methods 0
    std::array<uint8_t, 6> palette{colours.background[0], colours.background[1], colours.background[2],
                                   colours.foreground[0], colours.foreground[1], colours.foreground[2]};
    const uint8_t transparent[1] = {0};  // entry 0; the entries after it stay opaque
    if (!put(PNG_SIGNATURE, sizeof PNG_SIGNATURE) || !put_chunk(put, "IHDR", header, sizeof header) ||
        !put_chunk(put, "PLTE", palette.data(), palette.size()))
        return false;
    if (colours.transparent_background && !put_chunk(put, "tRNS", transparent, sizeof transparent)) return false;

    // The zlib header goes in front of the first band, the checksum of all
    // the rows after the last.
    uLong adler = 1;
    for (size_t i = 0; i < bands.size(); ++i) {
        Band& band = bands[i];
        adler = i == 0 ? band.adler : adler32_combine(adler, band.adler, z_off_t(band.input_bytes));
        if (i == 0) band.compressed.insert(band.compressed.begin(), ZLIB_HEADER, ZLIB_HEADER + 2);
        if (i + 1 == bands.size()) {
            uint8_t checksum[4];
            put_be32(checksum, uint32_t(adler));
            band.compressed.insert(band.compressed.end(), checksum, checksum + 4);
        }
        if (!put_chunk(put, "IDAT", band.compressed.data(), band.compressed.size())) return false;
        std::vector<uint8_t>().swap(band.compressed);
    }
    return put_chunk(put, "IEND", nullptr, 0);
}
