// The settings screen's file commands, end to end: Save and Retrieve of a
// relation data file (the script is tests/data/e2e/files/save_retrieve.script),
// a file that is no relation file, Save-PCX of a plot read back by Pillow and
// by Retrieve-PCX in a fresh run, and the file prompt's listing and clicks.
// Every run works in a directory of its own, where the files are looked at.

#include "fifo_feeder.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* PYTHON3 = "/usr/bin/python3";

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<uint8_t> read_bytes(const std::string& path) {
    const std::string text = read_text(path);
    return {text.begin(), text.end()};
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The marker shown as '>', so that columns count one byte each.
std::vector<std::string> with_plain_marker(std::vector<std::string> screen) {
    for (std::string& line : screen)
        line = plain_marker(line);
    return screen;
}

// A snapshot's 25 lines, or none.
std::vector<std::string> screen_of(const ProgramRun& run, const std::string& snapshot) {
    return with_plain_marker(run.text_snapshot(snapshot));
}

std::string row_of(const ProgramRun& run, const std::string& snapshot, int row) {
    const std::vector<std::string> screen = screen_of(run, snapshot);
    if (screen.size() != 25) return "<no snapshot " + snapshot + ">";
    return screen[size_t(row - 1)];
}

// The settings screen's rows without the marker cells (columns 1, 21 and 41,
// and the command bar's marker cells), so that two screens compare by content.
std::vector<std::string> settings_without_markers(const std::vector<std::string>& screen) {
    std::vector<std::string> rows = screen;
    for (std::string& row : rows)
        for (size_t col : {0, 20, 40, 7, 14, 21, 28, 39, 51, 66})
            if (col < row.size() && row[col] == '>') row[col] = ' ';
    return rows;
}

double double_at(const std::vector<uint8_t>& bytes, size_t offset) {
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i) bits |= uint64_t(bytes[offset + i]) << (8 * i);
    return std::bit_cast<double>(bits);
}

unsigned word_at(const std::vector<uint8_t>& bytes, size_t offset) {
    return unsigned(bytes[offset]) | unsigned(bytes[offset + 1]) << 8;
}

std::string text_at(const std::vector<uint8_t>& bytes, size_t offset) {
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset));
}

// Pillow's view of a picture: "FORMAT MODE WIDTH HEIGHT" on the first line,
// then one character per pixel, '1' where the pixel value is not 0.
constexpr const char* PILLOW_BITS = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
print(im.format, im.mode, im.size[0], im.size[1])
sys.stdout.write("".join("1" if p else "0" for p in im.getdata()))
)";

struct PillowPicture {
    std::string header;  // "PCX 1 640 480"
    std::string bits;
};

bool pillow_available() {
    return run_command({PYTHON3, "-c", "import PIL"}).status == 0;
}

PillowPicture read_with_pillow(const std::string& picture) {
    PillowPicture result;
    const CommandRun run = run_command({PYTHON3, "-c", PILLOW_BITS, picture});
    if (run.status != 0) return result;
    const std::string& text = run.out;
    const size_t end_of_header = text.find('\n');
    result.header = text.substr(0, end_of_header);
    if (end_of_header != std::string::npos) result.bits = text.substr(end_of_header + 1);
    return result;
}

std::string bits_of(const IndexedImage& image) {
    std::string bits;
    for (unsigned char value : image.pixels) bits += value != 0 ? '1' : '0';
    return bits;
}

// Pixels that differ, leaving out the outermost frame of the screen when
// asked: the plot's view draws its zoom box along the screen's edges.
int differing_pixels(const std::string& a, const std::string& b, int width, int height, bool skip_frame) {
    if (a.size() != b.size() || a.size() != size_t(width) * size_t(height)) return -1;
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (skip_frame && (x == 0 || y == 0 || x == width - 1 || y == height - 1)) continue;
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            differing += a[i] != b[i];
        }
    return differing;
}

RunOptions in_dir(const std::string& dir) {
    RunOptions options;
    options.working_dir = dir;
    return options;
}

}  // namespace

