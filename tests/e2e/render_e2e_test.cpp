// velmora-render end to end: the real program run on the command line, its
// pictures read back (by our PNG reader, and by Pillow for the large ones),
// compared with velmora's own plot of the same settings, with itself on
// other thread counts, and its failures checked for their message, status
// and the files they leave (none).

#include "fifo_feeder.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

const std::string RENDER = std::string(VELMORA_BIN_DIR) + "/velmora-render";

// A fresh directory for the pictures.
std::string picture_dir() {
    const std::string dir = make_temp_dir() + "/pictures";
    mkdir(dir.c_str(), 0755);
    return dir;
}

CommandRun render(const std::string& dir, std::vector<std::string> args) {
    args.insert(args.begin(), RENDER);
    args.push_back("--quiet");
    return run_command(args, dir);
}

IndexedImage read_png(const std::string& path) {
    IndexedImage image;
    EXPECT_TRUE(read_indexed_png(path, &image)) << path;
    return image;
}

// The pixels (0 or not) at which two pictures differ; -1 when their sizes do.
long differing_pixels(const IndexedImage& a, const IndexedImage& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    long differ = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differ += (a.pixels[i] != 0) != (b.pixels[i] != 0);
    return differ;
}

// velmora's settings-screen keys for the same choices.
struct VelmoraCase {
    const char* name;
    const char* relation;
    std::vector<std::string> render_args;
    std::string keys;  // between typing the relation and Ctrl+P
};

}  // namespace

TEST(RenderE2e, At640x480ThePictureIsVelmorasPlot) {
    const VelmoraCase cases[] = {
        {"defaults", "sin(x*y) > cos(x)", {}, ""},
        {"grid", "x^2 + y^2 < 16", {"--grid"}, "key F4\nkey Down\nkey Down\nkey Down\nkey Space\n"},
        {"no axes", "y > x^3 - x", {"--no-axes"}, "key F4\nkey Down\nkey Down\nkey Space\n"},
        {"area", "sqrt(x) > y",
         {"--area=1,-3,6,0.5"},
         "key F5\nkey Down\ntype 1\nkey Enter\ntype 6\nkey Enter\ntype -3\nkey Enter\ntype 0.5\n"},
    };
    for (const VelmoraCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Given velmora's plot of the relation, shown again by View (without
        // the view's zoom box)
        const ProgramRun velmora = run_headless(
            "velmora", {}, std::string("type ") + c.relation + "\n" + c.keys + "key Ctrl+P\nkey Esc\nkey Ctrl+V\nsnapshot view\n");
        const IndexedImage plot = read_png(velmora.snapshot_path("view", ".png"));
        ASSERT_EQ(plot.width, 640);

        // When velmora-render draws the same settings
        const std::string dir = picture_dir();
        std::vector<std::string> args{c.relation, "-o", "same.png"};
        args.insert(args.end(), c.render_args.begin(), c.render_args.end());
        const CommandRun run = render(dir, args);
        ASSERT_EQ(run.status, 0) << run.err;

        // Then every pixel is the same: caption, axes, ticks, labels, textures
        const IndexedImage picture = read_png(dir + "/same.png");
        EXPECT_EQ(differing_pixels(plot, picture), 0);
        EXPECT_EQ(picture.palette, plot.palette);
    }
}

TEST(RenderE2e, TheSamePictureOnOneThreadAndOnEight) {
    const std::string dir = picture_dir();
    for (const char* extension : {".png", ".pcx"}) {
        SCOPED_TRACE(extension);
        // Given a picture with many tiles, blocks that do not divide it and
        // edges everywhere
        const std::vector<std::string> common{"sin(x*y) > cos(x)", "--size", "1500x1001", "--resolution", "7x5",
                                              "--grid"};
        // When it is drawn on one thread and on eight
        std::vector<std::string> one = common, eight = common;
        one.insert(one.end(), {"--threads", "1", "-o", std::string("one") + extension});
        eight.insert(eight.end(), {"--threads", "8", "-o", std::string("eight") + extension});
        ASSERT_EQ(render(dir, one).status, 0);
        ASSERT_EQ(render(dir, eight).status, 0);
        // Then the two files are identical byte for byte
        const std::string a = read_file(dir + "/one" + extension);
        EXPECT_GT(a.size(), 1000u);
        EXPECT_TRUE(a == read_file(dir + "/eight" + extension));
    }
}

