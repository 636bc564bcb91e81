// Runs one of the real programs headless with a script, the way a user
// automating it would, and collects what it left: exit status, standard
// error, and the snapshot files.
//
//   ProgramRun run = run_headless("velmora", {}, "key Enter\nsnapshot first\n");
//   EXPECT_EQ(run.exit_status, 3);
//   EXPECT_EQ(run.text_snapshot("first")[0].substr(0, 13), "Velmora  1.12");
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

struct ProgramRun {
    int exit_status = -1;
    std::string standard_error;
    std::string snapshot_dir;
    // The 25 lines of a text snapshot, or none when it was not written.
    std::vector<std::string> text_snapshot(const std::string& name) const;
    std::string snapshot_path(const std::string& name, const char* extension) const;
};

struct RunOptions {
    std::vector<std::string> args;               // after the program's path
    std::map<std::string, std::string> env;      // added to the environment
    std::string working_dir;                     // default: a fresh temp dir
    std::string program_path;                    // default: VELMORA_BIN_DIR/<program>
};

// Writes the script into a fresh directory, runs the program there with
// <PROGRAM>_SCRIPT and <PROGRAM>_SNAPSHOTS pointing into it, and waits.
ProgramRun run_headless(const std::string& program, const RunOptions& options,
                        const std::string& script);

// What a program run with an argument vector printed, and its exit status
// (-1 when it did not exit normally).
struct CommandRun {
    int status = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs args[0] with the argument vector `args` in `dir` (empty: the caller's
// directory), with `env` as its whole environment (null: the caller's),
// standard input /dev/null, and its output captured in files of a directory
// of its own (never in `dir`, whose listing a test may check), and waits.
CommandRun run_command(const std::vector<std::string>& args, const std::string& dir = {},
                       const std::vector<std::string>* env = nullptr);

// A fresh empty directory under the system's temp dir, removed when the
// test program ends with every test passed.
std::string make_temp_dir();
// The names in a directory, without "." and "..".
std::set<std::string> directory_listing(const std::string& dir);

// The settings screen's marker character as a text snapshot shows it (UTF-8).
inline const std::string MARKER = "\u25BA";
// The line with every marker written as '>', so that columns count characters.
std::string plain_marker(std::string line);
// Text of row (from 1) of a text snapshot from col (from 1), the marker as '>';
// "<no snapshot NAME>" when it was not written.
std::string text_at(const ProgramRun& run, const std::string& snapshot, int row, int col, int length);
// The lines of the expected screen tests/data/e2e/NAME.txt.
std::vector<std::string> expected_screen(const std::string& name);

// Pixels and palette of an indexed PNG snapshot.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;                    // one value per pixel
    std::vector<std::array<unsigned char, 3>> palette;
    unsigned char at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
bool read_indexed_png(const std::string& path, IndexedImage* image);

// True when the text cell (row, col), 1-based, of a graphics snapshot shows
// exactly the character's glyph of the adapter's font (char_height lines
// high, 8 wide), set pixels non-zero and the rest 0.
bool cell_shows(const IndexedImage& image, int row, int col, unsigned char character,
                int char_height);
