// Turns a graphics snapshot of a plot into the program's icons: the middle
// square of the picture, lit pixels in the foreground colour and dark ones in
// the background colour, area-averaged down to each size, with rounded
// corners. `make icons` runs velmora headless on tools/icon.script and this
// tool on its snapshot, into data/icons/velmora-SIZE.png.
//
//   make_icon plot.png data/icons 16 32 48 64 128 256
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
};
constexpr Rgb BACKGROUND = {0x1B, 0x2A, 0x4A};  // deep blue
constexpr Rgb FOREGROUND = {0xF2, 0xC1, 0x4E};  // amber
// The lit share of the two textures at and above which a pixel is all
// background or all foreground.
constexpr double DOTS_SHARE = 0.3;
constexpr double CHECKERBOARD_SHARE = 0.45;
// Corner radius as a part of the icon's side.
constexpr double CORNER = 0.18;
// Sub-samples a side of one icon pixel for the rounded corners' edge.
constexpr int CORNER_SAMPLES = 4;

struct Mask {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> lit;  // 1 where the snapshot's pixel is not colour 0
};

bool read_snapshot(const char* path, Mask* m) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
    m->w = int(image.width);
    m->h = int(image.height);
    m->lit.resize(bytes.size());
    std::transform(bytes.begin(), bytes.end(), m->lit.begin(), [](uint8_t v) { return uint8_t(v != 0); });
    return true;
}

// The share of the icon pixel (x, y) inside the rounded square of side size.
double corner_coverage(int x, int y, int size) {
    const double radius = CORNER * size;
    int inside = 0;
    for (int sy = 0; sy < CORNER_SAMPLES; ++sy) {
        for (int sx = 0; sx < CORNER_SAMPLES; ++sx) {
            const double px = x + (sx + 0.5) / CORNER_SAMPLES;
            const double py = y + (sy + 0.5) / CORNER_SAMPLES;
            const double dx = std::max({radius - px, px - (size - radius), 0.0});
            const double dy = std::max({radius - py, py - (size - radius), 0.0});
            inside += dx * dx + dy * dy <= radius * radius;
        }
    }
    return double(inside) / (CORNER_SAMPLES * CORNER_SAMPLES);
}

// The checkerboard (half its pixels lit) becomes the full foreground and the
// sparse dots (a sixteenth, up to a third of a small pixel) the plain background; edges between stay smooth.
double two_shades(double lit_share) {
    return std::clamp((lit_share - DOTS_SHARE) / (CHECKERBOARD_SHARE - DOTS_SHARE), 0.0, 1.0);
}

// How much of the source pixel k lies in [from, to) along one axis.
double overlap(int k, double from, double to) {
    return std::max(0.0, std::min(to, k + 1.0) - std::max(from, double(k)));
}

// RGBA pixels of one icon: each pixel the area-weighted mean of the part of
// the snapshot's middle square under it, so that the textures' fine patterns
// become even shades instead of beating against the icon's pixels.
std::vector<uint8_t> icon_pixels(const Mask& m, int size) {
    const int side = std::min(m.w, m.h);
    const int left = (m.w - side) / 2;
    const int top = (m.h - side) / 2;
    const double step = double(side) / size;
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y) {
        const double y0 = y * step, y1 = (y + 1) * step;
        for (int x = 0; x < size; ++x) {
            const double x0 = x * step, x1 = (x + 1) * step;
            double lit = 0;
            for (int sy = int(y0); sy < int(std::ceil(y1)); ++sy) {
                const double wy = overlap(sy, y0, y1);
                for (int sx = int(x0); sx < int(std::ceil(x1)); ++sx) {
                    if (m.lit[size_t(top + sy) * size_t(m.w) + size_t(left + sx)])
                        lit += wy * overlap(sx, x0, x1);
                }
            }
            const double share = two_shades(lit / (step * step));
            uint8_t* p = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = uint8_t(std::lround(BACKGROUND.r + share * (FOREGROUND.r - BACKGROUND.r)));
            p[1] = uint8_t(std::lround(BACKGROUND.g + share * (FOREGROUND.g - BACKGROUND.g)));
            p[2] = uint8_t(std::lround(BACKGROUND.b + share * (FOREGROUND.b - BACKGROUND.b)));
            p[3] = uint8_t(std::lround(255 * corner_coverage(x, y, size)));
        }
    }
    return rgba;
}

bool write_icon(const std::string& path, const std::vector<uint8_t>& rgba, int size) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(size);
    image.height = png_uint_32(size);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icon SNAPSHOT.png DIR SIZE...\n");
        return 2;
    }
    Mask mask;
    if (!read_snapshot(argv[1], &mask) || mask.w <= 0 || mask.h <= 0) {
        std::fprintf(stderr, "make_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > std::min(mask.w, mask.h)) {
            std::fprintf(stderr, "make_icon: no icon of size %s\n", argv[i]);
            return 2;
        }
        const std::string path = std::string(argv[2]) + "/velmora-" + std::to_string(size) + ".png";
        if (!write_icon(path, icon_pixels(mask, size), size)) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
