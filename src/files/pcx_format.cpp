// The PCX format by video mode and the run-length coding.

#include "files/pcx_format.h"

#include "files/pcx.h"

#include <algorithm>
#include <limits>

namespace {

using P = PcxPalette;
// Screen bits matter only where planar is false. Mode 15 is the odd row: its screen is planar, yet
// it is saved as one plane.
constexpr PcxModeFormat MODE_FORMATS[] = {
    //  mode bits planes align  palette            planar screen bits
    {4, 2, 1, false, P::FIXED_FOUR, false, 2},
    {5, 2, 1, false, P::FIXED_FOUR, false, 2},
    {6, 1, 1, false, P::FIXED_TWO, false, 1},
    {8, 1, 1, false, P::FIXED_TWO, false, 1},
    {15, 1, 1, false, P::FIXED_TWO, true, 1},
    {17, 1, 1, false, P::ADAPTER_HEADER, false, 1},
    {MODE_MEMORY_SURFACE, 1, 1, false, P::ADAPTER_HEADER, false, 1},
    {19, 8, 1, false, P::ADAPTER_TRAILER, false, 8},
    {13, 1, 4, true, P::ADAPTER_HEADER, true, 4},
    {14, 1, 4, true, P::ADAPTER_HEADER, true, 4},
    {16, 1, 4, true, P::ADAPTER_HEADER, true, 4},
    {18, 1, 4, true, P::ADAPTER_HEADER, true, 4},
};
// The member defaults describe four planes of one bit. Static storage lets the lookup return a
// reference to it.
constexpr PcxModeFormat UNLISTED_FORMAT{};

}  // namespace

const PcxModeFormat& pcx_format_for_mode(int16_t mode) {
    for (const PcxModeFormat& f : MODE_FORMATS)
        if (f.mode == mode) return f;
    return UNLISTED_FORMAT;
}

// Words are stored low byte first, whatever the host's byte order.
uint16_t pcx_get_word(const uint8_t* at) { return uint16_t(at[0] | (at[1] << 8)); }

void pcx_put_word(uint8_t* at, uint16_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

// Runs stop at 63, so 80 zero bytes become 0xFF 0x00 0xD1 0x00: a run of 63, then one of 17.
size_t pcx_encode(const uint8_t* in, size_t size, uint8_t* out) {
    size_t written = 0;
    for (size_t i = 0; i < size;) {
        const size_t limit = std::min(size - i, size_t(PCX_MAX_RUN));
        size_t count = 1;
        while (count < limit && in[i + count] == in[i]) ++count;
        // A lone byte with both top bits set would read back as a count, so 0xC5 is written as
        // 0xC1 0xC5. This is why the output can reach twice the input.
        if (count > 1 || in[i] >= PCX_RUN_FLAG) out[written++] = uint8_t(PCX_RUN_FLAG | count);
        out[written++] = in[i];
        i += count;
    }
    return written;
}

// Loops because a code with a count of 0 supplies no bytes. A run still in progress is left
// untouched.
void pcx_next_run(PcxDecoder& d) {
    while (d.remaining == 0) {
        const int byte = d.at_end ? EOF : std::getc(d.file);
        if (byte == EOF) {
            // 0xFF bytes decode as runs of 63 0xFF: together one endless run.
            d.at_end = true;
            d.value = PCX_END_OF_FILE_BYTE;
            d.remaining = std::numeric_limits<uint32_t>::max();
            return;
        }
        if ((byte & PCX_RUN_FLAG) != PCX_RUN_FLAG) {
            d.value = uint8_t(byte);
            d.remaining = 1;
            return;
        }
        // When the file ends between a count and its value, the run keeps its length with value
        // 0xFF, and the next call starts the endless run.
        const int value = std::getc(d.file);
        d.value = value == EOF ? PCX_END_OF_FILE_BYTE : uint8_t(value);
        d.at_end = value == EOF;
        d.remaining = uint32_t(byte & ~PCX_RUN_FLAG);  // a count of 0 yields nothing
    }
}

void pcx_read_bytes(std::FILE* file, uint8_t* out, size_t size) {
    const size_t read = std::fread(out, 1, size, file);
    std::fill(out + read, out + size, PCX_END_OF_FILE_BYTE);
}
