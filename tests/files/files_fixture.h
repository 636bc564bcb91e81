// The fixture of the files tests: a machine in its power-on state driven by
// the console tests' fake front end, a mouse driver present, and a fresh
// temporary directory for the files a test writes.
#pragma once

#include "console/input.h"
#include "console/line_editor.h"
#include "fake_front_end.h"
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

std::vector<uint8_t> read_file_bytes(const std::string& path);
void write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Row 1 to 25 of the text screen, trailing blanks removed.
std::string text_row(int row);
// The whole text screen, rows joined by '\n'.
std::string text_screen();
// Row 1 to 30 of a graphics screen with 8 x 16 character cells, read back by
// the adapter's glyphs ('?' for a cell that holds none), trailing blanks removed.
std::string graphics_text_row(int row);

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Keys that end every wait: enough Enters for the messages a test expects.
    void answer_waits(int count);

    pc::Machine& m = pc::machine();
    FakeFrontEnd fe;
    std::filesystem::path dir;  // also the current directory during the test
    std::filesystem::path previous_dir;
};
