// Snapshots: the text screen as UTF-8 lines, graphics as indexed PNG.
#include "frontend/headless/snapshot.h"
#include "headless_fixture.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

struct PngImage {
    bool ok = false;
    uint32_t width = 0;
    uint32_t height = 0;
    int bit_depth = 0;
    int colour_type = 0;
    std::vector<png_color> palette;
    std::vector<uint8_t> pixels;
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)]; }
};

// Reads the file back as it stands: no transformations, so an 8-bit
// palette image gives its colour values.
PngImage read_png(const std::string& path) {
    PngImage img;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return img;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        img.ok = false;
        return img;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    img.width = png_get_image_width(png, info);
    img.height = png_get_image_height(png, info);
    img.bit_depth = png_get_bit_depth(png, info);
    img.colour_type = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries) != 0) img.palette.assign(palette, palette + entries);
    img.pixels.resize(static_cast<size_t>(img.width) * img.height * (img.bit_depth == 8 ? 1 : 0));
    if (img.bit_depth == 8 && img.colour_type == PNG_COLOR_TYPE_PALETTE) {
        for (uint32_t y = 0; y < img.height; ++y) png_read_row(png, img.pixels.data() + y * img.width, nullptr);
        img.ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return img;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HeadlessSnapshotTest : public HeadlessTest {};

TEST_F(HeadlessSnapshotTest, TextSnapshotIsWrittenAtTheNextWaitBeforeTheNextEvent) {
    // given a text screen with code page 437 characters
    m.video.text[0].character = 'H';
    m.video.text[1].character = 0x01;
    m.video.text[79].character = 0xB3;
    m.video.text[80].character = 0xDB;
    m.video.text[24 * 80 + 79].character = 0x00;
    start("snapshot first\nkey a\n");
    // when the program waits for the key, after changing the screen once it has it
    wait_key();
    m.video.text[0].character = 'X';
    // then the snapshot shows the screen as it was while waiting
    const std::string text = read_text(dir / "first.txt");
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) ++count;
    EXPECT_EQ(count, 25);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.substr(0, 5), "H\xe2\x98\xba ");  // H, the smiling face, blank
    const std::string first_line = text.substr(0, text.find('\n'));
    EXPECT_EQ(first_line.size(), 1 + 3 + 77 + 3u);
    EXPECT_EQ(first_line.substr(first_line.size() - 3), "\xe2\x94\x82");  // the light vertical
    EXPECT_EQ(text.substr(text.find('\n') + 1, 3), "\xe2\x96\x88");        // the full block
    EXPECT_EQ(text.substr(text.size() - 2), " \n");                        // 0 shows blank
}

TEST_F(HeadlessSnapshotTest, GraphicsSnapshotsHoldColourValuesAndTheVisiblePalette) {
    struct Case {
        int mode;
        std::array<uint8_t, 3> values;  // at three places
        size_t palette_entries;
    };
    const Case cases[] = {
        {4, {1, 2, 3}, 4},    {6, {1, 0, 1}, 2},    {8, {1, 1, 0}, 2},     {15, {3, 1, 2}, 4},
        {17, {1, 1, 1}, 2},   {18, {13, 5, 15}, 16}, {13, {9, 10, 11}, 16}, {19, {200, 17, 255}, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // given a graphics screen with a few pixels and one colour changed
        pc::reset_machine(m);
        ASSERT_TRUE(pc::video_set_mode(m.video, c.mode));
        const int w = m.video.info.pixels_across;
        const int h = m.video.info.pixels_down;
        const int xs[] = {0, w - 1, w / 3};
        const int ys[] = {0, h - 1, 7};
        for (int i = 0; i < 3; ++i) pc::video_set_pixel(m.video, xs[i], ys[i], c.values[static_cast<size_t>(i)]);
        m.video.dac[m.video.palette_registers[1]] = {63, 32, 0};
        start("snapshot g\nkey a\n");
        // when the program waits
        wait_key();
        // then the PNG is indexed, 8 bits deep, with the pixels' colour values
        const PngImage img = read_png((dir / "g.png").string());
        ASSERT_TRUE(img.ok);
        EXPECT_EQ(img.width, static_cast<uint32_t>(w));
        EXPECT_EQ(img.height, static_cast<uint32_t>(h));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(img.at(xs[i], ys[i]), c.values[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(img.at(1, 1), 0);
        // and its palette is what the viewer sees
        ASSERT_EQ(img.palette.size(), c.palette_entries);
        const auto visible = pc::video_visible_palette(m.video);
        for (size_t i = 0; i < img.palette.size(); ++i) {
            EXPECT_EQ(img.palette[i].red, visible[i][0]) << i;
            EXPECT_EQ(img.palette[i].green, visible[i][1]) << i;
            EXPECT_EQ(img.palette[i].blue, visible[i][2]) << i;
        }
        EXPECT_EQ(img.palette[1].red, 255);
        EXPECT_EQ(img.palette[1].green, 130);
        EXPECT_EQ(img.palette[0].red, 0);
        std::filesystem::remove(dir / "g.png");
    }
}

TEST_F(HeadlessSnapshotTest, SnapshotThatCannotBeWrittenEndsTheRun) {
    m.video.text[0].character = 'x';
    std::filesystem::create_directory(dir / "s.txt");  // a directory holds the snapshot's name
    start("snapshot s\nkey a\n");
    EXPECT_EXIT(wait_key(), ::testing::ExitedWithCode(2), "cannot write snapshot");
}

TEST_F(HeadlessSnapshotTest, ALinkInTheSnapshotDirectoryIsReplacedNotFollowed) {
    // given a snapshot name that is a link to a file outside the snapshot directory
    const std::filesystem::path outside = dir.string() + "_outside.txt";
    std::ofstream(outside, std::ios::binary) << "not a snapshot";
    std::filesystem::create_symlink(outside, dir / "s.txt");
    m.video.text[0].character = 'S';
    start("snapshot s\nkey a\n");
    // when the snapshot is written
    wait_key();
    // then it is a file of its own in the directory, and the file outside is untouched
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "s.txt"));
    EXPECT_EQ(read_text(dir / "s.txt").substr(0, 1), "S");
    EXPECT_EQ(read_text(outside), "not a snapshot");
    std::filesystem::remove(outside);
    // and no temporary is left beside it
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string().substr(0, 3), ".s.") << e.path();
}

TEST_F(HeadlessSnapshotTest, SnapshotBeforeAnAsyncEventIsWrittenBeforeItArrives) {
    // given a program that polls without waiting, and an async key after a snapshot
    start("key a\nsnapshot busy\nasync 5\nkey b\n");
    wait_key();
    m.video.text[0].character = 'B';
    while (!pc::bios_key_waiting(m, nullptr)) {
    }
    // then the snapshot was taken when the key came, showing the screen before it
    EXPECT_EQ(read_text(dir / "busy.txt").substr(0, 1), "B");
}

}  // namespace