TEST(FilesE2e, SaveThenRetrieveBringsBackTheTypedSettings) {
    // Given settings typed and saved as DISC, then all of them changed
    const std::string dir = make_temp_dir();
    const std::string script = read_text(std::string(VELMORA_TEST_DATA_DIR) + "/e2e/files/save_retrieve.script");
    ASSERT_FALSE(script.empty());

    // When DISC is retrieved
    ProgramRun run = run_headless("velmora", in_dir(dir), script);
    ASSERT_EQ(run.exit_status, 3) << run.standard_error;

    // Then the change showed on every line that the retrieve must restore
    const std::vector<std::string> saved = settings_without_markers(screen_of(run, "saved"));
    const std::vector<std::string> changed = settings_without_markers(screen_of(run, "changed"));
    const std::vector<std::string> retrieved = settings_without_markers(screen_of(run, "retrieved"));
    ASSERT_EQ(saved.size(), 25u);
    ASSERT_EQ(changed.size(), 25u);
    ASSERT_EQ(retrieved.size(), 25u);
    for (int row : {4, 5, 7, 10, 11, 12, 13, 22, 23})
        EXPECT_NE(changed[size_t(row - 1)], saved[size_t(row - 1)]) << "row " << row;

    // and the retrieve prompt offered the saved name with its extension
    EXPECT_EQ(row_of(run, "prompt", 3), std::string("Files matching *.REL:").append(59, ' '));
    EXPECT_EQ(row_of(run, "prompt", 7).substr(0, 26), "Enter file name: DISC.REL ");

    // and the settings screen shows the saved settings again, line by line
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(retrieved[size_t(row - 1)], saved[size_t(row - 1)]) << "row " << row;
    EXPECT_EQ(row_of(run, "retrieved", 25).substr(28, 9), ">Retrieve");

    // and the file is the record as typed
    EXPECT_FALSE(std::filesystem::exists(dir + "/DISC"));
    const std::vector<uint8_t> file = read_bytes(dir + "/DISC.REL");
    ASSERT_EQ(file.size(), 524u);
    EXPECT_EQ(file[0], 0x52);
    EXPECT_EQ(file[1], 0x00);
    EXPECT_EQ(double_at(file, 2), -5.0);    // x min
    EXPECT_EQ(double_at(file, 10), -3.5);   // y min
    EXPECT_EQ(double_at(file, 18), 6.0);    // x max
    EXPECT_EQ(double_at(file, 26), 2.25);   // y max
    EXPECT_EQ(file[34], 8);                 // horizontal resolution
    EXPECT_EQ(file[35], 6);                 // vertical resolution
    EXPECT_EQ(file[37], 3);                 // x, y, r
    EXPECT_EQ(file[38], 0);
    EXPECT_EQ(file[39], 1);
    EXPECT_EQ(text_at(file, 40), "x^2+y^2<r*r");
    EXPECT_EQ(word_at(file, 242), 3u);      // axes and grid, algebraic
    EXPECT_EQ(text_at(file, 244 + 2 * 28), "r");
    EXPECT_EQ(double_at(file, 244 + 2 * 28 + 20), 4.0);
}

// The start of each run below: a function, other resolutions and another
// x min typed, then Ctrl+R.
const std::string TYPED_THEN_RETRIEVE =
    "type x-y\n"
    "key F4\n"
    "type 8\n"
    "key Enter\n"
    "type 6\n"
    "key F5\n"
    "key Down\n"
    "type -4\n"
    "key Ctrl+R\n";

TEST(FilesE2e, ATextFileIsRefusedAsNoRelationFile) {
    // Given a text file in the working directory
    const std::string dir = make_temp_dir();
    write_text(dir + "/NOTES.TXT", "x^2+y^2<16\n");

    // When it is retrieved
    ProgramRun run = run_headless("velmora", in_dir(dir),
                                  TYPED_THEN_RETRIEVE +
                                      "type NOTES.TXT\n"
                                      "key Enter\n"
                                      "snapshot refused\n"
                                      "key Space\n"
                                      "snapshot settings\n");

    // Then the prompt's screen carries the two messages and waits for a key
    EXPECT_EQ(row_of(run, "refused", 5).substr(0, 27), "Enter file name: NOTES.TXT ");
    EXPECT_EQ(row_of(run, "refused", 7).substr(0, 24), "Retrieving data file... ");
    EXPECT_EQ(row_of(run, "refused", 8).substr(0, 27), "Invalid Relation datafile. ");
    EXPECT_EQ(row_of(run, "settings", 25).substr(28, 9), ">Retrieve");
    EXPECT_EQ(read_text(dir + "/NOTES.TXT"), "x^2+y^2<16\n");
}

