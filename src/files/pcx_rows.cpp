// The four row layouts of the reader: a one-plane or a several-plane file
// onto a packed or a planar screen.

#include "files/pcx_rows.h"

#include <algorithm>
#include <cstring>

namespace {

// A planar screen row is this many plane rows laid end to end, so plane p starts p *
// plane_row_bytes into the pixels.
constexpr int SCREEN_PLANES = 4;

// Rounded up to whole bytes: 5 pixels of 2 bits are 10 bits and take 2 bytes.
int packed_row_bytes(const PcxRowPlan& plan) { return (plan.width * plan.screen_bits + 7) / 8; }
int plane_row_bytes(const PcxRowPlan& plan) { return (plan.width + 7) / 8; }

// Hands every decoded byte of a line that lies within the first `useful` bytes
// of its plane to store(plane, index, value); the other bytes are skipped a
// run at a time.
template <typename Store>
void walk_line(PcxDecoder& d, uint32_t planes, uint32_t bytes_per_line, uint32_t useful, Store store) {
    // Every byte of every plane is consumed, wanted or not, so the decoder stands at the start of
    // the next line afterwards.
    for (uint32_t plane = 0; plane < planes; ++plane) {
        for (uint32_t index = 0; index < bytes_per_line;) {
            pcx_next_run(d);
            // A run may cross the end of a plane or line; what is left stays in d.remaining for
            // the next one. With 80 bytes per line, two runs of 63 give 63 and 17 bytes here and
            // leave 46 over.
            uint32_t take = std::min(d.remaining, bytes_per_line - index);
            if (index < useful) {
                // A run straddling the useful limit is split: this pass stores the front part, the
                // next pass skips the rest.
                take = std::min(take, useful - index);
                for (uint32_t k = 0; k < take; ++k) store(plane, index + k, d.value);
            }
            d.remaining -= take;
            index += take;
        }
    }
}

void or_packed_pixel(uint8_t* row, int pixel, int bits, uint8_t value) {
    const int bit = pixel * bits;
    // Bits are only ORed in, so the row must start zeroed and value must fit in bits. Pixel 5 of 2
    // bits starts at bit 10: byte 1, shifted left by 4.
    row[bit / 8] = uint8_t(row[bit / 8] | (value << (8 - bits - bit % 8)));
}

void set_plane_bit(uint8_t* plane_row, int pixel) {
    plane_row[pixel / 8] = uint8_t(plane_row[pixel / 8] | (0x80 >> (pixel % 8)));
}

void one_plane_to_packed(PcxDecoder& d, const PcxRowPlan& plan, uint8_t* row) {
    const int bits = plan.file_bits;
    const int per_byte = 8 / bits;
    // Only bits that both file and screen have are kept, so colour 6 becomes 2 on a 2-bit screen
    // and cannot spill into its neighbour.
    const uint8_t mask = uint8_t(((1 << bits) - 1) & ((1 << plan.screen_bits) - 1));
    const uint32_t useful = uint32_t((plan.width * bits + 7) / 8);
    walk_line(d, 1, plan.bytes_per_line, useful, [&](uint32_t, uint32_t index, uint8_t value) {
        for (int k = 0; k < per_byte; ++k) {
            const int pixel = int(index) * per_byte + k;
            // The last useful byte can hold pixels beyond the width: a 10-pixel row of 1 bit uses
            // two from its second byte.
            if (pixel >= plan.width) break;
            const uint8_t colour = uint8_t((value >> (8 - bits * (k + 1))) & mask);
            or_packed_pixel(row, pixel, plan.screen_bits, colour);
        }
    });
}

void one_plane_to_planar(PcxDecoder& d, const PcxRowPlan& plan, uint8_t* row) {
    const int bits = plan.file_bits;
    const int per_byte = 8 / bits;
    const int plane_bytes = plane_row_bytes(plan);
    const bool monochrome = plan.mode == MODE_640X350_MONOCHROME;
    const uint32_t useful = uint32_t((plan.width * bits + 7) / 8);
    walk_line(d, 1, plan.bytes_per_line, useful, [&](uint32_t, uint32_t index, uint8_t value) {
        for (int k = 0; k < per_byte; ++k) {
            const int pixel = int(index) * per_byte + k;
            if (pixel >= plan.width) break;
            const int colour = (value >> (8 - bits * (k + 1))) & ((1 << bits) - 1);
            for (int p = 0; p < SCREEN_PLANES; ++p) {
                // Monochrome mode copies the colour's low bit to planes 0 and 1. Otherwise bit p
                // goes to plane p, so colour 5 sets planes 0 and 2, and bits above the fourth are
                // dropped.
                const bool set = monochrome ? (p < 2 && (colour & 1) != 0) : ((colour >> p) & 1) != 0;
                if (set) set_plane_bit(row + p * plane_bytes, pixel);
            }
        }
    });
}

void planes_to_packed(PcxDecoder& d, const PcxRowPlan& plan, uint8_t* row) {
    const uint8_t screen_mask = uint8_t((1 << plan.screen_bits) - 1);
    const uint32_t useful = uint32_t(plane_row_bytes(plan));
    walk_line(d, plan.file_planes, plan.bytes_per_line, useful, [&](uint32_t plane, uint32_t index, uint8_t value) {
        for (int i = 0; i < 8; ++i) {
            const int pixel = int(index) * 8 + i;
            if (pixel >= plan.width) break;
            const int bit = (value >> (7 - i)) & 1;
            // Each plane adds one bit of the pixel's colour: planes 0 and 2 together build 1 + 4 =
            // 5.
            or_packed_pixel(row, pixel, plan.screen_bits, uint8_t((bit << plane) & screen_mask));
        }
    });
}

// Each file plane's bytes go to the start of their plane row, so that pad
// bytes (bytes per line beyond the row) never shift the planes that follow.
void planes_to_planar(PcxDecoder& d, const PcxRowPlan& plan, uint8_t* row) {
    const int plane_bytes = plane_row_bytes(plan);
    const bool monochrome = plan.mode == MODE_640X350_MONOCHROME;
    walk_line(d, plan.file_planes, plan.bytes_per_line, uint32_t(plane_bytes),
              [&](uint32_t plane, uint32_t index, uint8_t value) {
                  if (monochrome) {
                      if (plane != 0) return;
                      row[index] = value;
                      row[size_t(plane_bytes) + index] = value;
                  } else if (plane < SCREEN_PLANES) {
                      // Screen planes the file lacks stay zero, and file planes past the fourth
                      // are decoded but dropped.
                      row[plane * uint32_t(plane_bytes) + index] = value;
                  }
              });
}

}  // namespace

