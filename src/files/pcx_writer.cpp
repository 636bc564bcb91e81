// Saving the screen as a PCX file. Rows are captured with get_image (in the
// planar modes four plane rows at once), the header is built in memory with
// its palette, and everything goes through a safe write so that a failed save
// leaves the old file as it was.

#include "files/pcx.h"
#include "files/pcx_format.h"

#include "pc/dos.h"
#include "pc/machine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Triple = std::array<uint8_t, 3>;
constexpr Triple FIXED_FOUR_COLOURS[] = {{0, 0, 0}, {0, 0xFF, 0xFF}, {0xFF, 0, 0xFF}, {0xFF, 0xFF, 0xFF}};
constexpr Triple FIXED_TWO_COLOURS[] = {{0, 0, 0}, {0xFF, 0xFF, 0xFF}};
constexpr int16_t HORIZONTAL_RESOLUTION_DIVISOR = 8;
constexpr int16_t VERTICAL_RESOLUTION_DIVISOR = 6;

bool has_dac(const VideoConfig& config) {
    return config.adapter == ADAPTER_VGA || config.adapter == ADAPTER_MCGA;
}

// The adapter's first entries colours: DAC registers scaled to 8 bits, or on
// other adapters the 16 palette colours in their 0-to-63 scale (read by
// setting each to black, then restored together).
int adapter_colours(const VideoConfig& config, Triple* out, int max_entries) {
    if (has_dac(config)) {
        const auto& dac = pc::machine().video.dac;
        const int count = std::min<int>(std::min<int>(config.colours, max_entries), int(dac.size()));
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c) out[i][size_t(c)] = uint8_t(dac[size_t(i)][size_t(c)] << 2);
        return count;
    }
    std::array<int32_t, PCX_HEADER_PALETTE_ENTRIES> saved{};
    for (int i = 0; i < PCX_HEADER_PALETTE_ENTRIES; ++i) {
        const int32_t colour = remap_palette(int16_t(i), 0);
        saved[size_t(i)] = colour < 0 ? 0 : colour;
        out[i] = {uint8_t(saved[size_t(i)]), uint8_t(saved[size_t(i)] >> 8), uint8_t(saved[size_t(i)] >> 16)};
    }
    remap_all_palette(saved.data());
    return PCX_HEADER_PALETTE_ENTRIES;
}

void put_triples(uint8_t* at, const Triple* triples, int count) {
    for (int i = 0; i < count; ++i) std::memcpy(at + 3 * i, triples[i].data(), 3);
}

struct Region {
    ScreenRect area{};
    uint16_t row_bytes = 0;       // of one plane, unpadded
    uint16_t bytes_per_line = 0;  // of one plane, even
};

std::array<uint8_t, PCX_HEADER_SIZE> build_header(const VideoConfig& config, const PcxModeFormat& format,
                                                  const Region& r, const void* block, uint16_t block_size) {
    std::array<uint8_t, PCX_HEADER_SIZE> h{};
    h[PCX_AT_MANUFACTURER] = PCX_MANUFACTURER;
    h[PCX_AT_VERSION] = PCX_VERSION;
    h[PCX_AT_ENCODING] = PCX_ENCODING_RLE;
    h[PCX_AT_BITS] = format.bits_per_pixel;
    pcx_put_word(&h[PCX_AT_X_MIN], uint16_t(r.area.left));
    pcx_put_word(&h[PCX_AT_Y_MIN], uint16_t(r.area.top));
    pcx_put_word(&h[PCX_AT_X_MAX], uint16_t(r.area.right));
    pcx_put_word(&h[PCX_AT_Y_MAX], uint16_t(r.area.bottom));
    pcx_put_word(&h[PCX_AT_H_RESOLUTION], uint16_t(config.pixels_across / HORIZONTAL_RESOLUTION_DIVISOR));
    pcx_put_word(&h[PCX_AT_V_RESOLUTION], uint16_t(config.pixels_down / VERTICAL_RESOLUTION_DIVISOR));
    h[PCX_AT_PLANES] = format.planes;
    pcx_put_word(&h[PCX_AT_BYTES_PER_LINE], r.bytes_per_line);
    pcx_put_word(&h[PCX_AT_PALETTE_INFO], 1);
    pcx_put_word(&h[PCX_AT_SCREEN_WIDTH], uint16_t(config.pixels_across));
    pcx_put_word(&h[PCX_AT_SCREEN_HEIGHT], uint16_t(config.pixels_down));
    if (block != nullptr)
        std::memcpy(&h[PCX_BLOCK_OFFSET], block, std::min<size_t>(block_size, PCX_BLOCK_SIZE_MAX));

    uint8_t* palette = &h[PCX_HEADER_PALETTE_OFFSET];
    switch (format.palette) {
    case PcxPalette::FIXED_FOUR: put_triples(palette, FIXED_FOUR_COLOURS, 4); break;
    case PcxPalette::FIXED_TWO: put_triples(palette, FIXED_TWO_COLOURS, 2); break;
    case PcxPalette::ADAPTER_HEADER: {
        std::array<Triple, PCX_HEADER_PALETTE_ENTRIES> colours{};
        put_triples(palette, colours.data(), adapter_colours(config, colours.data(), PCX_HEADER_PALETTE_ENTRIES));
        break;
    }
    case PcxPalette::ADAPTER_TRAILER: break;
    }
    return h;
}