// What TYPED_THEN_RETRIEVE typed must still be on the settings screen.
void expect_typed_settings_kept(const ProgramRun& run, const std::string& snapshot) {
    EXPECT_EQ(row_of(run, snapshot, 5).substr(0, 9), " 0 = x-y ");
    EXPECT_EQ(row_of(run, snapshot, 10).substr(0, 27), " Horizontal Resolution = 8 ");
    EXPECT_EQ(row_of(run, snapshot, 11).substr(0, 27), " Vertical Resolution   = 6 ");
    EXPECT_EQ(row_of(run, snapshot, 22).substr(0, 20), " x min = -4         ");
}

TEST(FilesE2e, ARefusedFileLeavesTheTypedSettingsAsTheyWere) {
    // Given settings typed and a text file in the working directory
    const std::string dir = make_temp_dir();
    write_text(dir + "/NOTES.TXT", "x^2+y^2<16\n");

    // When the text file is retrieved and the message answered
    ProgramRun run = run_headless("velmora", in_dir(dir),
                                  TYPED_THEN_RETRIEVE +
                                      "type NOTES.TXT\n"
                                      "key Enter\n"
                                      "key Space\n"
                                      "snapshot settings\n");

    // Then nothing of the user's unsaved relation was thrown away
    expect_typed_settings_kept(run, "settings");
}

TEST(FilesE2e, AnEmptyFileIsRefusedAndChangesNothing) {
    // Given settings typed and an empty file
    const std::string dir = make_temp_dir();
    write_text(dir + "/EMPTY.REL", "");

    // When it is retrieved
    ProgramRun run = run_headless("velmora", in_dir(dir),
                                  TYPED_THEN_RETRIEVE +
                                      "type EMPTY\n"
                                      "key Enter\n"
                                      "snapshot refused\n"
                                      "key Space\n"
                                      "snapshot after\n");

    // Then it is no whole relation file: the message waits for a key, and the
    // settings screen comes back with the typed settings
    const std::vector<std::string> refused = screen_of(run, "refused");
    ASSERT_EQ(refused.size(), 25u) << run.standard_error;
    bool invalid_shown = false;
    for (const std::string& row : refused)
        invalid_shown = invalid_shown || row.rfind("Invalid Relation datafile.", 0) == 0;
    EXPECT_TRUE(invalid_shown);
    expect_typed_settings_kept(run, "after");
    EXPECT_EQ(row_of(run, "after", 25).substr(28, 9), ">Retrieve");
}

