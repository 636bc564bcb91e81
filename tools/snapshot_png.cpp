// Turns a headless snapshot into a picture as the window shows it: a text
// snapshot (80 x 25 UTF-8 lines) drawn with the 8 x 16 code page 437 font in
// the text mode's grey on black, or a graphics snapshot in its palette's
// colours, either stretched to the 4:3 shape of a PC monitor. For the
// README's screenshots (make docs).
//
//   snapshot_png settings.txt settings.png
//   snapshot_png plot.png plot-4x3.png
#include "pc/utf8.h"
#include "pc/codepage437.h"
#include "pc/video.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int CELL_W = 8;
constexpr int CELL_H = 16;
constexpr uint32_t GREY = 0xAAAAAA;

struct Picture {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
};

bool ends_with(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

Picture render_text(const std::string& path) {
    Picture p{80 * CELL_W, 25 * CELL_H, {}};
    p.rgb.assign(size_t(p.w) * size_t(p.h), 0);
    const uint8_t* font = pc::rom_font(CELL_H);
    std::ifstream in(path);
    std::string line;
    for (int row = 0; row < 25 && std::getline(in, line); ++row) {
        int col = 0;
        for (const char32_t ch : decode_utf8(line)) {
            if (col >= 80) break;
            const int code = unicode_to_cp437(ch);
            for (int y = 0; y < CELL_H; ++y) {
                const uint8_t bits = font[(code < 0 ? '?' : code) * CELL_H + y];
                for (int x = 0; x < CELL_W; ++x) {
                    if (bits & (0x80 >> x))
                        p.rgb[size_t(row * CELL_H + y) * size_t(p.w) + size_t(col * CELL_W + x)] = GREY;
                }
            }
            ++col;
        }
    }
    return p;
}

bool read_png(const std::string& path, Picture* p) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
    p->w = int(image.width);
    p->h = int(image.height);
    p->rgb.resize(size_t(p->w) * size_t(p->h));
    for (size_t i = 0; i < p->rgb.size(); ++i)
        p->rgb[i] = uint32_t(bytes[i * 3]) << 16 | uint32_t(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
    return true;
}

// As tall as three quarters of the width, each row taken from the source
// row under its centre.
Picture four_by_three(const Picture& in) {
    Picture out{in.w, in.w * 3 / 4, {}};
    out.rgb.resize(size_t(out.w) * size_t(out.h));
    for (int y = 0; y < out.h; ++y) {
        const int sy = int((2LL * y + 1) * in.h / (2LL * out.h));
        for (int x = 0; x < out.w; ++x) out.rgb[size_t(y) * size_t(out.w) + size_t(x)] = in.rgb[size_t(sy) * size_t(in.w) + size_t(x)];
    }
    return out;
}

bool write_png(const std::string& path, const Picture& p) {
    std::vector<uint8_t> bytes(p.rgb.size() * 3);
    for (size_t i = 0; i < p.rgb.size(); ++i) {
        bytes[i * 3] = uint8_t(p.rgb[i] >> 16);
        bytes[i * 3 + 1] = uint8_t(p.rgb[i] >> 8);
        bytes[i * 3 + 2] = uint8_t(p.rgb[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(p.w);
    image.height = png_uint_32(p.h);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: snapshot_png SNAPSHOT.txt|SNAPSHOT.png OUT.png\n");
        return 2;
    }
    Picture p;
    if (ends_with(argv[1], ".txt")) {
        p = render_text(argv[1]);
    } else if (!read_png(argv[1], &p)) {
        std::fprintf(stderr, "snapshot_png: cannot read %s\n", argv[1]);
        return 1;
    }
    if (p.w <= 0 || p.h <= 0 || !write_png(argv[2], four_by_three(p))) {
        std::fprintf(stderr, "snapshot_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
