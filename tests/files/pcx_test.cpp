// PCX save and load: run-length coding, the header and palette by mode, the
// round trip in every graphics mode, the loader's row layouts and palette
// rules, and the failures.

#include "files/pcx.h"
#include "files/pcx_format.h"

#include "files_fixture.h"
#include "pcx_builder.h"

#include "display/display.h"
#include "pc/video.h"

#include <cstring>

namespace {

// Returns the coded form of the bytes. The buffer has two bytes for each input byte because the
// worst case, lone bytes of 0xC0 and above, turns each byte into a count and a value. The call's
// result then cuts the buffer to the length really written, and empty input gives an empty result.
std::vector<uint8_t> encoded(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out(2 * bytes.size());
    out.resize(pcx_encode(bytes.data(), bytes.size(), out.data()));
    return out;
}

// A count byte is 0xC0 plus the run length, so its low six bits hold at most 63. A value of 0xC0
// or above would read as a count, so it needs a count byte even when it stands alone.
TEST(PcxRunLength, GivenSequencesWhenEncodedThenRunsOfAtMost63AndHighBytesAreCounted) {
    struct Case {
        const char* what;
        std::vector<uint8_t> in, out;
    };
    // Eighty white bytes split into 63 and 17, coded 0xFF 0xFF and then 0xC0 + 17 = 0xD1 with
    // 0xFF. Sixty-four zeros split into 63 and 1, and the last zero is small enough to stand
    // without a count. 0xBF and 0xC0 mark the two sides of that limit.
    const Case cases[] = {
        {"80 white bytes", std::vector<uint8_t>(80, 0xFF), {0xFF, 0xFF, 0xD1, 0xFF}},
        {"lone 0xC5", {0xC5}, {0xC1, 0xC5}},
        {"lone 0xC0", {0xC0}, {0xC1, 0xC0}},
        {"lone 0x3F", {0x3F}, {0x3F}},
        {"lone 0xBF", {0xBF}, {0xBF}},
        {"64 zeros", std::vector<uint8_t>(64, 0), {0xFF, 0x00, 0x00}},
        {"pair then single", {7, 7, 9}, {0xC2, 0x07, 0x09}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(encoded(c.in), c.out) << c.what;
}

// Decodes count bytes from memory through the loader's own run reader. The vector is taken by
// value because the memory stream reads straight from its storage, which has to live until fclose.
std::vector<uint8_t> decode_stream(std::vector<uint8_t> coded, size_t count) {
    std::FILE* f = fmemopen(coded.data(), coded.size(), "rb");
    PcxDecoder d;
    d.file = f;
    std::vector<uint8_t> out;
    while (out.size() < count) {
        // The call is made before each byte, not before each run. It must therefore leave a run
        // alone while remaining is above 0 and read the file again once the run is used up, or the
        // three 7s of 0xC3 0x07 would not come out.
        pcx_next_run(d);
        out.push_back(d.value);
        --d.remaining;
    }
    std::fclose(f);
    return out;
}

TEST(PcxRunLength, GivenCodedBytesWhenDecodedThenRunsZeroCountsAndTheEndOfFileReadAsTheyShould) {
    // 0xC3 0x07 gives three 7s and 0x05 stands for itself. 0xC0 0x06 is a run of length 0, so its
    // value byte is read and dropped, and 9 comes next. The last two of the seven bytes lie past
    // the end.
    EXPECT_EQ(decode_stream({0xC3, 0x07, 0x05, 0xC0, 0x06, 0x09}, 7),
              (std::vector<uint8_t>{7, 7, 7, 5, 9, 0xFF, 0xFF}))
        << "a count of 0 yields nothing, the end of the file reads as 0xFF";
    EXPECT_EQ(decode_stream({0x01, 0xC5}, 4), (std::vector<uint8_t>{1, 0xFF, 0xFF, 0xFF}))
        << "a count byte with no value after it";
}

// Fixture for tests that work on the emulated screen. set_mode comes first in a test that uses the
// pattern helpers, since config gives them the mode and the screen size.
class PcxTest : public FilesTest {
protected:
    // The adapter is stored before the mode is set so that the mode change already sees it, and
    // config is read last so that it describes the new mode. A refused mode ends the helper before
    // config is refreshed.
    void set_mode(int16_t mode, pc::Adapter adapter = pc::Adapter::VGA) {
        m.video.adapter = adapter;
        ASSERT_NE(set_video_mode(mode), 0) << mode;
        get_video_config(&config);
    }
    // A pattern that differs in every direction and uses every colour.
    static uint8_t pattern(int16_t mode, int x, int y) {
        const pc::VideoModeInfo* info = pc::video_mode_info(mode);
        // The product term bends the diagonal stripes, so a shifted or swapped row is unlikely to
        // match by chance. In mode 18 with 16 colours, x = 8 and y = 20 give 56 + 60 + 1 * 6 =
        // 122, which leaves 10.
        const int value = (x * 7 + y * 3 + (x / 5) * (y / 3)) % info->colours;
        // Mode 15 pixels here are either 0 or 3, planes 0 and 1 together, because its picture is
        // saved with one bit per pixel and a 1 or 2 could not come back.
        return uint8_t(mode == 15 ? (value != 0 ? 3 : 0) : value);
    }
    // Paints the whole screen from config, so the pattern can be worked out again later from
    // coordinates alone without keeping a copy of the screen.
    void draw_pattern() {
        for (int y = 0; y < config.pixels_down; ++y)
            for (int x = 0; x < config.pixels_across; ++x)
                pc::video_set_pixel(m.video, x, y, pattern(config.mode, x, y));
    }
    // Takes a row-by-row copy of the screen, so that two whole screens can be compared with a
    // single equality test.
    std::vector<uint8_t> pixels() const {
        std::vector<uint8_t> out;
        for (int y = 0; y < config.pixels_down; ++y)
            for (int x = 0; x < config.pixels_across; ++x) out.push_back(pc::video_get_pixel(m.video, x, y));
        return out;
    }
    // Saves the whole screen with no caller's block. The name goes through file_name because the
    // save needs a buffer it can change: it adds the extension there, and tests afterwards open
    // the file by that completed name.
    int16_t save(const std::string& name) {
        copy_to_buffer(file_name, sizeof file_name, path(name));
        return save_screen_pcx(file_name, nullptr, 0);
    }
    // Puts the bytes in a file and loads it with its top left corner at x, y. The same file name
    // is used each time, so a second call in one test replaces the first file.
    int16_t load(const std::vector<uint8_t>& bytes, int16_t x = 0, int16_t y = 0) {
        write_file_bytes(path("IN.PCX"), bytes);
        return load_pcx(path("IN.PCX").c_str(), x, y, IMAGE_COPY, nullptr, 0);
    }

    // Describes the mode last set through set_mode; a direct call of set_video_mode leaves it as
    // it was.
    VideoConfig config;
    // Holds the name given to a save and, afterwards, the name with its extension.
    char file_name[FILE_NAME_SIZE] = {};
};

TEST_F(PcxTest, GivenTwoColourVgaScreenWhenSavedThenHeaderPaletteAndLinesAreAsWritten) {
    set_mode(17);
    // DAC parts run from 0 to 63 and the file's from 0 to 255, so the header should hold each one
    // times 4: 10, 20, 30 become 40, 80, 120.
    m.video.dac[1] = {10, 20, 30};
    // A white top line shows the run coding in the file.
    for (int x = 0; x < 640; ++x) pc::video_set_pixel(m.video, x, 0, 1);
    // A single pixel on the last line shows that lines are written to the bottom. Pixel 3 is bit 7
    // - 3 = 4 of the first byte, hence the 0x10 expected below.
    pc::video_set_pixel(m.video, 3, 479, 1);
    ASSERT_EQ(save("SHOT"), PCX_OK);
    EXPECT_STREQ(file_name, path("SHOT.PCX").c_str());
    const std::vector<uint8_t> f = read_file_bytes(file_name);
    ASSERT_GT(f.size(), 128u);
    EXPECT_EQ(f[0], 10);
    EXPECT_EQ(f[1], 5);
    EXPECT_EQ(f[2], 1);
    EXPECT_EQ(f[3], 1);
    // In file order: left, top, right and bottom, then the two resolutions. Right and bottom are
    // the last pixels inside the picture, so 640 by 480 gives 639 and 479.
    const uint16_t words[] = {0, 0, 639, 479, 80, 80};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(word_at(f, 4 + 2 * i), words[i]) << "word " << i;
    EXPECT_EQ((std::vector<uint8_t>(f.begin() + 16, f.begin() + 22)),
              (std::vector<uint8_t>{0, 0, 0, 40, 80, 120}));
    EXPECT_EQ(f[22], 0) << "unused palette bytes are 0";
    EXPECT_EQ(f[65], 1);
    // One bit for each of 640 pixels makes 80 bytes.
    EXPECT_EQ(word_at(f, 66), 80);
    EXPECT_EQ(word_at(f, 68), 1);
    EXPECT_EQ(word_at(f, 70), 640);
    EXPECT_EQ(word_at(f, 72), 480);
    // The image data starts right after the 128-byte header, with the white top line as runs of 63
    // and 17 bytes.
    EXPECT_EQ((std::vector<uint8_t>(f.begin() + 128, f.begin() + 132)),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xD1, 0xFF}));
    const auto lines = decode_lines(f, 480);
    ASSERT_EQ(lines.size(), 480u);
    EXPECT_EQ(lines[479][0], 0x10);
}

TEST_F(PcxTest, GivenEachModeWhenScreenSavedThenFormatAndPaletteFollowTheMode) {
    struct Case {
        int16_t mode;
        uint8_t bits, planes;
        uint16_t bytes_per_line, h_resolution, v_resolution;
        std::vector<uint8_t> palette_start;  // bytes from offset 16
    };
    // In these rows the resolutions equal the pixels across divided by 8 and the pixels down
    // divided by 6, rounded down: 320 by 200 gives 40 and 33. Bytes per line are for one plane, so
    // mode 4 needs 320 * 2 / 8 = 80. A final 0 in the first four rows checks that the entry after
    // the mode's own colours is left empty.
    const Case cases[] = {
        {8, 1, 1, 90, 90, 58, {0, 0, 0, 255, 255, 255, 0}},
        {6, 1, 1, 80, 80, 33, {0, 0, 0, 255, 255, 255, 0}},
        {15, 1, 1, 80, 80, 58, {0, 0, 0, 255, 255, 255, 0}},
        {4, 2, 1, 80, 40, 33, {0, 0, 0, 0, 255, 255, 255, 0, 255, 255, 255, 255, 0}},
        {18, 1, 4, 80, 80, 80, {0, 0, 0, 0, 0, 168}},  // DAC 1 is 0, 0, 42
        {13, 1, 4, 40, 40, 33, {0, 0, 0, 0, 0, 168}},
        {19, 8, 1, 320, 40, 33, {0, 0, 0, 0, 0, 0}},  // the palette follows the image
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        set_mode(c.mode);
        ASSERT_EQ(save("MODE"), PCX_OK);
        const std::vector<uint8_t> f = read_file_bytes(file_name);
        EXPECT_EQ(f[3], c.bits);
        EXPECT_EQ(f[65], c.planes);
        EXPECT_EQ(word_at(f, 66), c.bytes_per_line);
        // The size is checked against the mode's own configuration rather than the table, so a row
        // needs no width or height.
        EXPECT_EQ(word_at(f, 8), config.pixels_across - 1);
        EXPECT_EQ(word_at(f, 10), config.pixels_down - 1);
        EXPECT_EQ(word_at(f, 12), c.h_resolution);
        EXPECT_EQ(word_at(f, 14), c.v_resolution);
        // Compares just as many palette bytes as the row lists, so rows may be of different
        // lengths.
        EXPECT_EQ(std::vector<uint8_t>(f.begin() + 16, f.begin() + 16 + long(c.palette_start.size())),
                  c.palette_start);
        EXPECT_EQ(decode_lines(f, config.pixels_down).size(), size_t(config.pixels_down));
    }
}

TEST_F(PcxTest, Given256ColourScreenWhenSavedThenTheDacFollowsTheImageAfterItsMarker) {
    set_mode(19);
    m.video.dac[255] = {63, 1, 32};
    ASSERT_EQ(save("VGA256"), PCX_OK);
    const std::vector<uint8_t> f = read_file_bytes(file_name);
    // Requires more than header and trailer together, so that some image data must lie between
    // them and the subtraction below stays inside the file.
    ASSERT_GT(f.size(), 128u + 769u);
    // The trailer is one marker byte and 256 entries of 3 bytes, 769 in all. It is found from the
    // end because the coded image before it has no fixed length.
    const size_t trailer = f.size() - 769;
    EXPECT_EQ(f[trailer], 12);
    // Entry 255 is the last one, so it also proves that the table is complete. Its parts are
    // multiplied by 4: 63, 1, 32 become 252, 4, 128.
    EXPECT_EQ(f[trailer + 1 + 3 * 255], 252);
    EXPECT_EQ(f[trailer + 1 + 3 * 255 + 1], 4);
    EXPECT_EQ(f[trailer + 1 + 3 * 255 + 2], 128);
}

TEST_F(PcxTest, GivenEgaPlanarScreenWhenSavedThenPaletteIsTheUnscaledColoursAndTheScreenKeepsThem) {
    set_mode(16, pc::Adapter::EGA);
    // The lowest byte of the colour is red, so 0x00302010 is stored as 0x10, 0x20, 0x30. On this
    // adapter the file takes the numbers as they are, without the factor of 4.
    remap_palette(1, 0x00302010);
    // Copied after the remap, so the comparison includes the changed colour. remap_palette hands
    // back the old colour while setting a new one, so reading colours through it disturbs them
    // until they are put back.
    const auto dac_before = m.video.dac;
    ASSERT_EQ(save("EGA"), PCX_OK);
    const std::vector<uint8_t> f = read_file_bytes(file_name);
    EXPECT_EQ((std::vector<uint8_t>(f.begin() + 19, f.begin() + 22)), (std::vector<uint8_t>{0x10, 0x20, 0x30}));
    EXPECT_EQ(m.video.dac, dac_before) << "the colours are restored after reading them";
}

TEST_F(PcxTest, GivenEveryGraphicsModeWhenScreenSavedAndLoadedThenEveryPixelComesBack) {
    for (int16_t mode : {4, 5, 6, 8, 13, 14, 15, 16, 17, 18, 19}) {
        SCOPED_TRACE(mode);
        set_mode(mode);
        draw_pattern();
        const std::vector<uint8_t> drawn = pixels();
        ASSERT_EQ(save("ROUND"), PCX_OK);
        // Without clearing, a load that drew nothing would still leave the pattern on the screen
        // and the comparison would pass.
        clear_screen(CLEAR_SCREEN);
        ASSERT_EQ(load_pcx(file_name, 0, 0, IMAGE_COPY, nullptr, 0), PCX_OK);
        EXPECT_EQ(pixels(), drawn);
    }
}

TEST_F(PcxTest, GivenRegionWithBlockWhenSavedThenCornersAreOrderedPlanarLeftEdgeAlignedAndBlockKept) {
    set_mode(18);
    draw_pattern();
    const char block[] = "caller's own bytes";
    copy_to_buffer(file_name, sizeof file_name, path("PART"));
    // The corners are given in reverse, and the save sorts them to 13..100 across and 20..50 down.
    // A planar byte holds eight pixels, so the left edge moves down from 13 to the byte boundary
    // at 8.
    ASSERT_EQ(save_pcx_region(file_name, 100, 50, 13, 20, block, sizeof block), PCX_OK);
    const std::vector<uint8_t> f = read_file_bytes(file_name);
    EXPECT_EQ(word_at(f, 4), 8);
    EXPECT_EQ(word_at(f, 6), 20);
    EXPECT_EQ(word_at(f, 8), 100);
    EXPECT_EQ(word_at(f, 10), 50);
    EXPECT_EQ(word_at(f, 66), 12) << "93 pixels take 12 bytes";
    // The block sits in the header from offset 74. Its size included the closing zero, so it can
    // be read back as a string.
    EXPECT_STREQ(reinterpret_cast<const char*>(&f[74]), block);

    // Loaded at another place, the region's pixels land there and the block comes back.
    clear_screen(CLEAR_SCREEN);
    char read_back[sizeof block] = {};
    ASSERT_EQ(load_pcx(file_name, 200, 100, IMAGE_COPY, read_back, sizeof read_back), PCX_OK);
    EXPECT_STREQ(read_back, block);
    // The region's corner (8, 20) lands on (200, 100), a shift of 192 across and 80 down. The
    // assertion stops at the first wrong pixel instead of reporting thousands.
    for (int y = 20; y <= 50; ++y)
        for (int x = 8; x <= 100; ++x)
            ASSERT_EQ(pc::video_get_pixel(m.video, x + 192, y + 80), pattern(18, x, y)) << x << "," << y;
    // These two pixels lie just outside the loaded area, one left of its top left corner and one
    // diagonally past its bottom right corner at (292, 130).
    EXPECT_EQ(pc::video_get_pixel(m.video, 199, 100), 0);
    EXPECT_EQ(pc::video_get_pixel(m.video, 293, 131), 0);
}

TEST_F(PcxTest, GivenTextModeWhenSavingOrLoadingThenNoGraphicsAndNoFile) {
    set_video_mode(3);
    copy_to_buffer(file_name, sizeof file_name, path("TEXT"));
    EXPECT_EQ(save_screen_pcx(file_name, nullptr, 0), PCX_ERR_NO_GRAPHICS);
    EXPECT_FALSE(std::filesystem::exists(path("TEXT.PCX")));
    // No such file exists, yet the answer is about graphics and not about opening, so the mode
    // must be checked before the file is looked for.
    EXPECT_EQ(load_pcx(path("TEXT").c_str(), 0, 0, IMAGE_COPY, nullptr, 0), PCX_ERR_NO_GRAPHICS);
}

TEST_F(PcxTest, GivenSaveThatFailsWhenWrittenThenErrorAndTheOldFileIsIntact) {
    set_mode(17);
    draw_pattern();
    const std::vector<uint8_t> old_bytes = {1, 2, 3};
    write_file_bytes(path("OLD.PCX"), old_bytes);
    copy_to_buffer(file_name, sizeof file_name, path("OLD"));
    // The failure is injected after the save has started writing, so that a save writing straight
    // over the old file would already have damaged it.
    m.dos.fail_writes_after = 2000;
    EXPECT_EQ(save_screen_pcx(file_name, nullptr, 0), PCX_ERR_WRITE);
    EXPECT_EQ(read_file_bytes(path("OLD.PCX")), old_bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file is left";

    // /proc takes no new files, so this save fails when its file is created and reports an open
    // error instead of a write error.
    char unwritable[FILE_NAME_SIZE] = "/proc/velmora_test";
    EXPECT_EQ(save_screen_pcx(unwritable, nullptr, 0), PCX_ERR_OPEN);
}

TEST_F(PcxTest, GivenMissingOrForeignFilesWhenLoadedThenRefusedAndScreenAndPaletteUntouched) {
    set_mode(17);
    draw_pattern();
    const std::vector<uint8_t> drawn = pixels();
    const auto dac = m.video.dac;
    // A layout that would change both screen and colours if it were accepted: striped lines of
    // 0xAA and a red and green palette. Each copy below differs from it in a single field, so the
    // error can come from that field alone.
    PcxLayout layout;
    layout.x_max = 639;
    layout.y_max = 9;
    layout.bytes_per_line = 80;
    layout.palette = {255, 0, 0, 0, 255, 0};
    const std::vector<std::vector<uint8_t>> lines(10, std::vector<uint8_t>(80, 0xAA));
    PcxLayout not_pcx = layout;
    not_pcx.manufacturer = 11;
    PcxLayout encoding_0 = layout;
    encoding_0.encoding = 0;
    PcxLayout encoding_2 = layout;
    encoding_2.encoding = 2;
    EXPECT_EQ(load_pcx(path("NONE").c_str(), 0, 0, IMAGE_COPY, nullptr, 0), PCX_ERR_OPEN);
    EXPECT_EQ(load(pcx_file(not_pcx, lines)), PCX_ERR_NOT_PCX);
    EXPECT_EQ(load(pcx_file(encoding_0, lines)), PCX_ERR_ENCODING);
    EXPECT_EQ(load(pcx_file(encoding_2, lines)), PCX_ERR_ENCODING);
    // One comparison after the refusals covers them together, since nothing in between redraws the
    // screen or resets the colours.
    EXPECT_EQ(pixels(), drawn);
    EXPECT_EQ(m.video.dac, dac);
}

TEST_F(PcxTest, GivenNameWithoutExtensionWhenLoadedThenPcxIsAddedOnACopy) {
    set_mode(17);
    // The file's name differs from the requested one in case as well as in the extension, so this
    // load also needs the lookup that ignores case. The second byte of the line is padding, as
    // x_max = 7 needs just one.
    write_file_bytes(path("pic.PCX"), pcx_file(PcxLayout{.x_max = 7, .bytes_per_line = 2}, {{0xFF, 0}}));
    const std::string name = path("PIC");
    EXPECT_EQ(load_pcx(name.c_str(), 0, 0, IMAGE_COPY, nullptr, 0), PCX_OK);
    EXPECT_EQ(pc::video_get_pixel(m.video, 7, 0), 1);
}

TEST_F(PcxTest, GivenTwoColourFileOnVgaWhenLoadedThenDacTakesItsPaletteDividedBy4) {
    set_mode(17);
    PcxLayout layout{.x_max = 15, .bytes_per_line = 2};
    // Each part is divided by 4 to fit the DAC: 8, 16, 252 become 2, 4, 63 and 200, 100, 4 become
    // 50, 25, 1.
    layout.palette = {8, 16, 252, 200, 100, 4};
    // 0x0F 0xF0 sets pixels 4 to 11, so the checks below look at the first set pixel and the first
    // clear one after it.
    ASSERT_EQ(load(pcx_file(layout, {{0x0F, 0xF0}})), PCX_OK);
    EXPECT_EQ(m.video.dac[0], (std::array<uint8_t, 3>{2, 4, 63}));
    EXPECT_EQ(m.video.dac[1], (std::array<uint8_t, 3>{50, 25, 1}));
    EXPECT_EQ(pc::video_get_pixel(m.video, 4, 0), 1);
    EXPECT_EQ(pc::video_get_pixel(m.video, 12, 0), 0);
}

TEST_F(PcxTest, GivenPalettesThatMustNotBeUsedWhenLoadedThenTheAdapterKeepsItsColours) {
    struct Case {
        const char* what;
        uint8_t version;
        std::array<uint8_t, 48> palette;
    };
    // The first row has two different colours and is refused for its version alone, as PCX version
    // 3 carries no palette information. The other two have a good version, but one colour for both
    // pixel values would hide the picture.
    const Case cases[] = {
        {"version 3", 3, {10, 20, 30, 40, 50, 60}},
        {"both colours black", 5, {}},
        {"both colours the same grey", 5, {90, 90, 90, 90, 90, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_mode(17);
        // Taken after the mode is set, so it holds the colours that this mode starts with.
        const auto dac = m.video.dac;
        PcxLayout layout{.version = c.version, .x_max = 7, .bytes_per_line = 2};
        layout.palette = c.palette;
        ASSERT_EQ(load(pcx_file(layout, {{0x80, 0}})), PCX_OK);
        EXPECT_EQ(m.video.dac, dac);
        EXPECT_EQ(pc::video_get_pixel(m.video, 0, 0), 1) << "the picture itself loads";
    }
}

TEST_F(PcxTest, GivenFilesWhoseShownColoursWouldAllBeOneWhenLoadedThenTheAdapterKeepsItsColours) {
    using Entry = std::array<uint8_t, 3>;
    // A 256-colour trailer: the first entries as given, the rest distinct colours.
    auto trailer = [](std::vector<Entry> first, bool grey) {
        std::vector<uint8_t> t{12};
        for (int i = 0; i < 256; ++i) {
            // Index i past the given entries becomes i, i, i or i, 255 - i, 7. Entry 3 of a colour
            // trailer is thus 3, 252, 7, clearly apart from a dark grey.
            const Entry e = size_t(i) < first.size() ? first[size_t(i)]
                            : grey ? Entry{uint8_t(i), uint8_t(i), uint8_t(i)}
                                   : Entry{uint8_t(i), uint8_t(255 - i), 7};
            t.insert(t.end(), e.begin(), e.end());
        }
        return t;
    };
    // Entries 0 and 1 stay black, and the rest rise from 24 at byte 6 to 188 at byte 47. Such a
    // palette is useless for two colours but good for sixteen.
    std::array<uint8_t, 48> black_pair_then_colours{};
    for (size_t i = 6; i < 48; ++i) black_pair_then_colours[i] = uint8_t(4 * i);
    struct Case {
        const char* what;
        int16_t mode;
        PcxLayout layout;
        std::vector<uint8_t> trailer;  // empty: none
        bool keeps_adapter_colours;
    };
    // What counts is the set of colours that can appear, limited by both the file and the screen,
    // and compared after division by 4. Greys 0 and 1 both become 0, and 9 and 8 both become 2, so
    // those rows keep the adapter's colours. With three 9s the generated fourth entry differs, so
    // the palette is loaded.
    const Case cases[] = {
        {"a grey-scale file on a two-colour screen", 17, {.bits = 8, .x_max = 3, .bytes_per_line = 4},
         trailer({{0, 0, 0}, {1, 1, 1}}, true), true},
        {"a 256-colour file whose first two are black, on a two-colour screen", 6,
         {.bits = 8, .x_max = 3, .bytes_per_line = 4}, trailer({{0, 0, 0}, {0, 0, 0}}, false), true},
        {"a 16-colour file whose first two are black, on a two-colour screen", 17,
         {.planes = 4, .x_max = 7, .bytes_per_line = 2, .palette = black_pair_then_colours}, {}, true},
        {"a one-bit file whose two colours are one after scaling", 18,
         {.x_max = 7, .bytes_per_line = 2, .palette = {0, 0, 0, 3, 3, 3}}, {}, true},
        {"a 256-colour file whose first four are one, on a four-colour screen", 4,
         {.bits = 8, .x_max = 3, .bytes_per_line = 4}, trailer({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {8, 8, 8}}, false), true},
        {"a 256-colour file whose first three are one, on a four-colour screen", 4,
         {.bits = 8, .x_max = 3, .bytes_per_line = 4}, trailer({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, false), false},
        {"a 256-colour file whose first two differ, on a two-colour screen", 17,
         {.bits = 8, .x_max = 3, .bytes_per_line = 4}, trailer({{0, 0, 0}, {255, 255, 255}}, true), false},
        {"a 16-colour file whose first two are black, on a 16-colour screen", 18,
         {.planes = 4, .x_max = 7, .bytes_per_line = 2, .palette = black_pair_then_colours}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_mode(c.mode);
        const auto dac = m.video.dac;
        // 0x41 lights pixel 1 in each layout used here: as bits it sets pixels 1 and 7, and as an
        // 8-bit pixel its low bits are 01, which is not 0 on two or four colours either.
        const std::vector<uint8_t> line(size_t(c.layout.bytes_per_line) * c.layout.planes, 0x41);
        std::vector<uint8_t> file = pcx_file(c.layout, {line});
        file.insert(file.end(), c.trailer.begin(), c.trailer.end());
        ASSERT_EQ(load(file), PCX_OK);
        // Works both ways: rows marked false fail if the palette was wrongly left out.
        EXPECT_EQ(m.video.dac == dac, c.keeps_adapter_colours);
        EXPECT_NE(pc::video_get_pixel(m.video, 1, 0), 0) << "the picture itself loads";
    }
}

TEST_F(PcxTest, Given256ColourFileWhenLoadedThenTheTrailerPaletteIsLoaded) {
    set_mode(19);
    PcxLayout layout{.bits = 8, .x_max = 3, .bytes_per_line = 4};
    std::vector<uint8_t> f = pcx_file(layout, {{0, 1, 200, 255}});
    append_trailer(f);
    ASSERT_EQ(load(f), PCX_OK);
    EXPECT_EQ(m.video.dac[200], (std::array<uint8_t, 3>{50, 13, 25}));
    // On a 256-colour screen the byte is the pixel value itself, so 200 arrives whole.
    EXPECT_EQ(pc::video_get_pixel(m.video, 2, 0), 200);
}

TEST_F(PcxTest, GivenEgaAdapterWhenFileLoadedThenItsColoursAreRemappedUnscaled) {
    set_mode(16, pc::Adapter::EGA);
    PcxLayout layout{.planes = 4, .x_max = 7, .bytes_per_line = 2};
    // Entry n holds 3n, 3n + 1 and 3n + 2, so a wrong entry or a wrong order of the parts shows in
    // the number.
    for (size_t i = 0; i < 48; ++i) layout.palette[i] = uint8_t(i);
    // Planes 0 and 2 have their first bit set, which makes pixel 0 equal to 1 + 4 = 5. Each plane
    // takes two bytes, the second being padding.
    ASSERT_EQ(load(pcx_file(layout, {{0x80, 0, 0, 0, 0x80, 0, 0, 0}})), PCX_OK);
    // The old colour comes back as this call replaces it. Entry 1 is 3, 4, 5 with red lowest,
    // giving 0x050403; entry 15 is 45, 46, 47, giving 0x2F2E2D.
    EXPECT_EQ(remap_palette(1, 0), 0x050403);
    EXPECT_EQ(remap_palette(15, 0), 0x2F2E2D);
    EXPECT_EQ(pc::video_get_pixel(m.video, 0, 0), 5);
}

TEST_F(PcxTest, GivenFileTallerThanTheScreenWhenLoadedThenOnlyTheScreensRowsAreDrawn) {
    set_mode(16);
    PcxLayout layout{.planes = 4, .x_max = 639, .y_max = 479, .bytes_per_line = 80};
    // One line is four planes of 80 bytes, 320 in all.
    std::vector<std::vector<uint8_t>> lines(480, std::vector<uint8_t>(320, 0));
    // Mode 16 shows rows 0 to 349, so this is the last visible row and the next one must be
    // dropped. Row 348 stays blank, and the check on it would catch a picture drawn one row too
    // high.
    lines[349].assign(320, 0xFF);
    lines[350].assign(320, 0xFF);
    ASSERT_EQ(load(pcx_file(layout, lines)), PCX_OK);
    EXPECT_EQ(pc::video_get_pixel(m.video, 639, 349), 15);
    EXPECT_EQ(pc::video_get_pixel(m.video, 0, 348), 0);
}

// The decoding table: each file layout onto each kind of screen.
TEST_F(PcxTest, GivenFileLayoutsWhenLoadedOntoOtherScreensThenPixelsAreConverted) {
    struct Case {
        const char* what;
        int16_t mode;
        PcxLayout layout;
        std::vector<uint8_t> line;
        std::vector<uint8_t> expected;  // the first pixels of row 0
    };
    // Plane p adds 2 to the power p. In the 256-colour row, pixel 0 is set in planes 0, 1 and 3,
    // giving 1 + 2 + 8 = 11. Screens with fewer colours keep the low bits, so 0x15 becomes 5 on
    // sixteen colours. The byte 0x1B splits into 0, 1, 2, 3. Nonzero padding would show up as
    // stray pixels if it were taken for the next plane.
    const Case cases[] = {
        {"four planes onto two colours: plane 0 only", 17, {.planes = 4, .x_max = 7, .bytes_per_line = 2},
         {0xF0, 0, 0xCC, 0, 0xAA, 0, 0xFF, 0}, {1, 1, 1, 1, 0, 0, 0, 0}},
        {"four planes onto four colours: planes 0 and 1", 4, {.planes = 4, .x_max = 3, .bytes_per_line = 2},
         {0xA0, 0, 0xC0, 0, 0xF0, 0, 0xF0, 0}, {3, 2, 1, 0}},
        {"four planes onto 256 colours", 19, {.planes = 4, .x_max = 3, .bytes_per_line = 2},
         {0xA0, 0, 0xC0, 0, 0x10, 0, 0x80, 0}, {11, 2, 1, 4}},
        {"8 bits onto two colours: bit 0", 17, {.bits = 8, .x_max = 3, .bytes_per_line = 4},
         {0x03, 0x02, 0xFF, 0x10}, {1, 0, 1, 0}},
        {"2 bits onto 256 colours", 19, {.bits = 2, .x_max = 3, .bytes_per_line = 2},
         {0x1B, 0}, {0, 1, 2, 3}},
        {"8 bits onto a planar screen", 18, {.bits = 8, .x_max = 3, .bytes_per_line = 4},
         {0x0F, 0x15, 0x03, 0x08}, {15, 5, 3, 8}},
        {"1 bit onto mode 15: planes 0 and 1", 15, {.x_max = 7, .bytes_per_line = 2},
         {0xC0, 0}, {3, 3, 0, 0}},
        {"four planes onto mode 15: plane 0", 15, {.planes = 4, .x_max = 7, .bytes_per_line = 2},
         {0x80, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0}, {3, 0, 0, 0}},
        {"odd row with pad bytes onto planar", 18, {.planes = 4, .x_max = 7, .bytes_per_line = 2},
         {0x80, 0xEE, 0x40, 0xEE, 0x20, 0xEE, 0x10, 0xEE}, {1, 2, 4, 8, 0, 0, 0, 0}},
        {"padding wider than one byte onto planar", 18, {.planes = 4, .x_max = 7, .bytes_per_line = 4},
         {0x80, 1, 1, 1, 0x40, 1, 1, 1, 0x20, 1, 1, 1, 0x10, 1, 1, 1}, {1, 2, 4, 8, 0, 0, 0, 0}},
        {"three planes onto planar", 18, {.planes = 3, .x_max = 7, .bytes_per_line = 2},
         {0x80, 0, 0x40, 0, 0x20, 0}, {1, 2, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_mode(c.mode);
        PcxLayout layout = c.layout;
        layout.y_max = 1;
        // Black and white give the loader two distinct colours; the checks below are on pixel
        // values, not on colours.
        layout.palette = {0, 0, 0, 255, 255, 255};
        // Two lines, the second blank, show that each line takes its own bytes.
        ASSERT_EQ(load(pcx_file(layout, {c.line, std::vector<uint8_t>(c.line.size(), 0)})), PCX_OK);
        std::vector<uint8_t> row;
        for (size_t x = 0; x < c.expected.size(); ++x) row.push_back(pc::video_get_pixel(m.video, int(x), 0));
        EXPECT_EQ(row, c.expected);
        EXPECT_EQ(pc::video_get_pixel(m.video, 0, 1), 0);
    }
}

}  // namespace