TEST(FilesE2e, TheSecondSaveTakesTheWholeNameTheFirstOneMade) {
    // Given a directory whose listing pattern fills the field, and a name saved from it
    const std::string dir = make_temp_dir();
    const std::string plots = "directory_of_the_plots_of_year_26";
    std::filesystem::create_directory(dir + "/" + plots);
    ProgramRun run = run_headless("velmora", in_dir(dir),
                                  "type x-y\n"
                                  "key Ctrl+S\n"
                                  "type " + plots + "\\*.REL\n"
                                  "key Enter\n"
                                  "type plotname\n"
                                  "key Enter\n"
                                  // When the next Save is accepted as offered
                                  "key Ctrl+S\n"
                                  "snapshot offered\n"
                                  "key Enter\n"
                                  "snapshot settings\n");
    ASSERT_EQ(run.exit_status, 3) << run.standard_error;

    // Then the field held the name from its start, and both saves wrote that one file
    EXPECT_EQ(row_of(run, "offered", 5).substr(0, 37), "Enter file name: " + plots.substr(0, 20));
    EXPECT_EQ(row_of(run, "settings", 25).substr(21, 5), ">Save");
    std::vector<std::string> saved;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/" + plots))
        saved.push_back(entry.path().filename().string());
    EXPECT_EQ(saved, std::vector<std::string>{"plotname.REL"});
    EXPECT_EQ(text_at(read_bytes(dir + "/" + plots + "/plotname.REL"), 40), "x-y");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST(FilesE2e, RetrievingFromAFifoOrADirectoryShowsTheErrorAtOnce) {
    // Given a FIFO that would hand over a whole relation record, and a directory
    const std::string dir = make_temp_dir();
    std::string record(524, '\0');
    record[0] = 'R';
    record.replace(40, 3, "y-x");
    FifoFeeder fifo(dir + "/PIPE.REL", record);
    ASSERT_TRUE(fifo.made);
    std::filesystem::create_directory(dir + "/FOLDER.REL");
    for (const char* name : {"PIPE", "FOLDER"}) {
        SCOPED_TRACE(name);
        // When settings are typed and the name retrieved
        ProgramRun run = run_headless("velmora", in_dir(dir),
                                      TYPED_THEN_RETRIEVE + "type " + name + "\n"
                                                            "key Enter\n"
                                                            "snapshot refused\n"
                                                            "key Space\n"
                                                            "snapshot settings\n");
        // Then the error waits for a key and the typed settings stay
        ASSERT_EQ(run.exit_status, 3) << run.standard_error;
        const std::vector<std::string> refused = screen_of(run, "refused");
        ASSERT_EQ(refused.size(), 25u);
        EXPECT_EQ(refused[6].substr(0, 23), "Error retrieving file. ");
        expect_typed_settings_kept(run, "settings");
    }
}

TEST(FilesE2e, SavingOntoADirectoryShowsOnlyTheError) {
    // Given a directory named as the relation file would be
    const std::string dir = make_temp_dir();
    std::filesystem::create_directory(dir + "/PLOTS.REL");

    // When the settings are saved under that name and the message answered
    ProgramRun run = run_headless("velmora", in_dir(dir),
                                  "type x-y\n"
                                  "key Ctrl+S\n"
                                  "type PLOTS\n"
                                  "key Enter\n"
                                  "snapshot error\n"
                                  "key Space\n"
                                  "snapshot settings\n");

    // Then the cleared screen says only that the save failed, and waits
    std::vector<std::string> expected(25, std::string(80, ' '));
    expected[1] = std::string("Error saving file.").append(62, ' ');
    EXPECT_EQ(screen_of(run, "error"), expected) << run.standard_error;
    EXPECT_EQ(row_of(run, "settings", 25).substr(21, 5), ">Save");
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/PLOTS.REL"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file is left";
}

TEST(FilesE2e, SavePcxWritesThePlotAndRetrievePcxShowsItAgain) {
    if (!pillow_available()) GTEST_SKIP() << PYTHON3 << " with Pillow is not installed";

    // Given a plot, when the view is left and the picture saved as DISC
    const std::string dir = make_temp_dir();
    ProgramRun saving = run_headless("velmora", in_dir(dir),
                                     "type x^2+y^2<16\n"
                                     "key Ctrl+P\n"
                                     "snapshot plot\n"
                                     "key Enter\n"
                                     "cell 25 41\n"
                                     "click left\n"
                                     "snapshot prompt\n"
                                     "type DISC\n"
                                     "key Enter\n"
                                     "snapshot settings\n");
    ASSERT_EQ(saving.exit_status, 3) << saving.standard_error;
    EXPECT_EQ(row_of(saving, "prompt", 1).substr(0, 27), "Save to File (PCX format): ");
    EXPECT_EQ(row_of(saving, "settings", 25).substr(39, 9), ">Save-PCX");

    // Then DISC.PCX is a one-bit, one-plane PCX of the 640 x 480 screen
    const std::vector<uint8_t> file = read_bytes(dir + "/DISC.PCX");
    ASSERT_GT(file.size(), 128u);
    EXPECT_EQ(file[0], 10);
    EXPECT_EQ(file[1], 5);
    EXPECT_EQ(file[2], 1);
    EXPECT_EQ(file[3], 1);
    EXPECT_EQ(file[65], 1);
    EXPECT_EQ(word_at(file, 66), 80u);
    EXPECT_EQ(word_at(file, 8), 639u);
    EXPECT_EQ(word_at(file, 10), 479u);

    // and Pillow reads the plot's bits from it
    IndexedImage plot;
    ASSERT_TRUE(read_indexed_png(saving.snapshot_path("plot", ".png"), &plot));
    ASSERT_EQ(plot.width, 640);
    ASSERT_EQ(plot.height, 480);
    const PillowPicture saved = read_with_pillow(dir + "/DISC.PCX");
    EXPECT_EQ(saved.header, "PCX 1 640 480");
    EXPECT_EQ(differing_pixels(saved.bits, bits_of(plot), 640, 480, true), 0);
    EXPECT_NE(saved.bits.find('1'), std::string::npos);

    // When a fresh run retrieves it, answers the picture and asks for View
    ProgramRun loading = run_headless("velmora", in_dir(dir),
                                      "cell 25 53\n"
                                      "click left\n"
                                      "snapshot prompt\n"
                                      "type DISC\n"
                                      "key Enter\n"
                                      "snapshot loaded\n"
                                      "key Space\n"
                                      "snapshot settings\n"
                                      "key Ctrl+V\n"
                                      "snapshot view\n");
    ASSERT_EQ(loading.exit_status, 3) << loading.standard_error;

    // Then the prompt listed it, and both pictures are the saved one
    EXPECT_EQ(row_of(loading, "prompt", 1).substr(0, 33), "Retrieve from File (PCX format): ");
    EXPECT_EQ(row_of(loading, "prompt", 5).substr(0, 13), "DISC.PCX     ");
    EXPECT_EQ(row_of(loading, "settings", 25).substr(51, 13), ">Retrieve-PCX");
    for (const char* snapshot : {"loaded", "view"}) {
        IndexedImage shown;
        ASSERT_TRUE(read_indexed_png(loading.snapshot_path(snapshot, ".png"), &shown)) << snapshot;
        EXPECT_EQ(differing_pixels(bits_of(shown), saved.bits, 640, 480, false), 0) << snapshot;
    }
}

// The prompt of Save with eight relation files (and one other file) in the
// directory: the listing, and where a click lands.
class FilePromptClicks : public testing::Test {
protected:
    void SetUp() override {
        dir = make_temp_dir();
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H"})
            write_text(dir + "/" + name + ".REL", "old\n");
        write_text(dir + "/NOTES.TXT", "x\n");
    }
    std::string dir;
};

TEST_F(FilePromptClicks, TheListingHasTheMatchingNamesIn13ColumnSteps) {
    // When the Save prompt opens
    ProgramRun run = run_headless("velmora", in_dir(dir), "key Ctrl+S\nsnapshot listing\n");

    // Then the matching names stand six to a row, 13 columns apart
    EXPECT_EQ(row_of(run, "listing", 1).substr(0, 14), "Save to File: ");
    EXPECT_EQ(row_of(run, "listing", 3), std::string("Files matching *.REL:").append(59, ' '));
    std::string first_row, second_row;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) first_row += std::string(name) + ".REL        ";
    for (const char* name : {"G", "H"}) second_row += std::string(name) + ".REL        ";
    EXPECT_EQ(row_of(run, "listing", 5), first_row + "  ");
    EXPECT_EQ(row_of(run, "listing", 6), second_row + std::string(80 - second_row.size(), ' '));
    EXPECT_EQ(row_of(run, "listing", 8).substr(0, 18), "Enter file name:  ");
}