namespace {

// Pillow's view of a picture: "MODE WIDTH HEIGHT" and, for the probes given
// as x,y pairs, the pixel values there.
constexpr const char* PILLOW_PROBE = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
im.load()
print(im.mode, im.size[0], im.size[1])
px = im.load()
coords = [int(v) for v in sys.argv[2:]]
print(" ".join(str(1 if px[coords[i], coords[i + 1]] else 0) for i in range(0, len(coords), 2)))
)";

struct Probe {
    int x, y;
    int value;
};

// The textures anchored to the picture: the checkerboard sets (x + y) even,
// the dots x and y multiples of 4.
std::vector<Probe> texture_probes(int left, int top, bool checkerboard) {
    std::vector<Probe> probes;
    for (int y = top; y < top + 8; ++y)
        for (int x = left; x < left + 8; ++x)
            probes.push_back({x, y, checkerboard ? (x + y) % 2 == 0 : x % 4 == 0 && y % 4 == 0});
    return probes;
}

}  // namespace

TEST(RenderE2e, A4kPictureReadByPillowHasItsSizeAndTextures) {
    if (std::string(RENDER_TEST_PYTHON3).empty() || run_command({RENDER_TEST_PYTHON3, "-c", "import PIL"}).status != 0)
        GTEST_SKIP() << "python3 with Pillow is not installed";
    const std::string dir = picture_dir();
    for (const char* name : {"circle.png", "circle.pcx"}) {
        SCOPED_TRACE(name);
        // Given the circle of radius 4 drawn at 3840 x 2160 over the default
        // area (y from -7.5 to 7.5, stretched)
        ASSERT_EQ(render(dir, {"x^2 + y^2 < 16", "--size", "3840x2160", "-o", name}).status, 0);

        // When Pillow reads it, probing 8 x 8 cells inside the circle (near
        // (1.5, 1.5): column 2207, row 863) and outside (near (-8, -6):
        // column 384, row 1943), away from axes and labels
        std::vector<Probe> probes = texture_probes(2200, 856, true);
        const std::vector<Probe> outside = texture_probes(384, 1936, false);
        probes.insert(probes.end(), outside.begin(), outside.end());
        std::vector<std::string> args{RENDER_TEST_PYTHON3, "-c", PILLOW_PROBE, dir + "/" + name};
        std::string expected;
        for (const Probe& p : probes) {
            args.push_back(std::to_string(p.x));
            args.push_back(std::to_string(p.y));
            expected += (expected.empty() ? "" : " ") + std::to_string(p.value);
        }
        const CommandRun pillow = run_command(args, dir);
        ASSERT_EQ(pillow.status, 0) << pillow.err;

        // Then it is 3840 x 2160 with two colours, and each cell carries its
        // texture with the 8 x 8 period anchored at the picture's corner
        std::istringstream lines(pillow.out);
        std::string header, values;
        std::getline(lines, header);
        std::getline(lines, values);
        // (Pillow reads our one-bit PNG as a palette picture, the PCX as mode 1)
        EXPECT_TRUE(header == "P 3840 2160" || header == "1 3840 2160") << header;
        EXPECT_EQ(values, expected);
    }
}

namespace {

// A record with the signature and bytes of no relation after it: its text
// and variable table are noise, as in a file that is not velmora's.
std::string junk_relation_record() {
    std::string record(524, '\0');
    uint32_t state = 12345;
    for (char& c : record) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    record[0] = 'R';
    record[1] = '\0';
    return record;
}

struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string message;  // found in standard error
};

}  // namespace

