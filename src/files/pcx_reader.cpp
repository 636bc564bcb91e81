// Loading a PCX file onto the graphics screen: the header is checked, the
// palette loaded into the adapter, and every line decoded into one screen row
// in the screen's own layout (pcx_rows.cpp) and put with put_image.

#include "files/pcx.h"
#include "files/pcx_format.h"
#include "files/pcx_rows.h"

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/regular_file.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The header fields the reader uses.
struct PcxHeader {
    uint8_t version = 0;
    uint8_t bits_per_pixel = 0;
    uint8_t planes = 0;
    uint16_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    uint16_t bytes_per_line = 0;
};

PcxHeader parse_header(const uint8_t* h) {
    PcxHeader header;
    header.version = h[PCX_AT_VERSION];
    header.bits_per_pixel = h[PCX_AT_BITS];
    header.planes = h[PCX_AT_PLANES];
    header.x_min = pcx_get_word(&h[PCX_AT_X_MIN]);
    header.y_min = pcx_get_word(&h[PCX_AT_Y_MIN]);
    header.x_max = pcx_get_word(&h[PCX_AT_X_MAX]);
    header.y_max = pcx_get_word(&h[PCX_AT_Y_MAX]);
    header.bytes_per_line = pcx_get_word(&h[PCX_AT_BYTES_PER_LINE]);
    return header;
}

// Pixel layouts the rows can be built from: one plane of 1, 2, 4 or 8 bits,
// or up to 8 planes of 1 bit, so that a pixel never has more than 8 bits and
// the palette never more than 256 entries.
bool layout_supported(const PcxHeader& h) {
    const int bits = h.bits_per_pixel;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return false;
    if (h.planes == 0 || bits * h.planes > 8) return false;
    return h.planes == 1 || bits == 1;
}

using PaletteBytes = std::array<uint8_t, 3 * PCX_TRAILER_PALETTE_ENTRIES>;

// The file's palette: the 256 colours after the marker 769 bytes before the
// end, else the 2^(bits x planes) colours of the header. Returns the count.
int read_palette(std::FILE* file, const PcxHeader& h, PaletteBytes& palette) {
    int count = 1 << (h.bits_per_pixel * h.planes);
    if (std::fseek(file, -PCX_TRAILER_SIZE, SEEK_END) == 0 && std::getc(file) == PCX_PALETTE_MARKER) {
        count = PCX_TRAILER_PALETTE_ENTRIES;
    } else {
        std::fseek(file, long(PCX_HEADER_PALETTE_OFFSET), SEEK_SET);
    }
    pcx_read_bytes(file, palette.data(), size_t(3 * count));
    return count;
}

// DAC registers on VGA and MCGA (8-bit components to 6); the unscaled colour
// values on EGA, at most 16 of them; nothing on the other adapters.
void apply_palette(const VideoConfig& config, const PaletteBytes& palette, int count) {
    if (config.adapter == ADAPTER_VGA || config.adapter == ADAPTER_MCGA) {
        pc::VideoAdapter& video = pc::machine().video;
        for (size_t i = 0; i < size_t(count); ++i)
            for (size_t c = 0; c < 3; ++c) video.dac[i][c] = uint8_t(palette[3 * i + c] >> 2);
        video.changed = true;
        return;
    }
    if (config.adapter != ADAPTER_EGA) return;
    std::array<int32_t, PCX_HEADER_PALETTE_ENTRIES> colours{};
    const int used = std::min(count, PCX_HEADER_PALETTE_ENTRIES);
    for (size_t i = 0; i < size_t(used); ++i)
        colours[i] = int32_t(palette[3 * i] | (palette[3 * i + 1] << 8) | (palette[3 * i + 2] << 16));
    if (used == PCX_HEADER_PALETTE_ENTRIES) {
        remap_all_palette(colours.data());
    } else {
        // The entries the file does not give keep their colours.
        for (int i = 0; i < used; ++i) remap_palette(int16_t(i), colours[size_t(i)]);
    }
}

// The colour the adapter is given for a palette entry: the DAC's 6-bit
// components on VGA and MCGA, the unscaled bytes elsewhere.
uint32_t adapter_colour(const VideoConfig& config, const PaletteBytes& palette, int entry) {
    const int shift = config.adapter == ADAPTER_VGA || config.adapter == ADAPTER_MCGA ? 2 : 0;
    const size_t at = 3 * size_t(entry);
    return uint32_t(palette[at] >> shift) | uint32_t(palette[at + 1] >> shift) << 8 |
           uint32_t(palette[at + 2] >> shift) << 16;
}