TEST_F(FilePromptClicks, AClickPutsTheNameUnderItIntoTheField) {
    struct Case {
        int row, col;
        const char* field;  // after typing ZZ and clicking
    };
    const Case cases[] = {
        {5, 1, "A.REL"},  {5, 13, "A.REL"}, {5, 14, "B.REL"}, {5, 78, "F.REL"},
        {6, 26, "H.REL"},
        // Beyond the last name, on the heading, below the names: ignored.
        {6, 27, "ZZ"},    {3, 5, "ZZ"},     {7, 1, "ZZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.row) + " " + std::to_string(c.col));
        ProgramRun run = run_headless("velmora", in_dir(dir),
                                      "key Ctrl+S\n"
                                      "type ZZ\n"
                                      "cell " + std::to_string(c.row) + " " + std::to_string(c.col) + "\n"
                                      "click left\n"
                                      "snapshot field\n");
        const std::string field = std::string("Enter file name: ") + c.field + " ";
        EXPECT_EQ(row_of(run, "field", 8).substr(0, field.size()), field);
    }
}

TEST_F(FilePromptClicks, ASecondClickOnTheSameNameChoosesIt) {
    // When H.REL is clicked twice in the Save prompt
    ProgramRun run = run_headless("velmora", in_dir(dir),
                                  "type x-y\n"
                                  "key Ctrl+S\n"
                                  "cell 6 14\n"
                                  "click left\n"
                                  "click left\n"
                                  "snapshot settings\n");

    // Then the settings are saved into H.REL, and no other file is touched
    EXPECT_EQ(row_of(run, "settings", 25).substr(21, 5), ">Save");
    const std::vector<uint8_t> file = read_bytes(dir + "/H.REL");
    ASSERT_EQ(file.size(), 524u);
    EXPECT_EQ(text_at(file, 40), "x-y");
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
        EXPECT_EQ(read_text(dir + "/" + name + ".REL"), "old\n") << name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 9);
}
