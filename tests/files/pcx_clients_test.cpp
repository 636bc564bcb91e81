// PCX files against two other programs that read and write the format: the
// pictures velmora saves must read back in Pillow with the same bits (and in
// ImageMagick with the same bits, whatever colours it gives them), and the
// files Pillow and ImageMagick write must load as the decoding table says.
// The client files are made in the test's temporary directory.

#include "files/pcx.h"

#include "files_fixture.h"

#include "display/display.h"

#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace {

// Runs a program with an argument vector and returns its exit status, or -1.
int run_program(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Opens a picture with Pillow and writes OUT.info ("mode width height"),
// OUT.raw (its pixels as Pillow gives them) and OUT.pal (a P picture's palette).
constexpr const char* PILLOW_READER = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
im.load()
out = sys.argv[2]
open(out + ".info", "w").write("%s %d %d\n" % (im.mode, im.size[0], im.size[1]))
open(out + ".raw", "wb").write(im.tobytes())
if im.mode == "P":
    open(out + ".pal", "wb").write(bytes(im.getpalette()[:768]))
)";

// Writes the client pictures: a one-bit, an 8-bit grey and a 16-colour
// palette picture as Pillow saves them, and the GIF sources for ImageMagick.
constexpr const char* PILLOW_WRITER = R"(
import sys
from PIL import Image
out = sys.argv[1]
bw = Image.new("1", (37, 5))
for y in range(5):
    for x in range(37):
        bw.putpixel((x, y), 255 if (x * 3 + y) % 5 == 0 else 0)
bw.save(out + "/pil_1.pcx")
bw.convert("P").save(out + "/bw.gif")
grey = Image.new("L", (20, 6))
for y in range(6):
    for x in range(20):
        grey.putpixel((x, y), (x * 13 + y * 40) % 256)
grey.save(out + "/pil_l.pcx")
p = Image.new("P", (20, 6))
palette = []
for i in range(16):
    palette += [(i * 37) % 256, (i * 91) % 256, (i * 53 + 10) % 256]
p.putpalette(palette)
for y in range(6):
    for x in range(20):
        p.putpixel((x, y), (x + y * 3) % 16)
p.save(out + "/pil_p.pcx")
p.save(out + "/p.gif")
)";

bool bw_bit(int x, int y) { return (x * 3 + y) % 5 == 0; }
uint8_t grey_value(int x, int y) { return uint8_t((x * 13 + y * 40) % 256); }
uint8_t p_value(int x, int y) { return uint8_t((x + y * 3) % 16); }
std::array<uint8_t, 3> p_colour(int i) {
    return {uint8_t((i * 37) % 256), uint8_t((i * 91) % 256), uint8_t((i * 53 + 10) % 256)};
}

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PcxClientsTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        if (std::string(FILES_TEST_PYTHON3).empty() || run_program({FILES_TEST_PYTHON3, "-c", "import PIL"}) != 0)
            GTEST_SKIP() << "python3 with Pillow is not installed";
    }
    void set_mode(int16_t mode) {
        ASSERT_NE(set_video_mode(mode), 0);
        get_video_config(&config);
    }
    void draw_pattern() {
        const int colours = config.colours;
        for (int y = 0; y < config.pixels_down; ++y)
            for (int x = 0; x < config.pixels_across; ++x)
                pc::video_set_pixel(m.video, x, y, uint8_t((x * 5 + y * 3 + x / 7) % colours));
    }
    std::string save(const char* name) {
        char file_name[FILE_NAME_SIZE];
        copy_to_buffer(file_name, sizeof file_name, path(name));
        EXPECT_EQ(save_screen_pcx(file_name, nullptr, 0), PCX_OK);
        return file_name;
    }
    void read_with_pillow(const std::string& picture) {
        ASSERT_EQ(run_program({FILES_TEST_PYTHON3, "-c", PILLOW_READER, picture, path("pillow")}), 0);
    }
    void write_client_pictures() {
        ASSERT_EQ(run_program({FILES_TEST_PYTHON3, "-c", PILLOW_WRITER, dir.string()}), 0);
    }
    bool have_convert() const { return !std::string(FILES_TEST_CONVERT).empty(); }
    int16_t load(const std::string& name) { return load_pcx(path(name).c_str(), 0, 0, IMAGE_COPY, nullptr, 0); }
    std::array<uint8_t, 3> colour_of(int x, int y) const {
        return m.video.dac[pc::video_get_pixel(m.video, x, y)];
    }

    VideoConfig config;
};

TEST_F(PcxClientsTest, GivenTwoColourPictureSavedWhenPillowReadsItThenItHasTheSameBits) {
    set_mode(17);
    draw_pattern();
    read_with_pillow(save("MONO"));
    EXPECT_EQ(read_text(path("pillow.info")), "1 640 480\n");
    // Pillow packs a one-bit picture as the screen does, a set bit being white.
    const std::vector<uint8_t> memory(m.video.memory.begin(), m.video.memory.begin() + 80 * 480);
    EXPECT_EQ(read_file_bytes(path("pillow.raw")), memory);
}

