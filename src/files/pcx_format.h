// Inside the PCX code: the header fields, the format by video mode, and the
// run-length coding shared by the reader and the writer.
//
//   const PcxModeFormat& f = pcx_format_for_mode(17);   // 1 bit, 1 plane
//   size_t n = pcx_encode(row, 80, coded);               // coded holds 2 x 80
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr uint8_t PCX_MANUFACTURER = 10;
inline constexpr uint8_t PCX_VERSION = 5;
inline constexpr uint8_t PCX_ENCODING_RLE = 1;
inline constexpr uint8_t PCX_PALETTE_MARKER = 12;
inline constexpr size_t PCX_HEADER_PALETTE_OFFSET = 16;
inline constexpr int PCX_HEADER_PALETTE_ENTRIES = 16;
inline constexpr int PCX_TRAILER_PALETTE_ENTRIES = 256;
inline constexpr long PCX_TRAILER_SIZE = 1 + 3 * PCX_TRAILER_PALETTE_ENTRIES;
inline constexpr uint8_t PCX_RUN_FLAG = 0xC0;
// Bytes past the end of a file read as this value.
inline constexpr uint8_t PCX_END_OF_FILE_BYTE = 0xFF;

// Header field offsets.
inline constexpr size_t PCX_AT_MANUFACTURER = 0;
inline constexpr size_t PCX_AT_VERSION = 1;
inline constexpr size_t PCX_AT_ENCODING = 2;
inline constexpr size_t PCX_AT_BITS = 3;
inline constexpr size_t PCX_AT_X_MIN = 4;
inline constexpr size_t PCX_AT_Y_MIN = 6;
inline constexpr size_t PCX_AT_X_MAX = 8;
inline constexpr size_t PCX_AT_Y_MAX = 10;
inline constexpr size_t PCX_AT_H_RESOLUTION = 12;
inline constexpr size_t PCX_AT_V_RESOLUTION = 14;
inline constexpr size_t PCX_AT_PLANES = 65;
inline constexpr size_t PCX_AT_BYTES_PER_LINE = 66;
inline constexpr size_t PCX_AT_PALETTE_INFO = 68;
inline constexpr size_t PCX_AT_SCREEN_WIDTH = 70;
inline constexpr size_t PCX_AT_SCREEN_HEIGHT = 72;

enum class PcxPalette : uint8_t {
    FIXED_FOUR,       // black, cyan, magenta, white
    FIXED_TWO,        // black, white
    ADAPTER_HEADER,   // the adapter's colours at offset 16
    ADAPTER_TRAILER,  // the adapter's 256 colours after the image
};

// How a video mode is saved and how its rows are laid out.
struct PcxModeFormat {
    int16_t mode = 0;
    uint8_t bits_per_pixel = 1;  // of the file, per plane
    uint8_t planes = 4;          // of the file
    bool align_x = true;         // left edge rounded down to a multiple of 8
    PcxPalette palette = PcxPalette::ADAPTER_HEADER;
    bool planar_screen = true;   // the screen's rows are four plane rows
    uint8_t screen_bits = 4;     // of a packed screen's pixels
};

// The format of a mode; modes not in the table are saved as four planes.
const PcxModeFormat& pcx_format_for_mode(int16_t mode);

uint16_t pcx_get_word(const uint8_t* at);
void pcx_put_word(uint8_t* at, uint16_t value);

// Run-length codes size bytes of in into out (room for 2 x size bytes).
// Returns the number of bytes written.
size_t pcx_encode(const uint8_t* in, size_t size, uint8_t* out);

// The decoder's position in the coded bytes: the current run and its value.
// From the end of the file on, the runs are an endless run of 0xFF.
struct PcxDecoder {
    std::FILE* file = nullptr;
    uint8_t value = 0;
    uint32_t remaining = 0;
    bool at_end = false;
};
// Makes sure the current run has at least one byte left.
void pcx_next_run(PcxDecoder& d);
// Reads size bytes into out; those past the end of the file are 0xFF.
void pcx_read_bytes(std::FILE* file, uint8_t* out, size_t size);
