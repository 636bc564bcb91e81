// Inside the PCX reader: one file line decoded into one screen row in the
// image format of put_image, by the file's layout (one plane or several) and
// the screen's (packed or four plane rows).
//
//   PcxRowPlan plan{...};                 // from the header and the video mode
//   if (pcx_row_fits(plan)) pcx_decode_row(decoder, plan, row);
//   put_image(x, y, row.image.data(), IMAGE_COPY);
#pragma once

#include "files/pcx.h"
#include "files/pcx_format.h"

#include <array>
#include <cstdint>

struct PcxRowPlan {
    uint8_t file_bits = 1;         // per pixel per plane: 1, 2, 4 or 8
    uint8_t file_planes = 1;
    uint16_t bytes_per_line = 0;   // of one file plane
    bool planar_screen = false;
    uint8_t screen_bits = 1;       // of a packed screen's pixels
    int16_t mode = 0;
    int width = 0;                 // pixels of the row, already cut to the screen
};

struct PcxRow {
    std::array<uint8_t, 4 + PCX_ROW_BYTES_MAX> image{};  // two words, then the row
};

// True when the plan's row fits PcxRow.
bool pcx_row_fits(const PcxRowPlan& plan);

// Decodes one file line (all its planes) and builds the row from it; bytes
// beyond the row's pixels are read and dropped. The plan must fit.
void pcx_decode_row(PcxDecoder& decoder, const PcxRowPlan& plan, PcxRow& row);
