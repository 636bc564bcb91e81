/*
 * Gives tests whole-file byte access, reads the machine's screen back as strings, and prepares and
 * clears the surroundings of each test. Text rows come straight from the character cells, while
 * graphics rows are recognised by comparing pixels with the ROM font. SetUp and TearDown both
 * reset the machine that the row readers look at, so a screen must be read before its test ends.
 */
#include "files_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

std::vector<uint8_t> read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string text_row(int row) {
    std::string line;
    for (int col = 0; col < pc::TEXT_COLUMNS; ++col)
        line += char(pc::machine().video.text[size_t((row - 1) * pc::TEXT_COLUMNS + col)].character);
    // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole string is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string text_screen() {
    std::string screen;
    for (int row = 1; row <= pc::TEXT_ROWS; ++row) screen += text_row(row) + "\n";
    return screen;
}

std::string graphics_text_row(int row) {
    constexpr int CELL_WIDTH_PX = 8;
    constexpr int CELL_HEIGHT_PX = 16;
    const pc::VideoAdapter& v = pc::machine().video;
    const uint8_t* glyphs = pc::rom_font(CELL_HEIGHT_PX);
    const auto cell_holds = [&](int col, int character) {
        const uint8_t* glyph = glyphs + character * CELL_HEIGHT_PX;
        for (int y = 0; y < CELL_HEIGHT_PX; ++y) {
            for (int x = 0; x < CELL_WIDTH_PX; ++x) {
                const bool on = pc::video_get_pixel(v, col * CELL_WIDTH_PX + x, (row - 1) * CELL_HEIGHT_PX + y) != 0;
                // Bit 7 is the leftmost pixel: x = 0 shifts by 7, x = 7 by 0. Any nonzero colour
                // counts as lit.
                if (on != (((glyph[y] >> (7 - x)) & 1) != 0)) return false;
            }
        }
        return true;
    };
    std::string line;
    for (int col = 0; col < v.info.pixels_across / CELL_WIDTH_PX; ++col) {
        char shown = '?';
        for (int character = ' '; character < 0x7F; ++character) {
            if (cell_holds(col, character)) {
                shown = char(character);
                break;
            }
        }
        line += shown;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

void FilesTest::SetUp() {
    pc::reset_machine(m);
    install_fake_front_end(fe);
    mouse_present = -1;
    insert_mode = 1;
    // mkdtemp overwrites the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/velmora_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    previous_dir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
}

void FilesTest::TearDown() {
    pc::reset_machine(m);
    mouse_present = 0;
    std::error_code ignored;
    // The test directory is left before it is deleted, and the error_code overloads report a
    // failure without throwing.
    std::filesystem::current_path(previous_dir, ignored);
    std::filesystem::remove_all(dir, ignored);
}

void FilesTest::answer_waits(int count) {
    for (int i = 0; i < count; ++i) append(fe, {key_press(KEY_ENTER)});
}