// The picture shows the first min(file colours, screen colours) entries: a
// one-bit file's two, or on a two-colour screen the first two of any file.
// Some writers leave those all one colour (a one-bit file's both black, a
// grey-scale or 256-colour file's first two); such a picture keeps the
// adapter's colours so that it does not load invisible.
bool palette_usable(const PcxHeader& h, const VideoConfig& config, const PaletteBytes& palette, int count) {
    const int shown = std::min({1 << (h.bits_per_pixel * h.planes), int(config.colours), count});
    for (int entry = 1; entry < shown; ++entry) {
        if (adapter_colour(config, palette, entry) != adapter_colour(config, palette, 0)) return true;
    }
    return shown < 2;
}

}  // namespace

int16_t load_pcx(const char* file_name, int16_t x, int16_t y, ImageAction action, void* block,
                 uint16_t block_size) {
    VideoConfig config;
    get_video_config(&config);
    if (config.pixels_across == 0) return PCX_ERR_NO_GRAPHICS;
    char name[FILE_NAME_SIZE];
    copy_to_buffer(name, sizeof name, file_name);
    add_default_extension(name, ".PCX");
    std::FILE* file = pc::dos_open_regular(name);
    if (file == nullptr) return PCX_ERR_OPEN;
    const int16_t result = load_pcx_stream(file, x, y, action, block, block_size);
    std::fclose(file);
    return result;
}

int16_t load_pcx_stream(std::FILE* file, int16_t x, int16_t y, ImageAction action, void* block,
                        uint16_t block_size) {
    VideoConfig config;
    get_video_config(&config);
    if (config.pixels_across == 0) return PCX_ERR_NO_GRAPHICS;
    std::array<uint8_t, PCX_HEADER_SIZE> raw{};
    std::rewind(file);
    pcx_read_bytes(file, raw.data(), raw.size());
    if (raw[PCX_AT_MANUFACTURER] != PCX_MANUFACTURER) return PCX_ERR_NOT_PCX;
    if (raw[PCX_AT_ENCODING] != PCX_ENCODING_RLE) return PCX_ERR_ENCODING;
    const PcxHeader h = parse_header(raw.data());
    if (!layout_supported(h) || h.x_max < h.x_min || h.y_max < h.y_min || h.bytes_per_line == 0 || x < 0 ||
        y < 0)
        return PCX_ERR_LAYOUT;

    const PcxModeFormat& screen = pcx_format_for_mode(config.mode);
    PcxRowPlan plan;
    plan.file_bits = h.bits_per_pixel;
    plan.file_planes = h.planes;
    plan.bytes_per_line = h.bytes_per_line;
    plan.planar_screen = screen.planar_screen;
    plan.screen_bits = screen.screen_bits;
    plan.mode = config.mode;
    // Rows are cut at the screen's right edge, and only the rows on the screen
    // are decoded.
    plan.width = std::clamp(int(h.x_max) - int(h.x_min) + 1, 0, std::max(config.pixels_across - x, 0));
    if (!pcx_row_fits(plan)) return PCX_ERR_LAYOUT;
    const int last_row = std::min(int(y) + int(h.y_max) - int(h.y_min), config.pixels_down - 1);

    if (block != nullptr && block_size > 0) {
        std::fseek(file, long(PCX_BLOCK_OFFSET), SEEK_SET);
        pcx_read_bytes(file, static_cast<uint8_t*>(block), block_size);
    }
    if (h.version != 3) {
        PaletteBytes palette{};
        const int count = read_palette(file, h, palette);
        if (palette_usable(h, config, palette, count)) apply_palette(config, palette, count);
    }

    std::fseek(file, long(PCX_HEADER_SIZE), SEEK_SET);
    PcxDecoder decoder;
    decoder.file = file;
    PcxRow row;
    for (int screen_row = y; screen_row <= last_row; ++screen_row) {
        pcx_decode_row(decoder, plan, row);
        if (plan.width > 0) put_image(x, int16_t(screen_row), row.image.data(), action);
    }
    return PCX_OK;
}
