// Screen images: sizes, the byte format, round trips with every action in
// every graphics mode, and clipping at the screen's edges.
#include "display_fixture.h"

#include <functional>

namespace {

using ImagesTest = DisplayTest;

struct SizeCase {
    int mode;
    uint32_t full_screen;
    uint32_t ten_by_three;
};

TEST_F(ImagesTest, SizesFollowTheModesLayout) {
    const std::vector<SizeCase> cases = {
        {4, 16004, 13},   {5, 16004, 13},   {6, 16004, 10},    {8, 31324, 10},
        {13, 32004, 28},  {14, 64004, 28},  {15, 112004, 28},  {16, 112004, 28},
        {17, 38404, 10},  {18, 153604, 28}, {19, 64004, 34},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_NE(set_video_mode(static_cast<int16_t>(c.mode)), 0);
        VideoConfig vc;
        get_video_config(&vc);
        EXPECT_EQ(image_size(0, 0, static_cast<int16_t>(vc.pixels_across - 1), static_cast<int16_t>(vc.pixels_down - 1)),
                  c.full_screen);
        EXPECT_EQ(image_size(3, 2, 12, 4), c.ten_by_three);
        EXPECT_EQ(image_size(12, 4, 3, 2), c.ten_by_three);  // corners in any order
    }
}

std::vector<uint8_t> capture(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    std::vector<uint8_t> image(image_size(x1, y1, x2, y2), 0xEE);
    get_image(x1, y1, x2, y2, image.data());
    return image;
}

TEST_F(ImagesTest, BytesArePackedRowsOrPlaneRows) {
    // Given pixels of known colours in a two-colour, a four-colour, a planar and a 256-colour mode
    struct FormatCase {
        int mode;
        std::vector<uint8_t> colours;  // of pixels (0, 0)..(9, 0)
        std::vector<uint8_t> expected;
    };
    const std::vector<FormatCase> cases = {
        {6, {1, 0, 1, 0, 0, 0, 0, 0, 1, 1}, {10, 0, 1, 0, 0xA0, 0xC0}},
        {4, {1, 2, 3, 0, 3, 0, 0, 0, 0, 2}, {20, 0, 1, 0, 0x6C, 0xC0, 0x20}},
        {13, {1, 2, 4, 8, 15, 0, 0, 0, 0, 5},
         {10, 0, 1, 0, 0x88, 0x40, 0x48, 0x00, 0x28, 0x40, 0x18, 0x00}},
        {19, {1, 200, 3, 0, 0, 0, 0, 0, 0, 255}, {80, 0, 1, 0, 1, 200, 3, 0, 0, 0, 0, 0, 0, 255}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_NE(set_video_mode(static_cast<int16_t>(c.mode)), 0);
        for (int x = 0; x < 10; ++x) pc::video_set_pixel(adapter(), x, 0, c.colours[static_cast<size_t>(x)]);
        // when the row is captured
        // then the header gives the plane row's bits and the row count, and the rows follow
        EXPECT_EQ(capture(0, 0, 9, 0), c.expected);
    }
}

struct ActionCase {
    ImageAction action;
    std::function<uint8_t(uint8_t screen, uint8_t image, uint8_t all_bits)> result;
};

TEST_F(ImagesTest, PutImageCombinesWithEveryActionInEveryMode) {
    const std::vector<ActionCase> actions = {
        {IMAGE_COPY, [](uint8_t, uint8_t i, uint8_t) { return i; }},
        {IMAGE_OR, [](uint8_t s, uint8_t i, uint8_t) { return static_cast<uint8_t>(s | i); }},
        {IMAGE_AND, [](uint8_t s, uint8_t i, uint8_t) { return static_cast<uint8_t>(s & i); }},
        {IMAGE_XOR, [](uint8_t s, uint8_t i, uint8_t) { return static_cast<uint8_t>(s ^ i); }},
        {IMAGE_INVERSE_COPY, [](uint8_t, uint8_t i, uint8_t all) { return static_cast<uint8_t>(~i & all); }},
    };
    for (int mode : graphics_modes()) {
        for (const ActionCase& a : actions) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " action " + std::to_string(a.action));
            // Given an image of a picture at an odd place, and another picture under where it goes
            ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
            // Every bit a pixel has: mode 15 keeps planes 0 and 1 only.
            const uint8_t all_bits = mode == 15 ? 0x03
                                     : adapter().info.planar
                                         ? 0x0F
                                         : static_cast<uint8_t>((1u << adapter().info.bits_per_pixel) - 1);
            paint_background(60, 30);
            const std::vector<uint8_t> image = capture(3, 1, 23, 9);
            std::vector<uint8_t> source;
            for (int y = 1; y <= 9; ++y) {
                for (int x = 3; x <= 23; ++x) source.push_back(pixel(x, y));
            }
            std::vector<uint8_t> target;
            for (int y = 12; y <= 20; ++y) {
                for (int x = 31; x <= 51; ++x) target.push_back(pixel(x, y));
            }
            // when it is put at (31, 12)
            put_image(31, 12, image.data(), a.action);
            // then each pixel combines screen and image; the pixels around it are untouched
            for (int y = 11; y <= 21; ++y) {
                for (int x = 30; x <= 52; ++x) {
                    const bool inside = x >= 31 && x <= 51 && y >= 12 && y <= 20;
                    const uint8_t expected =
                        inside ? a.result(target[static_cast<size_t>((y - 12) * 21 + x - 31)],
                                          source[static_cast<size_t>((y - 12) * 21 + x - 31)], all_bits)
                               : static_cast<uint8_t>((x * 7 + y * 3) % adapter().info.colours);
                    ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(ImagesTest, FullScreenCopyRestoresTheScreenExactly) {
    for (int mode : graphics_modes()) {
        SCOPED_TRACE(mode);
        // Given a picture over the whole screen, captured
        ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
        paint_background();
        const std::vector<uint8_t> before = adapter().memory;
        const int16_t right = static_cast<int16_t>(adapter().info.pixels_across - 1);
        const int16_t bottom = static_cast<int16_t>(adapter().info.pixels_down - 1);
        const std::vector<uint8_t> image = capture(0, 0, right, bottom);
        // when the screen is cleared and the image put back with the copy action
        clear_screen(CLEAR_SCREEN);
        put_image(0, 0, image.data(), IMAGE_COPY);
        // then the screen is as it was
        EXPECT_EQ(adapter().memory, before);
    }
}

TEST_F(ImagesTest, ImagesPastTheRightAndBottomEdgesAreClipped) {
    for (int mode : graphics_modes()) {
        SCOPED_TRACE(mode);
        ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
        const int right = adapter().info.pixels_across - 1;
        const int bottom = adapter().info.pixels_down - 1;
        // Given a solid 16 x 16 block captured from the top-left corner
        rectangle(RECT_FILL, 0, 0, 15, 15);
        const std::vector<uint8_t> block = capture(0, 0, 15, 15);
        clear_screen(CLEAR_SCREEN);
        // when it is put with its corner 3 pixels before the right edge and 2 above the bottom
        put_image(static_cast<int16_t>(right - 2), static_cast<int16_t>(bottom - 1), block.data(), IMAGE_COPY);
        // then only the 3 x 2 corner is drawn and nothing spills onto the next rows' start
        const uint8_t c = static_cast<uint8_t>(get_color());
        EXPECT_EQ(pixel(right, bottom), c);
        EXPECT_EQ(pixel(right - 2, bottom - 1), c);
        EXPECT_EQ(pixel(right - 3, bottom - 1), 0);
        EXPECT_EQ(pixel(0, bottom), 0);
        EXPECT_EQ(pixel(0, 0), 0);
        // and capturing past the edges reads the outside as 0
        const std::vector<uint8_t> corner = capture(static_cast<int16_t>(right - 2), static_cast<int16_t>(bottom - 1),
                                                    static_cast<int16_t>(right + 13), static_cast<int16_t>(bottom + 14));
        clear_screen(CLEAR_SCREEN);
        put_image(0, 0, corner.data(), IMAGE_COPY);
        EXPECT_EQ(picture(0, 0, 3, 2), (std::vector<std::string>{
                                           std::string(3, "0123456789ABCDEF"[c & 15]) + ".",
                                           std::string(3, "0123456789ABCDEF"[c & 15]) + ".",
                                           "....",
                                       }));
    }
}

// The image of a rectangle as its format defines it, from the pixels one by
// one: plane rows (planar modes) or packed rows, most significant bits first.
std::vector<uint8_t> image_from_pixels(int left, int top, int width_px, int height_px) {
    const pc::VideoModeInfo& info = pc::machine().video.info;
    const int bits = info.planar ? 1 : info.bits_per_pixel;
    const int planes = info.planar ? 4 : 1;
    const size_t plane_row_bytes = static_cast<size_t>(width_px * bits + 7) / 8;
    std::vector<uint8_t> image = {static_cast<uint8_t>(width_px * bits), static_cast<uint8_t>((width_px * bits) >> 8),
                                  static_cast<uint8_t>(height_px), static_cast<uint8_t>(height_px >> 8)};
    for (int y = top; y < top + height_px; ++y) {
        std::vector<uint8_t> row(plane_row_bytes * static_cast<size_t>(planes), 0);
        for (int i = 0; i < width_px; ++i) {
            const uint8_t value = pc::video_get_pixel(pc::machine().video, left + i, y);
            for (int p = 0; p < planes; ++p) {
                const int bit = i * bits;
                const auto part = static_cast<uint8_t>(info.planar ? (value >> p) & 1 : value);
                row[static_cast<size_t>(p) * plane_row_bytes + static_cast<size_t>(bit / 8)] |=
                    static_cast<uint8_t>(part << (8 - bits - bit % 8));
            }
        }
        image.insert(image.end(), row.begin(), row.end());
    }
    return image;
}

TEST_F(ImagesTest, CapturedRowsHoldEveryPixelWhereverTheyStart) {
    // Rows on a byte and off one, of whole and part bytes, and rows that run
    // past the left or the right edge (those pixels read 0).
    struct RectCase {
        int left;
        int top;
        int width_px;
        int height_px;
    };
    for (int mode : graphics_modes()) {
        // Given a picture over the whole screen
        ASSERT_NE(set_video_mode(static_cast<int16_t>(mode)), 0);
        paint_background();
        const int across = adapter().info.pixels_across;
        const int down = adapter().info.pixels_down;
        const std::vector<RectCase> cases = {
            {0, 0, across, 3}, {8, 3, 13, 2}, {16, 5, 20, 1}, {4, 7, 9, 2}, {3, 1, 21, 2},
            {across - 8, 2, 16, 2}, {across - 13, down - 2, 13, 2}, {-8, 4, 24, 1},
        };
        for (const RectCase& c : cases) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " at " + std::to_string(c.left) + "," +
                         std::to_string(c.top) + " width " + std::to_string(c.width_px));
            // when a rectangle of it is captured
            const std::vector<uint8_t> image =
                capture(static_cast<int16_t>(c.left), static_cast<int16_t>(c.top),
                        static_cast<int16_t>(c.left + c.width_px - 1), static_cast<int16_t>(c.top + c.height_px - 1));
            // then the image holds its pixels, and nothing in the bits past each row's end
            EXPECT_EQ(image, image_from_pixels(c.left, c.top, c.width_px, c.height_px));
        }
    }
}

}  // namespace