TEST(RenderE2e, EveryFailureGivesItsMessageAndStatusAndLeavesNoFile) {
    const std::string dir = picture_dir();
    { std::ofstream(dir + "/TEXT.REL") << "not a relation file, not 524 bytes\n"; }
    { std::ofstream(dir + "/JUNK.REL", std::ios::binary) << junk_relation_record(); }
    mkdir((dir + "/taken.png").c_str(), 0755);
    const std::set<std::string> before = directory_listing(dir);
    const FailureCase cases[] = {
        {"does not compile", {"x,y", "-o", "out.png"}, 2, "Algebraic Error: unexepected comma"},
        {"rpn does not compile", {"--rpn", "x +", "-o", "out.png"}, 2, "RPN Error: too few arguments on stack"},
        {"nothing to draw", {"-o", "out.png"}, 64, "usage: velmora-render"},
        {"relation file without a name", {"--file", "", "-o", "out.png"}, 64, "--file needs"},
        {"unknown option before a value", {"--bogus", "x", "x<1", "-o", "out.png"}, 64, "unknown option --bogus\n"},
        {"text with a dash", {"-x>y", "-o", "out.png"}, 64, "comes after --"},
        {"a second text", {"x<1", "y<1", "-o", "out.png"}, 64, "one TEXT only"},
        {"option twice", {"x<1", "-o", "out.png", "--size", "10x10", "--size", "20x20"}, 64, "--size is given twice"},
        {"variable twice", {"x<a", "--var", "a=1", "--var", "a=2", "-o", "out.png"}, 64, "a is given twice"},
        {"axis variable", {"x<a", "--var", "x=3", "-o", "out.png"}, 64, "x runs along an axis"},
        {"axis variables not used", {"x<y", "--axes-vars", "x,b", "-o", "out.png"}, 64, "no variable b"},
        {"axis variables the same", {"x<y", "--axes-vars", "y,y", "-o", "out.png"}, 64, "two different"},
        {"aspect unknown", {"x<1", "--aspect", "wide", "-o", "out.png"}, 64, "--aspect wide"},
        {"colour unknown", {"x<1", "--colors", "white,mauve", "-o", "out.png"}, 64, "--colors white,mauve"},
        {"colours for pcx", {"x<1", "--invert", "-o", "out.pcx"}, 64, "for PNG pictures"},
        {"format unknown", {"x<1", "--format", "gif", "-o", "-"}, 64, "expected png or pcx"},
        {"format against extension", {"x<1", "--format", "pcx", "-o", "out.png"}, 64, "disagree"},
        {"sweep without a frame number", {"x<t", "--var", "t=0:1:3", "--axes-vars", "x,y", "-o", "out.png"}, 64,
         "one frame number"},
        {"sweep with a string conversion", {"x<t", "--var", "t=0:1:3", "-o", "f%s.png"}, 64, "one frame number"},
        {"sweep with two numbers", {"x<t", "--var", "t=0:1:3", "-o", "f%d-%d.png"}, 64, "one frame number"},
        {"frame number without a sweep", {"x<1", "-o", "f%03d.png"}, 64, "needs a sweep"},
        {"sweep of no frames", {"x<t", "--var", "t=0:1:0", "-o", "f%d.png"}, 64, "COUNT 1 to 100000"},
        {"two sweeps", {"x<a+b", "--var", "a=0:1:2", "--var", "b=0:1:2", "-o", "f%d.png"}, 64, "only one"},
        {"no output", {"x<1"}, 64, "usage: velmora-render"},
        {"unknown option", {"x<1", "-o", "out.png", "--colour"}, 64, "usage: velmora-render"},
        {"other extension", {"x<1", "-o", "out.gif"}, 64, ".png or .pcx"},
        {"no extension", {"x<1", "-o", "out"}, 64, ".png or .pcx"},
        {"size too large", {"x<1", "-o", "out.png", "--size", "16385x100"}, 64, "WxH"},
        {"size zero", {"x<1", "-o", "out.png", "--size", "0x100"}, 64, "WxH"},
        {"size not a size", {"x<1", "-o", "out.png", "--size", "big"}, 64, "WxH"},
        {"area of three", {"x<1", "-o", "out.png", "--area", "1,2,3"}, 64, "XMIN,YMIN,XMAX,YMAX"},
        {"area empty", {"x<1", "-o", "out.png", "--area=1,2,1,5"}, 64, "XMIN,YMIN,XMAX,YMAX"},
        {"resolution 256", {"x<1", "-o", "out.png", "--resolution", "256x4"}, 64, "HxV"},
        {"threads 0", {"x<1", "-o", "out.png", "--threads", "0"}, 64, "usage: velmora-render"},
        {"axes both ways", {"x<1", "-o", "out.png", "--axes", "--no-axes"}, 64, "usage: velmora-render"},
        {"text and file", {"x<1", "--file", "TEXT.REL", "-o", "out.png"}, 64, "usage: velmora-render"},
        {"unused variable", {"x<a", "-o", "out.png", "--var", "b=2"}, 64, "--var b=2"},
        {"variable not a number", {"x<a", "-o", "out.png", "--var", "a=two"}, 64, "NAME=VALUE"},
        {"missing relation file", {"--file", "GONE.REL", "-o", "out.png"}, 1, "GONE.REL"},
        {"relation file in another case", {"--file", "text.rel", "-o", "out.png"}, 1, "text.rel: No such file"},
        {"relation file that does not compile", {"--file", "JUNK.REL", "-o", "out.png"}, 1,
         "JUNK.REL: the relation does not compile: Algebraic Error"},
        {"invalid relation file", {"--file", "TEXT.REL", "-o", "out.png"}, 1, "TEXT.REL: is not a relation file"},
        {"unreadable relation file", {"--file", "taken.png", "-o", "out.png"}, 1, "taken.png: cannot be read"},
        {"output in no directory", {"x<1", "-o", "no/such/dir/out.png"}, 1, "no/such/dir/out.png: cannot be written"},
        {"output is a directory", {"x<1", "-o", "taken.png"}, 1, "taken.png: cannot be written"},
        {"pcx output is a directory", {"x<1", "-o", "no/such/out.pcx"}, 1, "no/such/out.pcx: cannot be written"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = render(dir, c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(directory_listing(dir), before) << "a file was left behind";
    }
}

TEST(RenderE2e, AFailedRenderLeavesTheOldPictureAsItWas) {
    const std::string dir = picture_dir();
    { std::ofstream(dir + "/old.png") << "the old picture"; }
    // A relation that does not compile leaves the old file alone; a render
    // that succeeds replaces it, and no temporary file stays behind.
    EXPECT_EQ(render(dir, {"x,y", "-o", "old.png"}).status, 2);
    EXPECT_EQ(read_file(dir + "/old.png"), "the old picture");
    EXPECT_EQ(render(dir, {"x<1", "-o", "old.png"}).status, 0);
    EXPECT_NE(read_file(dir + "/old.png"), "the old picture");
    EXPECT_EQ(directory_listing(dir), std::set<std::string>{"old.png"});
}

TEST(RenderE2e, NothingButThePictureWhenStandardErrorIsNoTerminal) {
    // A render longer than the progress line's delay in the sanitizer build,
    // its standard error a file
    const std::string dir = picture_dir();
    const CommandRun run = run_command({RENDER, "sin(x*y) > cos(x)", "--size", "2000x1000", "--resolution", "1x1",
                                        "--threads", "1", "-o", "long.png"},
                                       dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
}

TEST(RenderE2e, HelpPrintsTheWholeUsage) {
    const CommandRun run = run_command({RENDER, "--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--rpn", "--file", "--size", "--area", "--resolution", "--exact", "--axes",
                               "--no-axes", "--grid", "--var", "--threads", "--quiet", "usage: velmora-render",
                               "--axes-vars", "--no-caption", "--aspect", "--colors", "--invert", "--transparent",
                               "--format", "NAME=FROM:TO:COUNT", "--help", "--version", "first variable of TEXT runs across"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    // In the style of the suite's other programs: the usage line first, one
    // line an option, nothing of a parser's own notation
    EXPECT_EQ(run.out.rfind("usage: velmora-render", 0), 0u);
    for (const char* notation : {"TEXT TEXT", "Excludes", "REQUIRED", ":INT"})
        EXPECT_EQ(run.out.find(notation), std::string::npos) << notation;
}

TEST(RenderE2e, ARelationFileDrawsAsRetrievedAndPlotted) {
    // Given a relation file saved by velmora after typing a relation, an area
    // and a variable's value (a = 2), and the plot velmora made of it (the
    // axis variables are the first two, x and y)
    const std::string work = make_temp_dir();
    RunOptions in_work;
    in_work.working_dir = work;
    const ProgramRun velmora = run_headless(
        "velmora", in_work,
        "type sin(x) < y*a\nkey F5\nkey Down\ntype -4\nkey Enter\ntype 4\nkey Enter\ntype -3\nkey Enter\ntype 3\n"
        "key Enter\nkey F6\nkey Down\nkey Down\nkey Down\ntype 2\nkey Enter\nkey Ctrl+P\nkey Esc\nkey Ctrl+V\n"
        "snapshot view\nkey Esc\nkey Ctrl+S\ntype SINE\nkey Enter\n");
    const std::string saved = work + "/SINE.REL";
    ASSERT_TRUE(exists(saved)) << velmora.standard_error;
    const IndexedImage plot = read_png(velmora.snapshot_path("view", ".png"));

    // When velmora-render draws the file
    const std::string dir = picture_dir();
    const CommandRun run = render(dir, {"--file", saved, "-o", "sine.png"});
    ASSERT_EQ(run.status, 0) << run.err;

    // Then the picture is velmora's plot
    EXPECT_EQ(differing_pixels(plot, read_png(dir + "/sine.png")), 0);
}

TEST(RenderE2e, AnAreaWithoutExtentIsDrawnAsVelmoraShowsIt) {
    // Given a relation file whose x min and x max are both 3, saved by velmora,
    // and velmora's picture of it (the caption and the y axis, no shading)
    const std::string work = make_temp_dir();
    RunOptions in_work;
    in_work.working_dir = work;
    const ProgramRun velmora = run_headless(
        "velmora", in_work,
        "type x < y\nkey F5\nkey Down\ntype 3\nkey Enter\ntype -3\nkey Enter\ntype 3\nkey Enter\ntype 3\n"
        "key Enter\nkey Ctrl+P\nkey Esc\nkey Ctrl+V\nsnapshot view\nkey Esc\nkey Ctrl+S\ntype FLAT\nkey Enter\n");
    const std::string saved = work + "/FLAT.REL";
    ASSERT_TRUE(exists(saved)) << velmora.standard_error;
    const IndexedImage plot = read_png(velmora.snapshot_path("view", ".png"));

    // When velmora-render draws the file
    const std::string dir = picture_dir();
    const CommandRun run = render(dir, {"--file", saved, "-o", "flat.png"});
    ASSERT_EQ(run.status, 0) << run.err;

    // Then it leaves the relation unshaded, as velmora does
    EXPECT_EQ(differing_pixels(plot, read_png(dir + "/flat.png")), 0);
}

TEST(RenderE2e, TheExactPictureIsThePictureOfEveryPixelOnAnyThreadCount) {
    // Given thin bands that blocks of 32 x 24 pixels would miss, on a picture
    // larger than any screen
    const std::string dir = picture_dir();
    const std::vector<std::string> common{"sin(x*y) > cos(x)", "--size", "1200x900", "--no-axes"};
    std::vector<std::string> every_pixel = common, exact_one = common, exact_eight = common, blocks = common;
    every_pixel.insert(every_pixel.end(), {"--resolution", "1x1", "-o", "every.png"});
    exact_one.insert(exact_one.end(), {"--exact", "--resolution", "32x24", "--threads", "1", "-o", "one.png"});
    exact_eight.insert(exact_eight.end(), {"--exact", "--resolution", "32x24", "--threads", "8", "-o", "eight.png"});
    blocks.insert(blocks.end(), {"--resolution", "32x24", "-o", "blocks.png"});

    // When it is drawn by every pixel, exactly on one and on eight threads,
    // and by plain blocks
    for (const auto* args : {&every_pixel, &exact_one, &exact_eight, &blocks}) ASSERT_EQ(render(dir, *args).status, 0);

    // Then both exact pictures are the picture of every pixel, and the plain
    // blocks are not (the bands really are thinner than a block)
    const IndexedImage every = read_png(dir + "/every.png");
    EXPECT_EQ(differing_pixels(every, read_png(dir + "/one.png")), 0);
    EXPECT_EQ(differing_pixels(every, read_png(dir + "/eight.png")), 0);
    EXPECT_GT(differing_pixels(every, read_png(dir + "/blocks.png")), 0);
}

namespace {

// A relation record of a typed text over the default area (axes on).
std::string relation_record(const std::string& text) {
    std::string record(524, '\0');
    record[0] = 'R';
    const double area[4] = {-10.0, -7.5, 10.0, 7.5};
    std::memcpy(&record[2], area, sizeof area);
    record[34] = 16;  // resolutions
    record[35] = 12;
    record[39] = 1;  // the vertical axis's variable
    std::memcpy(&record[40], text.data(), text.size());
    record[242] = 1;  // axes
    return record;
}

bool starts_with(const std::string& bytes, const std::string& prefix) { return bytes.rfind(prefix, 0) == 0; }

const std::string PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";
const std::string PCX_START = "\x0a\x05\x01";  // maker, version 5, run-length coded

}  // namespace

TEST(RenderE2e, OutputNamesAreTheHostsNamesExactlyAsGiven) {
    // The stem of a name that differs from an existing file only in case, one
    // in UTF-8, one byte that is no UTF-8, a drive-like colon and a backslash
    const std::vector<std::string> stems{"holiday", "\xc3\xbc", "\xff", "c:notes", "a\\b"};
    for (const auto& [extension, start] :
         {std::pair{std::string(".png"), PNG_SIGNATURE}, std::pair{std::string(".pcx"), PCX_START}}) {
        SCOPED_TRACE(extension);
        const std::string dir = picture_dir();
        std::string upper = extension;
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        { std::ofstream(dir + "/HOLIDAY" + upper) << "photo"; }
        std::set<std::string> expected = directory_listing(dir);
        for (const std::string& stem : stems) {
            SCOPED_TRACE(stem);
            // When a picture is written under that name
            ASSERT_EQ(render(dir, {"x<1", "--size", "64x48", "-o", stem + extension}).status, 0);
            // Then a file of exactly that name holds it and nothing else changed
            expected.insert(stem + extension);
            EXPECT_TRUE(starts_with(read_file(dir + "/" + stem + extension), start));
            EXPECT_EQ(directory_listing(dir), expected);
            EXPECT_EQ(read_file(dir + "/HOLIDAY" + upper), "photo");
        }
        // And a path longer than DOS ever took
        std::string deep = "";
        for (int level = 0; level < 6; ++level) {
            deep += std::string(50, char('a' + level)) + "/";
            mkdir((dir + "/" + deep).c_str(), 0755);
        }
        ASSERT_GT(deep.size(), 260u);
        ASSERT_EQ(render(dir, {"x<1", "--size", "64x48", "-o", deep + "long" + extension}).status, 0);
        EXPECT_TRUE(starts_with(read_file(dir + "/" + deep + "long" + extension), start));
    }
}

TEST(RenderE2e, ARelationFileIsARegularFileReadAsRetrieveReadsIt) {
    // Given the same record in a regular file and offered by a FIFO
    const std::string dir = picture_dir();
    const std::string record = relation_record("x^2 + y^2 < 16");
    { std::ofstream(dir + "/PLAIN.REL", std::ios::binary) << record; }
    FifoFeeder fifo(dir + "/PIPE.REL", record);
    ASSERT_TRUE(fifo.made);

    // When each is drawn, then the regular file is and the FIFO is refused
    const CommandRun plain = render(dir, {"--file", "PLAIN.REL", "-o", "plain.png"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    const CommandRun piped = render(dir, {"--file", "PIPE.REL", "-o", "piped.png"});
    EXPECT_EQ(piped.status, 1);
    EXPECT_NE(piped.err.find("PIPE.REL: cannot be read (not a regular file)"), std::string::npos) << piped.err;
    EXPECT_FALSE(exists(dir + "/piped.png"));

    // And as Retrieve reads it, bytes after the record are not read: the
    // picture is the record's (a record cut short is refused)
    { std::ofstream(dir + "/LONGER.REL", std::ios::binary) << record << "trailing bytes"; }
    { std::ofstream(dir + "/SHORT.REL", std::ios::binary) << record.substr(0, 523); }
    ASSERT_EQ(render(dir, {"--file", "LONGER.REL", "-o", "longer.png"}).status, 0);
    EXPECT_TRUE(read_file(dir + "/longer.png") == read_file(dir + "/plain.png"));
    const CommandRun cut = render(dir, {"--file", "SHORT.REL", "-o", "short.png"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("SHORT.REL: is not a relation file"), std::string::npos) << cut.err;
}

TEST(RenderE2e, StandardOutputCarriesTheFilesBytes) {
    for (const auto& [extension, format] : {std::pair{".png", "png"}, std::pair{".pcx", "pcx"}}) {
        SCOPED_TRACE(format);
        // Given a picture written to a file
        const std::string dir = picture_dir();
        const std::vector<std::string> common{"sin(x*y) > cos(x)", "--size", "300x200"};
        std::vector<std::string> to_file = common, to_output = common;
        to_file.insert(to_file.end(), {"-o", std::string("file") + extension});
        to_output.insert(to_output.end(), {"-o", "-", "--format", format});
        ASSERT_EQ(render(dir, to_file).status, 0);
        // When the same goes to standard output
        const CommandRun run = render(dir, to_output);
        // Then the bytes are the file's, and nothing else was written
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.out == read_file(dir + "/file" + extension));
        EXPECT_EQ(directory_listing(dir), std::set<std::string>{std::string("file") + extension});
    }
}

namespace {

// Runs velmora-render with standard output opened on `output_path` (a device
// or a terminal's name) and standard error captured; the status and what it
// printed there.
CommandRun run_with_output(std::vector<std::string> args, const std::string& output_path) {
    const std::string err_path = make_temp_dir() + "/stderr.txt";
    args.insert(args.begin(), RENDER);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_NOCTTY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    CommandRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.err = read_file(err_path);
    return run;
}

}  // namespace

TEST(RenderE2e, StandardOutputThatIsFullOrATerminalGetsOneMessage) {
    // A full device: one message of the program's own, status 1
    const CommandRun full = run_with_output({"sin(x*y) > cos(x)", "-o", "-", "--quiet"}, "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "velmora-render: standard output: cannot be written\n");

    // A terminal: refused before anything is drawn, status 64
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const CommandRun shown = run_with_output({"x<1", "-o", "-", "--quiet"}, ptsname(terminal));
    close(terminal);
    EXPECT_EQ(shown.status, 64);
    EXPECT_NE(shown.err.find("standard output is a terminal"), std::string::npos) << shown.err;
}

namespace {

// The width and height in pixels of the region shaded with the checkerboard:
// its set pixels at odd columns (the dots of f <= 0 sit on multiples of 4).
std::pair<int, int> checkerboard_extent(const IndexedImage& image) {
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 1; x < image.width; x += 2) {
            if (image.at(x, y) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return {right - left + 1, bottom - top + 1};
}

}  // namespace

TEST(RenderE2e, EqualAspectKeepsACircleRoundInsideTheArea) {
    struct AspectCase {
        const char* size;
        bool equal;
        int diameter_px;  // expected across and up, 0: not round
    };
    // The circle of radius 4 over the default area (20 by 15 units): with
    // equal units the axis that fits tightest keeps its scale, so the
    // diameter is 8 of its units in pixels.
    const AspectCase cases[] = {
        {"1600x900", true, int(8 * 899 / 15.0)},
        {"900x1600", true, int(8 * 899 / 20.0)},
        {"1600x900", false, 0},
    };
    const std::string dir = picture_dir();
    for (const AspectCase& c : cases) {
        SCOPED_TRACE(std::string(c.size) + (c.equal ? " equal" : " stretched"));
        std::vector<std::string> args{"x^2 + y^2 < 16", "--size", c.size, "--no-axes", "--no-caption",
                                      "--resolution", "1x1", "-o", "circle.png"};
        if (c.equal) args.insert(args.end(), {"--aspect", "equal"});
        ASSERT_EQ(render(dir, args).status, 0);
        const auto [width_px, height_px] = checkerboard_extent(read_png(dir + "/circle.png"));
        if (c.diameter_px > 0) {
            EXPECT_NEAR(width_px, c.diameter_px, 2);
            EXPECT_NEAR(height_px, c.diameter_px, 2);
        } else {
            EXPECT_GT(std::abs(width_px - height_px), 100);
        }
    }
}

namespace {

struct PngColours {
    std::vector<std::array<unsigned char, 3>> palette;
    std::vector<unsigned char> alpha;  // tRNS entries, none when opaque
};

PngColours read_png_colours(const std::string& path) {
    PngColours colours;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return colours;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &entries, &count))
            for (int i = 0; i < count; ++i) colours.palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
        png_bytep alpha = nullptr;
        int alpha_count = 0;
        if (png_get_tRNS(png, info, &alpha, &alpha_count, nullptr)) colours.alpha.assign(alpha, alpha + alpha_count);
    }
    png_destroy_read_struct(png != nullptr ? &png : nullptr, info != nullptr ? &info : nullptr, nullptr);
    std::fclose(file);
    return colours;
}

}  // namespace

TEST(RenderE2e, ColoursChangeThePaletteAndNothingElse) {
    using Rgb = std::array<unsigned char, 3>;
    struct ColourCase {
        std::vector<std::string> args;
        Rgb background, foreground;  // palette entries 0 and 1
        std::vector<unsigned char> alpha;
    };
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    const ColourCase cases[] = {
        {{}, black, white, {}},
        {{"--invert"}, white, black, {}},
        {{"--colors", "navy,#FFEEDD"}, {0xff, 0xee, 0xdd}, {0, 0, 128}, {}},
        {{"--colors", "#102030,White", "--invert"}, {0x10, 0x20, 0x30}, white, {}},
        {{"--transparent"}, black, white, {0}},
        {{"--colors", "black,white", "--transparent"}, white, black, {0}},
    };
    const std::string dir = picture_dir();
    ASSERT_EQ(render(dir, {"sin(x*y) > cos(x)", "-o", "plain.png"}).status, 0);
    const IndexedImage plain = read_png(dir + "/plain.png");
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "default" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        std::vector<std::string> args{"sin(x*y) > cos(x)", "-o", "coloured.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(render(dir, args).status, 0);
        const PngColours colours = read_png_colours(dir + "/coloured.png");
        EXPECT_EQ(colours.palette, (std::vector<Rgb>{c.background, c.foreground}));
        EXPECT_EQ(colours.alpha, c.alpha);
        const IndexedImage coloured = read_png(dir + "/coloured.png");
        EXPECT_EQ(coloured.pixels, plain.pixels);
    }
}

TEST(RenderE2e, WithoutCaptionAndAxesOnlyTheTexturesRemain) {
    // Given a relation that never holds: the dot texture everywhere
    const std::string dir = picture_dir();
    ASSERT_EQ(render(dir, {"x < x", "--no-axes", "--no-caption", "-o", "bare.png"}).status, 0);
    ASSERT_EQ(render(dir, {"x < x", "--no-axes", "-o", "captioned.png"}).status, 0);
    const auto dots_everywhere = [](const IndexedImage& image) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if ((image.at(x, y) != 0) != (x % 4 == 0 && y % 4 == 0)) return false;
        return image.width > 0;
    };
    EXPECT_TRUE(dots_everywhere(read_png(dir + "/bare.png")));
    EXPECT_FALSE(dots_everywhere(read_png(dir + "/captioned.png")));
}

TEST(RenderE2e, AxisVariablesChooseWhatRunsAcross) {
    // y > x^2 puts y across by the settings screen's rule (y comes first);
    // with --axes-vars x,y it is the parabola of x^2 < y
    const std::string dir = picture_dir();
    ASSERT_EQ(render(dir, {"y > x^2", "--no-caption", "-o", "first.png"}).status, 0);
    ASSERT_EQ(render(dir, {"y > x^2", "--axes-vars", "X,y", "--no-caption", "-o", "chosen.png"}).status, 0);
    ASSERT_EQ(render(dir, {"x^2 < y", "--no-caption", "-o", "upright.png"}).status, 0);
    const IndexedImage upright = read_png(dir + "/upright.png");
    EXPECT_EQ(differing_pixels(read_png(dir + "/chosen.png"), upright), 0);
    EXPECT_GT(differing_pixels(read_png(dir + "/first.png"), upright), 1000);
}

TEST(RenderE2e, ASweepWritesTheFramesOfSingleRenders) {
    struct SweepCase {
        const char* output;  // pattern, or - for standard output
        const char* extension;
    };
    const SweepCase cases[] = {{"frame-%02d.png", ".png"}, {"f%d.pcx", ".pcx"}, {"-", ".png"}};
    const std::vector<std::string> common{"x^2 + y^2 < t", "--size", "200x150", "--grid"};
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.output);
        // Given ten single renders with t = 0, 1, ..., 9
        const std::string singles = picture_dir();
        std::string all_singles;
        for (int t = 0; t < 10; ++t) {
            std::vector<std::string> args = common;
            const std::string name = "single-" + std::to_string(t) + c.extension;
            args.insert(args.end(), {"--var", "t=" + std::to_string(t), "-o", name});
            ASSERT_EQ(render(singles, args).status, 0);
            all_singles += read_file(singles + "/" + name);
        }
        // When one sweep renders t from 0 to 9 in ten frames
        const std::string dir = picture_dir();
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--var", "t=0:9:10", "-o", c.output});
        if (std::string(c.output) == "-") args.insert(args.end(), {"--format", "png"});
        const CommandRun run = render(dir, args);
        ASSERT_EQ(run.status, 0) << run.err;

        // Then its frames are those pictures, byte for byte, and nothing else
        if (std::string(c.output) == "-") {
            EXPECT_TRUE(run.out == all_singles);
            EXPECT_TRUE(directory_listing(dir).empty());
            continue;
        }
        std::set<std::string> expected;
        std::string all_frames;
        for (int frame = 0; frame < 10; ++frame) {
            char name[32];
            std::snprintf(name, sizeof name, c.output, frame);
            expected.insert(name);
            all_frames += read_file(dir + "/" + name);
        }
        EXPECT_EQ(directory_listing(dir), expected);
        EXPECT_TRUE(all_frames == all_singles);
    }
}

TEST(RenderE2e, OptionsAndTheTextComeInAnyOrder) {
    // The same picture asked for with the text first, last, after "--", and
    // with values joined by "="
    const std::vector<std::vector<std::string>> orders{
        {"x^2 + y^2 < a", "--var", "a=3", "--size", "100x80", "-o", "same.png"},
        {"--var", "a=3", "x^2 + y^2 < a", "--size", "100x80", "-o", "same.png"},
        {"--var=a=3", "--size=100x80", "--output=same.png", "--", "x^2 + y^2 < a"},
        {"-o", "same.png", "--size", "100x80", "--var", "A=3", "x^2 + y^2 < a"},
    };
    const std::string dir = picture_dir();
    std::string first;
    for (std::vector<std::string> args : orders) {
        SCOPED_TRACE(args[0]);
        // (run as it is: nothing may follow the text after "--")
        args.insert(args.begin(), RENDER);
        const CommandRun run = run_command(args, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string picture = read_file(dir + "/same.png");
        if (first.empty()) first = picture;
        EXPECT_TRUE(picture == first);
    }
    // A value of a variable changes the picture: the order really was read
    ASSERT_EQ(render(dir, {"x^2 + y^2 < a", "--var", "a=30", "--size", "100x80", "-o", "other.png"}).status, 0);
    EXPECT_FALSE(read_file(dir + "/other.png") == first);
}