// The 256-colour palette that follows the image: the marker and 768 bytes.
std::array<uint8_t, PCX_TRAILER_SIZE> build_trailer(const VideoConfig& config) {
    std::array<uint8_t, PCX_TRAILER_SIZE> t{};
    t[0] = PCX_PALETTE_MARKER;
    std::array<Triple, PCX_TRAILER_PALETTE_ENTRIES> colours{};
    put_triples(&t[1], colours.data(), adapter_colours(config, colours.data(), PCX_TRAILER_PALETTE_ENTRIES));
    return t;
}

// Captures screen line y and lays out its planes bytes_per_line apart with
// cleared padding: one plane for the packed modes and mode 15 (its first
// plane row), four for the others.
void capture_line(const Region& r, const PcxModeFormat& format, int16_t y, std::vector<uint8_t>& image,
                  uint8_t* line) {
    get_image(r.area.left, y, r.area.right, y, image.data());
    std::memset(line, 0, size_t(format.planes) * r.bytes_per_line);
    for (size_t p = 0; p < format.planes; ++p)
        std::memcpy(line + p * r.bytes_per_line, &image[4 + p * r.row_bytes], r.row_bytes);
}

// Where a save's bytes go: a safe write, or a stream that is already open.
struct PcxSink {
    pc::Machine* machine = nullptr;
    pc::SafeWrite* safe = nullptr;
    std::FILE* stream = nullptr;
};

bool sink_bytes(PcxSink& sink, const void* data, size_t size) {
    if (sink.safe != nullptr) return pc::safe_write_bytes(*sink.machine, *sink.safe, data, size);
    return std::fwrite(data, 1, size, sink.stream) == size;
}

// The buffers are sized by the region: a memory surface's rows may be far
// longer than any mode's.
bool write_image(PcxSink& sink, const Region& r, const PcxModeFormat& format) {
    const size_t line_size = size_t(format.planes) * r.bytes_per_line;
    std::vector<uint8_t> image(4 + size_t(format.planar_screen ? 4 : 1) * r.row_bytes);
    std::vector<uint8_t> line(line_size);
    std::vector<uint8_t> coded(2 * line_size);
    for (int16_t y = r.area.top; y <= r.area.bottom; ++y) {
        capture_line(r, format, y, image, line.data());
        // One plane or four, a line's bytes are coded as one sequence.
        const size_t coded_size = pcx_encode(line.data(), line_size, coded.data());
        if (!sink_bytes(sink, coded.data(), coded_size)) return false;
    }
    return true;
}

// Header, image and (256 colours) trailer into the sink; false when a write failed.
bool write_pcx(PcxSink& sink, const VideoConfig& config, const PcxModeFormat& format, const Region& region,
               const void* block, uint16_t block_size) {
    const auto header = build_header(config, format, region, block, block_size);
    bool written = sink_bytes(sink, header.data(), header.size()) && write_image(sink, region, format);
    if (written && format.palette == PcxPalette::ADAPTER_TRAILER) {
        const auto trailer = build_trailer(config);
        written = sink_bytes(sink, trailer.data(), trailer.size());
    }
    return written;
}

