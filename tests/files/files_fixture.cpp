/*
 * Gives tests whole-file byte access, text screen contents as strings, and a clean setting for
 * each test. SetUp resets the machine, attaches the fake front end and moves into a new temporary
 * directory, so relative names land there. TearDown resets the machine again, returns to the
 * earlier directory and deletes the temporary one.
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
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string text_screen() {
    std::string screen;
    for (int row = 1; row <= pc::TEXT_ROWS; ++row) screen += text_row(row) + "\n";
    return screen;
}

void FilesTest::SetUp() {
    pc::reset_machine(m);
    install_fake_front_end(fe);
    mouse_present = -1;
    insert_mode = 1;
    // mkdtemp overwrites the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/velmora_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    previous_dir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
}

void FilesTest::TearDown() {
    pc::reset_machine(m);
    mouse_present = 0;
    // Passing an error code keeps these calls from throwing on a file system error.
    std::error_code ignored;
    std::filesystem::current_path(previous_dir, ignored);
    std::filesystem::remove_all(dir, ignored);
}

void FilesTest::answer_waits(int count) {
    for (int i = 0; i < count; ++i) append(fe, {key_press(KEY_ENTER)});
}
