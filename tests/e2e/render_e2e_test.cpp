// velmora-render end to end: the real program run on the command line, its
// pictures read back (by our PNG reader, and by Pillow for the large ones),
// compared with velmora's own plot of the same settings, with itself on
// other thread counts, and its failures checked for their message, status
// and the files they leave (none).

#include "program_run.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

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

// The names in a directory, without "." and "..".
std::set<std::string> listing(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.insert(name);
        }
        closedir(d);
    }
    return names;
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
    mkdir((dir + "/taken.png").c_str(), 0755);
    const std::set<std::string> before = listing(dir);
    const FailureCase cases[] = {
        {"does not compile", {"x,y", "-o", "out.png"}, 2, "Algebraic Error: unexepected comma"},
        {"rpn does not compile", {"--rpn", "x +", "-o", "out.png"}, 2, "RPN Error: too few arguments on stack"},
        {"nothing to draw", {"-o", "out.png"}, 64, "usage: velmora-render"},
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
        EXPECT_EQ(listing(dir), before) << "a file was left behind";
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
    EXPECT_EQ(listing(dir), std::set<std::string>{"old.png"});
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
                               "--no-axes", "--grid", "--var", "--threads", "--quiet", "usage: velmora-render"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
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