TEST_F(PcxClientsTest, GivenSixteenAnd256ColourPicturesSavedWhenPillowReadsThemThenValuesAndPaletteAreTheSame) {
    for (int16_t mode : {18, 13, 19}) {
        SCOPED_TRACE(mode);
        set_mode(mode);
        draw_pattern();
        m.video.dac[3] = {1, 62, 33};
        read_with_pillow(save("COLOUR"));
        EXPECT_EQ(read_text(path("pillow.info")),
                  "P " + std::to_string(config.pixels_across) + " " + std::to_string(config.pixels_down) + "\n");
        std::vector<uint8_t> values;
        for (int y = 0; y < config.pixels_down; ++y)
            for (int x = 0; x < config.pixels_across; ++x) values.push_back(pc::video_get_pixel(m.video, x, y));
        EXPECT_EQ(read_file_bytes(path("pillow.raw")), values);
        const std::vector<uint8_t> palette = read_file_bytes(path("pillow.pal"));
        ASSERT_GE(palette.size(), 12u);
        EXPECT_EQ((std::vector<uint8_t>(palette.begin() + 9, palette.begin() + 12)),
                  (std::vector<uint8_t>{4, 248, 132}));
    }
}

TEST_F(PcxClientsTest, GivenTwoColourPictureSavedWhenImageMagickReadsItThenItHasTheSameBits) {
    if (!have_convert()) GTEST_SKIP() << "ImageMagick is not installed";
    set_mode(17);
    draw_pattern();
    const std::string picture = save("MONO");
    ASSERT_EQ(run_program({FILES_TEST_CONVERT, picture, "-depth", "8", "gray:" + path("magick.gray")}), 0);
    const std::vector<uint8_t> grey = read_file_bytes(path("magick.gray"));
    ASSERT_EQ(grey.size(), 640u * 480u);
    // ImageMagick may show a set bit black whatever the palette: compare bits.
    const auto set_is_dark = [&](int x, int y) {
        return (pc::video_get_pixel(m.video, x, y) == 1) == (grey[size_t(y) * 640 + size_t(x)] < 128);
    };
    const bool reference = set_is_dark(0, 0);
    size_t differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) differing += set_is_dark(x, y) != reference;
    EXPECT_EQ(differing, 0u);
}

TEST_F(PcxClientsTest, GivenPillowPicturesWhenLoadedThenTheyShowAsTheDecodingTableSays) {
    write_client_pictures();

    // One bit, version 2, both header colours black: the bits load, the colours stay visible.
    set_mode(17);
    ASSERT_EQ(load("pil_1.pcx"), PCX_OK);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x) ASSERT_EQ(pc::video_get_pixel(m.video, x, y), bw_bit(x, y) ? 1 : 0) << x << "," << y;
    EXPECT_EQ(pc::video_get_pixel(m.video, 37, 0), 0) << "the row's pad bits are not drawn";
    EXPECT_NE(m.video.dac[0], m.video.dac[1]);

    // 256 colours with the palette after the image: values and colours.
    set_mode(19);
    ASSERT_EQ(load("pil_p.pcx"), PCX_OK);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(pc::video_get_pixel(m.video, x, y), p_value(x, y));
    for (int i = 0; i < 16; ++i) {
        const auto c = p_colour(i);
        EXPECT_EQ(m.video.dac[size_t(i)], (std::array<uint8_t, 3>{uint8_t(c[0] >> 2), uint8_t(c[1] >> 2), uint8_t(c[2] >> 2)}));
    }
    ASSERT_EQ(load("pil_l.pcx"), PCX_OK);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(pc::video_get_pixel(m.video, x, y), grey_value(x, y));

    // The same 8-bit picture on a 16-colour planar screen: the low four bits in the planes.
    set_mode(18);
    ASSERT_EQ(load("pil_p.pcx"), PCX_OK);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(pc::video_get_pixel(m.video, x, y), p_value(x, y));
    // And on a two-colour screen bit 0 of each value.
    set_mode(17);
    ASSERT_EQ(load("pil_l.pcx"), PCX_OK);
    for (int x = 0; x < 20; ++x) ASSERT_EQ(pc::video_get_pixel(m.video, x, 1), grey_value(x, 1) & 1);
}

TEST_F(PcxClientsTest, GivenImageMagickPicturesWhenLoadedThenPixelsShowTheSourceColours) {
    if (!have_convert()) GTEST_SKIP() << "ImageMagick is not installed";
    write_client_pictures();
    ASSERT_EQ(run_program({FILES_TEST_CONVERT, path("bw.gif"), "pcx:" + path("im_1.pcx")}), 0);
    ASSERT_EQ(run_program({FILES_TEST_CONVERT, path("p.gif"), "pcx:" + path("im_p.pcx")}), 0);
    const std::vector<uint8_t> one_bit = read_file_bytes(path("im_1.pcx"));
    ASSERT_GT(one_bit.size(), 128u);
    ASSERT_EQ(one_bit[3], 1) << "ImageMagick wrote a one-bit file";

    // One bit with a 256-colour palette appended. ImageMagick writes a black
    // pixel as a set bit whatever its palette says, so the bits are compared:
    // equal to the source's throughout, or inverted throughout.
    set_mode(17);
    ASSERT_EQ(load("im_1.pcx"), PCX_OK);
    const auto same_as_source = [&](int x, int y) { return (pc::video_get_pixel(m.video, x, y) == 1) == bw_bit(x, y); };
    const bool reference = same_as_source(0, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x) ASSERT_EQ(same_as_source(x, y), reference) << x << "," << y;
    EXPECT_EQ(m.video.dac[1], (std::array<uint8_t, 3>{63, 63, 63})) << "the palette after the image is loaded";

    set_mode(19);
    ASSERT_EQ(load("im_p.pcx"), PCX_OK);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x) {
            const auto c = p_colour(p_value(x, y));
            ASSERT_EQ(colour_of(x, y), (std::array<uint8_t, 3>{uint8_t(c[0] >> 2), uint8_t(c[1] >> 2), uint8_t(c[2] >> 2)}))
                << x << "," << y;
        }
}

}  // namespace