// Orders the corners, cuts them to the screen and works out the row sizes.
// False when nothing of the rectangle is on the screen.
bool plan_region(const VideoConfig& config, const PcxModeFormat& format, int16_t x1, int16_t y1, int16_t x2,
                 int16_t y2, Region* r) {
    r->area.left = std::max<int16_t>(std::min(x1, x2), 0);
    r->area.top = std::max<int16_t>(std::min(y1, y2), 0);
    r->area.right = std::min<int16_t>(std::max(x1, x2), int16_t(config.pixels_across - 1));
    r->area.bottom = std::min<int16_t>(std::max(y1, y2), int16_t(config.pixels_down - 1));
    if (format.align_x) r->area.left = int16_t(r->area.left & ~7);
    if (r->area.left > r->area.right || r->area.top > r->area.bottom) return false;
    const int width = r->area.right - r->area.left + 1;
    r->row_bytes = uint16_t((width * format.bits_per_pixel + 7) / 8);
    r->bytes_per_line = uint16_t((r->row_bytes + 1) & ~1);
    return true;
}

}  // namespace

int16_t save_screen_pcx(char* file_name, const void* block, uint16_t block_size) {
    VideoConfig config;
    get_video_config(&config);
    return save_pcx_region(file_name, 0, 0, int16_t(config.pixels_across - 1), int16_t(config.pixels_down - 1),
                           block, block_size);
}

int16_t save_pcx_region(char* file_name, int16_t x1, int16_t y1, int16_t x2, int16_t y2, const void* block,
                        uint16_t block_size) {
    VideoConfig config;
    get_video_config(&config);
    if (config.pixels_across == 0) return PCX_ERR_NO_GRAPHICS;
    add_default_extension(file_name, ".PCX");
    const PcxModeFormat& format = pcx_format_for_mode(config.mode);
    Region region;
    if (!plan_region(config, format, x1, y1, x2, y2, &region)) return PCX_ERR_LAYOUT;

    pc::Machine& m = pc::machine();
    pc::SafeWrite w;
    if (!pc::safe_write_begin(m, w, file_name)) return PCX_ERR_OPEN;
    PcxSink sink{&m, &w, nullptr};
    if (!write_pcx(sink, config, format, region, block, block_size)) {
        pc::safe_write_abort(w);
        return PCX_ERR_WRITE;
    }
    return pc::safe_write_commit(m, w) ? PCX_OK : PCX_ERR_WRITE;
}

namespace {

// The whole screen into the sink that open() prepares; close(written)
// finishes or abandons it and says whether the save stands.
template <typename Open, typename Close>
int16_t save_whole_screen(Open open, Close close) {
    VideoConfig config;
    get_video_config(&config);
    if (config.pixels_across == 0) return PCX_ERR_NO_GRAPHICS;
    const PcxModeFormat& format = pcx_format_for_mode(config.mode);
    Region region;
    if (!plan_region(config, format, 0, 0, int16_t(config.pixels_across - 1), int16_t(config.pixels_down - 1),
                     &region))
        return PCX_ERR_LAYOUT;
    PcxSink sink;
    if (!open(sink)) return PCX_ERR_OPEN;
    const bool written = write_pcx(sink, config, format, region, nullptr, 0);
    return close(written) ? PCX_OK : PCX_ERR_WRITE;
}

}  // namespace

int16_t save_screen_pcx_host(const std::string& host_path) {
    pc::Machine& m = pc::machine();
    pc::SafeWrite w;
    return save_whole_screen(
        [&](PcxSink& sink) {
            sink = PcxSink{&m, &w, nullptr};
            return pc::safe_write_begin_host(m, w, host_path);
        },
        [&](bool written) {
            if (!written) pc::safe_write_abort(w);
            return written && pc::safe_write_commit(m, w);
        });
}

int16_t write_screen_pcx(std::FILE* stream) {
    return save_whole_screen(
        [&](PcxSink& sink) {
            sink = PcxSink{nullptr, nullptr, stream};
            return true;
        },
        [&](bool written) { return written && std::fflush(stream) == 0; });
}
