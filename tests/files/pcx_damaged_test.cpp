// Files other programs write and damaged ones: each loads as far as it goes
// or is refused, in every kind of screen, and never writes past a buffer
// (the sanitizers watch).

#include "files/pcx.h"

#include "files_fixture.h"
#include "pcx_builder.h"

#include "display/display.h"

#include <functional>

namespace {

// A 16 x 4 one-bit picture: rows F0 0F, 0F F0, FF 00, 00 FF.
PcxLayout base_spec() {
    PcxLayout s;
    // The maxima are inclusive: 0 to 15 is 16 pixels, which at one bit each fill the 2 bytes per
    // line, and 0 to 3 is 4 rows.
    s.x_max = 15;
    s.y_max = 3;
    s.bytes_per_line = 2;
    s.palette = {0, 0, 0, 255, 255, 255};
    return s;
}
const std::vector<std::vector<uint8_t>> BASE_LINES = {{0xF0, 0x0F}, {0x0F, 0xF0}, {0xFF, 0x00}, {0x00, 0xFF}};

// Changes the header only: the image data stays the coding of BASE_LINES whatever the new fields
// claim. That is how a case gets a header that contradicts its data, such as 65535 bytes per line
// over four lines of 2 bytes.
std::vector<uint8_t> with_spec(const std::function<void(PcxLayout&)>& change) {
    PcxLayout s = base_spec();
    change(s);
    return pcx_file(s, BASE_LINES);
}

// Puts the bytes after the header as they are, without the coder, so a case can place a run, a cut
// or a stray count exactly where it wants. A literal of C0 or above must therefore be written by
// hand as a run of one, such as C1 F0.
std::vector<uint8_t> with_data(const std::vector<uint8_t>& coded, const std::function<void(PcxLayout&)>& change = {}) {
    PcxLayout s = base_spec();
    // Calling an empty std::function throws, so the default argument has to be skipped here.
    if (change) change(s);
    std::vector<uint8_t> f = pcx_header(s);
    f.insert(f.end(), coded.begin(), coded.end());
    return f;
}

// Cut to size, or padded with zero bytes up to it.
std::vector<uint8_t> resized(std::vector<uint8_t> f, size_t size) {
    f.resize(size);
    return f;
}

// One file and the status that load_pcx must return for it, the same in every screen mode the test
// tries.
struct DamagedCase {
    const char* what;
    std::vector<uint8_t> file;
    int16_t expected;
    // Pixels of row 0 to 3, 16 each, in mode 17, when the load succeeds; empty: not checked.
    std::vector<std::string> rows;
};

std::vector<DamagedCase> damaged_cases() {
    const std::vector<uint8_t> good = with_spec([](PcxLayout&) {});
    // One row of four 8-bit pixels in a single plane; y_max stays 0, which means one row because
    // the maxima are inclusive.
    std::vector<uint8_t> eight_bit = pcx_file(PcxLayout{.bits = 8, .x_max = 3, .bytes_per_line = 4}, {{1, 2, 3, 4}});
    std::vector<uint8_t> with_trailer = eight_bit;
    append_trailer(with_trailer);
    std::vector<uint8_t> wrong_marker = eight_bit;
    append_trailer(wrong_marker, 13);
    std::vector<uint8_t> one_bit_trailer = good;
    append_trailer(one_bit_trailer);
    // A line holds 4 planes of 2 bytes, so 8 bytes in all. The picture is 8 pixels wide, so the
    // second byte of each plane is padding, and 80 sets the leftmost pixel in the first plane
    // only.
    std::vector<uint8_t> planes_trailer =
        pcx_file(PcxLayout{.planes = 4, .x_max = 7, .bytes_per_line = 2}, {{0x80, 0, 0, 0, 0, 0, 0, 0}});
    append_trailer(planes_trailer);
    const std::string ALL = "1111111111111111";
    // Data that runs out reads as FF, so missing pixels are set: in "truncated after a count byte"
    // row 1 gets 0F from the file, then the unfinished run supplies FF, giving 0000111111111111.
    // Runs ignore line ends: in "run across lines" C3 F0 fills row 0 and the first byte of row 1.
    // A run of 0 uses up its value byte and draws nothing. With 1 byte per line the right half of
    // each row has no data and stays 0; with 3 the AA bytes are padding and must not show. Cutting
    // 100 bytes off the 769-byte trailer leaves the marker, 222 whole triples and two bytes.
    return {
        {"empty", {}, PCX_ERR_NOT_PCX, {}},
        {"1 byte", {10}, PCX_ERR_ENCODING, {}},
        {"header cut at 127 bytes", resized(good, 127), PCX_OK, {ALL, ALL, ALL, ALL}},
        {"wrong manufacturer", with_spec([](PcxLayout& s) { s.manufacturer = 0; }), PCX_ERR_NOT_PCX, {}},
        {"version 0", with_spec([](PcxLayout& s) { s.version = 0; }), PCX_OK, {}},
        {"version 2", with_spec([](PcxLayout& s) { s.version = 2; }), PCX_OK, {}},
        {"version 3", with_spec([](PcxLayout& s) { s.version = 3; }), PCX_OK, {}},
        {"version 4", with_spec([](PcxLayout& s) { s.version = 4; }), PCX_OK,
         {"1111000000001111", "0000111111110000", "1111111100000000", "0000000011111111"}},
        {"encoding 0", with_spec([](PcxLayout& s) { s.encoding = 0; }), PCX_ERR_ENCODING, {}},
        {"encoding 2", with_spec([](PcxLayout& s) { s.encoding = 2; }), PCX_ERR_ENCODING, {}},
        {"x max below x min", with_spec([](PcxLayout& s) { s.x_min = 20; }), PCX_ERR_LAYOUT, {}},
        {"y max below y min", with_spec([](PcxLayout& s) { s.y_min = 9; }), PCX_ERR_LAYOUT, {}},
        {"top-left corner at 100, 50", with_spec([](PcxLayout& s) { s.x_min = 100; s.x_max = 115; s.y_min = 50; s.y_max = 53; }),
         PCX_OK, {"1111000000001111", "0000111111110000", "1111111100000000", "0000000011111111"}},
        {"65535 x 65535 in 200 bytes", resized(with_spec([](PcxLayout& s) { s.x_max = 65535; s.y_max = 65535; s.bytes_per_line = 8192; }), 200),
         PCX_OK, {}},
        {"bits 0", with_spec([](PcxLayout& s) { s.bits = 0; }), PCX_ERR_LAYOUT, {}},
        {"bits 3", with_spec([](PcxLayout& s) { s.bits = 3; }), PCX_ERR_LAYOUT, {}},
        {"bits 16", with_spec([](PcxLayout& s) { s.bits = 16; }), PCX_ERR_LAYOUT, {}},
        {"planes 0", with_spec([](PcxLayout& s) { s.planes = 0; }), PCX_ERR_LAYOUT, {}},
        {"planes 3", with_spec([](PcxLayout& s) { s.planes = 3; }), PCX_OK, {}},
        {"planes 16", with_spec([](PcxLayout& s) { s.planes = 16; }), PCX_ERR_LAYOUT, {}},
        {"8 bits in 3 planes", with_spec([](PcxLayout& s) { s.bits = 8; s.planes = 3; }), PCX_ERR_LAYOUT, {}},
        {"bytes per line 0", with_spec([](PcxLayout& s) { s.bytes_per_line = 0; }), PCX_ERR_LAYOUT, {}},
        {"bytes per line too small", with_data({0xC1, 0xF0, 0x0F, 0xC1, 0xFF, 0x00}, [](PcxLayout& s) { s.bytes_per_line = 1; }),
         PCX_OK, {"1111000000000000", "0000111100000000", "1111111100000000", "0000000000000000"}},
        {"bytes per line odd", with_data({0xC1, 0xF0, 0x0F, 0xAA, 0x0F, 0xC1, 0xF0, 0xAA}, [](PcxLayout& s) { s.bytes_per_line = 3; s.y_max = 1; }),
         PCX_OK, {"1111000000001111", "0000111111110000", "", ""}},
        {"bytes per line 65535", with_spec([](PcxLayout& s) { s.bytes_per_line = 65535; }), PCX_OK,
         {"1111000000001111", ALL, ALL, ALL}},
        {"truncated mid-run", with_data({0xC1, 0xF0, 0x0F, 0xC5}), PCX_OK, {"1111000000001111", ALL, ALL, ALL}},
        {"truncated after a count byte", with_data({0xC1, 0xF0, 0x0F, 0x0F, 0xC1}), PCX_OK,
         {"1111000000001111", "0000111111111111", ALL, ALL}},
        {"run across lines", with_data({0xC3, 0xF0, 0x0F, 0xC1, 0xFF, 0x00, 0x00, 0xC1, 0xFF}), PCX_OK,
         {"1111000011110000", "1111000000001111", "1111111100000000", "0000000011111111"}},
        {"a run of 0", with_data({0xC0, 0x55, 0xC1, 0xF0, 0x0F, 0x0F, 0xC1, 0xF0, 0xC1, 0xFF, 0x00, 0x00, 0xC1, 0xFF}), PCX_OK,
         {"1111000000001111", "0000111111110000", "1111111100000000", "0000000011111111"}},
        {"8 bits, trailer missing", eight_bit, PCX_OK, {}},
        {"8 bits with trailer", with_trailer, PCX_OK, {}},
        {"8 bits, wrong marker", wrong_marker, PCX_OK, {}},
        {"8 bits, trailer truncated", resized(with_trailer, with_trailer.size() - 100), PCX_OK, {}},
        {"one bit with a trailer", one_bit_trailer, PCX_OK, {}},
        {"four planes with a trailer", planes_trailer, PCX_OK, {}},
    };
}

class PcxDamagedTest : public FilesTest {};

TEST_F(PcxDamagedTest, GivenDamagedAndForeignFilesWhenLoadedOnEveryScreenThenTheyLoadOrAreRefused) {
    for (const DamagedCase& c : damaged_cases()) {
        SCOPED_TRACE(c.what);
        write_file_bytes(path("D.PCX"), c.file);
        // The status must not depend on the screen, so the same file is loaded in six modes before
        // any pixel is looked at.
        for (int16_t mode : {17, 4, 19, 18, 15, 8}) {
            set_video_mode(mode);
            EXPECT_EQ(load_pcx(path("D.PCX").c_str(), 0, 0, IMAGE_COPY, nullptr, 0), c.expected) << mode;
        }
        // Refused files have no rows, and neither do those where only the status matters. The
        // others are loaded once more in mode 17, because the loop above ended in another mode and
        // the expected strings describe two-colour pixels.
        if (c.rows.empty()) continue;
        set_video_mode(17);
        ASSERT_EQ(load_pcx(path("D.PCX").c_str(), 0, 0, IMAGE_COPY, nullptr, 0), PCX_OK);
        for (int y = 0; y < 4; ++y) {
            // An empty string leaves its row unchecked, as for the odd line size case, whose
            // picture has only two rows.
            if (c.rows[size_t(y)].empty()) continue;
            std::string row;
            // Pixels are 0 or 1 in this mode, so adding the value to '0' gives the digit used in
            // the table.
            for (int x = 0; x < 16; ++x) row += char('0' + pc::video_get_pixel(m.video, x, y));
            EXPECT_EQ(row, c.rows[size_t(y)]) << "row " << y;
        }
    }
}

TEST_F(PcxDamagedTest, GivenHugeDeclaredPictureInATinyFileWhenLoadedThenTheScreenIsFilledAsTheEndOfFileReads) {
    // After the 128-byte header only 72 bytes are left. Even if all were pairs with the longest
    // run of 63, they would give 36 x 63 = 2268 bytes, short of the 8192 in one line, so the data
    // ends within row 0 and every later row comes from reading past the end.
    write_file_bytes(path("HUGE.PCX"), resized(with_spec([](PcxLayout& s) {
                         s.x_max = 65535;
                         s.y_max = 65535;
                         s.bytes_per_line = 8192;
                     }), 200));
    set_video_mode(17);
    ASSERT_EQ(load_pcx(path("HUGE.PCX").c_str(), 0, 0, IMAGE_COPY, nullptr, 0), PCX_OK);
    // Both ends of the bottom row must be set, which shows that the loader kept drawing FF bytes
    // down to the last line of the screen and across its full width, instead of stopping where the
    // file did.
    EXPECT_EQ(pc::video_get_pixel(m.video, 639, 479), 1);
    EXPECT_EQ(pc::video_get_pixel(m.video, 0, 479), 1);
}

}  // namespace
