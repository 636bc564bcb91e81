// File names with characters beyond ASCII, end to end: typed in code page 437
// and stored in UTF-8, listed from UTF-8 in code page 437 (a mark for a
// character without a form there), and a clicked name retrieves its file.

#include "program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string UBER = "\xC3\xBC" "ber.REL";              // über.REL in UTF-8
const std::string NIHON = "\xE6\x97\xA5\xE6\x9C\xAC.REL";   // 日本.REL: no code page 437 form

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The function text of a relation file.
std::string function_of(const std::string& file) {
    constexpr size_t FUNCTION_OFFSET = 40;
    if (file.size() <= FUNCTION_OFFSET) return "<short file>";
    return file.substr(FUNCTION_OFFSET, file.find('\0', FUNCTION_OFFSET) - FUNCTION_OFFSET);
}

bool row_has(const ProgramRun& run, const std::string& snapshot, int row, const std::string& text) {
    const std::vector<std::string> screen = run.text_snapshot(snapshot);
    return screen.size() == 25 && screen[size_t(row - 1)].find(text) != std::string::npos;
}

TEST(HostNamesE2e, GivenAccentedAndForeignNamesWhenTypedListedAndClickedThenTheyRoundTrip) {
    const std::string dir = make_temp_dir();
    RunOptions options;
    options.working_dir = dir;

    // Given a relation saved under a name typed with "ü"
    const ProgramRun save = run_headless("velmora", options,
                                         "type x<1\nkey Ctrl+S\ntype \xC3\xBC" "ber\nkey Enter\nkey Ctrl+Q\n");
    ASSERT_EQ(save.exit_status, 0) << save.standard_error;
    // Then the host has it under its UTF-8 name
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    ASSERT_EQ(names, std::vector<std::string>{UBER});
    EXPECT_EQ(function_of(read_file(fs::path(dir) / UBER)), "x<1");

    // Given a second relation file that the host named in characters code page 437 lacks
    std::string other = read_file(fs::path(dir) / UBER);
    other.replace(40, 3, "y>2");
    std::ofstream(fs::path(dir) / NIHON, std::ios::binary) << other;

    // When the Retrieve prompt lists them and each is clicked twice
    const ProgramRun retrieve = run_headless("velmora", options,
                                             "key Ctrl+R\nsnapshot listing\n"
                                             "cell 5 14\nclick left\nclick left\nsnapshot nihon\n"
                                             "key Ctrl+R\n"
                                             "cell 5 1\nclick left\nclick left\nsnapshot uber\n"
                                             "key Ctrl+Q\n");
    ASSERT_EQ(retrieve.exit_status, 0) << retrieve.standard_error;
    // Then über is listed as it is spelt, 日本 with a mark for each character
    EXPECT_TRUE(row_has(retrieve, "listing", 5, "\xC3\xBC" "ber.REL     \xE2\x96\xA0\xE2\x96\xA0.REL"))
        << retrieve.text_snapshot("listing")[4];
    // and each click retrieved its own file
    EXPECT_TRUE(row_has(retrieve, "nihon", 5, "0 = y>2")) << retrieve.text_snapshot("nihon")[4];
    EXPECT_TRUE(row_has(retrieve, "uber", 5, "0 = x<1")) << retrieve.text_snapshot("uber")[4];
    fs::remove_all(dir);
}

// Host names that list alike (a mark for each byte that is no UTF-8, and
// for the mark's own character) each stay the file of their own line.
TEST(HostNamesE2e, GivenNamesListedAlikeWhenEachLineIsClickedThenItsOwnFileIsSavedAndRetrieved) {
    struct Case {
        const char* what;
        std::string first, second;  // host names, in the listing's order
        std::string listed;         // how both lines read
    };
    const Case cases[] = {
        {"the mark's own character and a byte that is no UTF-8", "\xE2\x96\xA0.REL", "\xFF.REL",
         "\xE2\x96\xA0.REL"},
        {"two bytes that are no UTF-8, either way round", "\xFE\xFF.REL", "\xFF\xFE.REL",
         "\xE2\x96\xA0\xE2\x96\xA0.REL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = make_temp_dir();
        RunOptions options;
        options.working_dir = dir;
        // Given two relation files whose names list alike
        const ProgramRun made = run_headless("velmora", options,
                                             "type x<1\nkey Ctrl+S\ntype model\nkey Enter\nkey Ctrl+Q\n");
        ASSERT_EQ(made.exit_status, 0) << made.standard_error;
        const std::string model = read_file(fs::path(dir) / "model.REL");
        fs::remove(fs::path(dir) / "model.REL");
        std::ofstream(fs::path(dir) / c.first, std::ios::binary) << model;
        std::string other = model;
        other.replace(40, 3, "y>2");
        std::ofstream(fs::path(dir) / c.second, std::ios::binary) << other;

        // When a new relation is saved onto the second line, then each line is retrieved
        const ProgramRun run = run_headless("velmora", options,
                                            "key Backspace\nkey Backspace\nkey Backspace\ntype x<3\n"
                                            "key Ctrl+S\nsnapshot listing\ncell 5 14\nclick left\nclick left\n"
                                            "key Ctrl+R\ncell 5 1\nclick left\nclick left\nsnapshot first\n"
                                            "key Ctrl+R\ncell 5 14\nclick left\nclick left\nsnapshot second\n"
                                            "key Ctrl+Q\n");
        ASSERT_EQ(run.exit_status, 0) << run.standard_error;
        const auto cells = size_t(std::count_if(c.listed.begin(), c.listed.end(), [](char b) { return (b & 0xC0) != 0x80; }));
        EXPECT_TRUE(row_has(run, "listing", 5, c.listed + std::string(13 - cells, ' ') + c.listed))
            << run.text_snapshot("listing")[4];
        // Then the save replaced the second file only, and each click retrieved its own file
        EXPECT_EQ(function_of(read_file(fs::path(dir) / c.first)), "x<1");
        EXPECT_EQ(function_of(read_file(fs::path(dir) / c.second)), "x<3");
        EXPECT_TRUE(row_has(run, "first", 5, "0 = x<1")) << run.text_snapshot("first")[4];
        EXPECT_TRUE(row_has(run, "second", 5, "0 = x<3")) << run.text_snapshot("second")[4];
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "no other file was made";
        fs::remove_all(dir);
    }
}

}  // namespace