// The row builders do no bounds checks, so this must pass before decoding. A planar row of 640
// pixels needs 4 * 80 = 320 bytes and just fits.
bool pcx_row_fits(const PcxRowPlan& plan) {
    const int bytes = plan.planar_screen ? SCREEN_PLANES * plane_row_bytes(plan) : packed_row_bytes(plan);
    return plan.width >= 0 && size_t(bytes) <= PCX_ROW_BYTES_MAX;
}

void pcx_decode_row(PcxDecoder& decoder, const PcxRowPlan& plan, PcxRow& row) {
    // Clearing also gives colour 0 to pixels that a short file line does not reach.
    row.image.fill(0);
    const int width_bits = plan.planar_screen ? plan.width : plan.width * plan.screen_bits;
    // The width word counts bits on a packed screen, 640 for 320 pixels of 2 bits, but pixels on a
    // planar one.
    pcx_put_word(&row.image[0], uint16_t(width_bits));
    pcx_put_word(&row.image[2], 1);
    uint8_t* pixels = &row.image[4];
    if (plan.file_planes == 1)
        plan.planar_screen ? one_plane_to_planar(decoder, plan, pixels) : one_plane_to_packed(decoder, plan, pixels);
    else
        plan.planar_screen ? planes_to_planar(decoder, plan, pixels) : planes_to_packed(decoder, plan, pixels);
}
