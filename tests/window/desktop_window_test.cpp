// What people expect of a program's window: the mouse pointer where the
// driver says and only while it shows it, a picture that keeps its 4:3 shape
// when the window is resized, Print Screen into new
// files, and the close button ending the program as Quit does.

#include "window_fixture.h"

#include <png.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

bool file_exists(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0;
}

// A PNG as a capture, 0xRRGGBB per pixel (with alpha, 0xAARRGGBB).
bool read_png(const std::string& path, bool alpha, Capture* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = alpha ? PNG_FORMAT_ARGB : PNG_FORMAT_RGB;
    const size_t channels = alpha ? 4 : 3;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
    out->w_px = int(image.width);
    out->h_px = int(image.height);
    out->pixels.resize(size_t(out->w_px) * size_t(out->h_px));
    for (size_t i = 0; i < out->pixels.size(); ++i) {
        uint32_t pixel = 0;
        for (size_t c = 0; c < channels; ++c) pixel = pixel << 8 | bytes[i * channels + c];
        out->pixels[i] = pixel;
    }
    return true;
}
bool read_rgb_png(const std::string& path, Capture* out) { return read_png(path, false, out); }
bool read_rgba_png(const std::string& path, Capture* out) { return read_png(path, true, out); }

bool pointer_at(const TextCompare& t, int row, int col) {
    return t.inverted == 1 && t.inverted_row == row && t.inverted_col == col;
}

}  // namespace

TEST_F(WindowTest, PointerShowsWhereTheDriverSaysAndOnlyWhileShown) {
    // Given velmora's settings screen, and the message shown for a bad relation
    const ProgramRun expected = run_headless(
        "velmora", {}, "snapshot first\ntype (\nkey Ctrl+P\nsnapshot error\nkey Enter\nkey Ctrl+Q\n");
    ASSERT_EQ(expected.exit_status, 0) << expected.standard_error;
    const size_t v = start("velmora");
    const unsigned long w = window_of("velmora");
    ASSERT_NE(w, 0u);
    const std::string id = std::to_string(w);
    TextCompare t;
    ASSERT_TRUE(shows_text(w, expected.text_snapshot("first"), &t)) << describe(t);

    // When the mouse is over the middle of the picture, the pointer is that cell
    xdo({"mousemove", "--window", id, "324", "250"});
    EXPECT_TRUE(shows_text_and(w, expected.text_snapshot("first"),
                               [](const TextCompare& c) { return pointer_at(c, 14, 41); }, &t))
        << describe(t) << " pointer at (" << t.inverted_row << ", " << t.inverted_col << ")";

    // and beyond the picture (the window made wider, the mouse in the black
    // border) the pointer stops at the edge of the driver's range
    // (A capture needs the whole window on the screen.)
    xdo({"windowmove", id, "0", "0"});
    xdo({"windowsize", id, "1000", "500"});
    xdo({"mousemove", "--window", id, "3", "497"});
    EXPECT_TRUE(shows_text_and(w, expected.text_snapshot("first"),
                               [](const TextCompare& c) { return pointer_at(c, 25, 1); }, &t))
        << describe(t) << " pointer at (" << t.inverted_row << ", " << t.inverted_col << ")";

    // Then while a message waits, which hides the pointer, no cell is inverted
    xdo({"type", "("});
    key("ctrl+p");
    EXPECT_TRUE(shows_text_and(w, expected.text_snapshot("error"),
                               [](const TextCompare& c) { return c.inverted == 0; }, &t))
        << describe(t) << " " << t.inverted << " inverted";
    key("Return");
    // Ctrl+Q only once the settings screen waits, or its flush takes it
    ASSERT_TRUE(wait_idle(children[v].pid));
    key("ctrl+q");
    EXPECT_EQ(wait_child(children[v], WINDOW_WAIT_MS), 0);
}

TEST_F(WindowTest, ResizedThePictureStaysFourByThreeAndCentred) {
    // Given a plot in velmora's window
    const ProgramRun expected = run_headless(
        "velmora", {}, "snapshot first\ntype x^2+y^2<16\nkey Ctrl+P\nsnapshot plot\nkey Enter\nkey Ctrl+Q\n");
    IndexedImage plot;
    ASSERT_TRUE(read_indexed_png(expected.snapshot_path("plot", ".png"), &plot));
    const size_t v = start("velmora");
    const unsigned long w = window_of("velmora");
    ASSERT_NE(w, 0u);
    const std::string id = std::to_string(w);
    TextCompare t;
    ASSERT_TRUE(shows_text(w, expected.text_snapshot("first"), &t)) << describe(t);
    xdo({"type", "--delay", "40", "x^2+y^2<16"});
    key("ctrl+p");
    GraphicsCompare g;
    ASSERT_TRUE(shows_graphics(w, plot, true, &g)) << describe(g);

    // The plot's dot texture covers the whole picture: what is lit shows where it is
    const auto picture_is = [&](int window_w, int window_h, const Rect& want) {
        return wait_for(
            [&] {
                const Capture c = capture(w);
                if (c.w_px != window_w || c.h_px != window_h) return false;
                const Rect lit = lit_box(c);
                g = compare_graphics(c, plot.width, plot.height, plot.pixels, plot.palette);
                return only_pointer_differs(g) && lit.x >= want.x && lit.x <= want.x + 4 &&
                       lit.y >= want.y && lit.y <= want.y + 4 && lit.x + lit.w <= want.x + want.w &&
                       lit.x + lit.w >= want.x + want.w - 4 && lit.y + lit.h <= want.y + want.h &&
                       lit.y + lit.h >= want.y + want.h - 4;
            },
            SCREEN_WAIT_MS);
    };
    // When the window is resized: wide and low, then large enough for twice the
    // size (a capture needs the whole window on the screen)
    xdo({"windowmove", id, "0", "0"});
    xdo({"windowsize", id, "1000", "500"});
    EXPECT_TRUE(picture_is(1000, 500, {180, 10, 640, 480})) << describe(g);
    xdo({"windowsize", id, "1280", "1000"});
    EXPECT_TRUE(picture_is(1280, 1000, {0, 20, 1280, 960})) << describe(g);
    // Full screen (Alt+Enter) is asked of the window manager, and this display
    // has none, so it is not tried here.

    key("Return");
    // Ctrl+Q only once the settings screen waits, or its flush takes it
    ASSERT_TRUE(wait_idle(children[v].pid));
    key("ctrl+q");
    EXPECT_EQ(wait_child(children[v], WINDOW_WAIT_MS), 0);
}

TEST_F(WindowTest, PrintScreenAndF12WriteNewFilesInThePicturesFolderAndNeverReplaceOne) {
    // Given a pictures folder with a screenshot of an earlier run in it
    const std::string pictures = dir + "/pictures";
    std::filesystem::create_directory(pictures);
    std::ofstream(pictures + "/velmora-001.png") << "an earlier screenshot";
    const ProgramRun expected = run_headless("velmora", {}, "snapshot first\nkey Ctrl+Q\n");
    const size_t v = start("velmora", {}, {"XDG_PICTURES_DIR=" + pictures});
    const unsigned long w = window_of("velmora");
    ASSERT_NE(w, 0u);
    TextCompare t;
    ASSERT_TRUE(shows_text(w, expected.text_snapshot("first"), &t)) << describe(t);

    // When Print Screen is pressed, then F12
    // (a file is complete once it reads as a PNG)
    Capture shot;
    key("Print");
    EXPECT_TRUE(wait_for([&] { return read_rgb_png(pictures + "/velmora-002.png", &shot); },
                         SCREEN_WAIT_MS));
    key("F12");
    EXPECT_TRUE(wait_for([&] { return read_rgb_png(pictures + "/velmora-003.png", &shot); },
                         SCREEN_WAIT_MS));
    EXPECT_FALSE(file_exists(pictures + "/velmora-004.png"));
    EXPECT_FALSE(file_exists(dir + "/velmora-001.png")) << "nothing lands in the current directory";

    // Then the earlier file is untouched and both new ones show the screen,
    // without the mouse pointer, and standard error names them
    EXPECT_EQ(read_text_file(pictures + "/velmora-001.png"), "an earlier screenshot");
    for (const char* name : {"velmora-002.png", "velmora-003.png"}) {
        ASSERT_TRUE(read_rgb_png(pictures + "/" + name, &shot)) << name;
        const Rect whole{0, 0, shot.w_px, shot.h_px};
        const TextCompare s = compare_text(shot, expected.text_snapshot("first"), &whole);
        EXPECT_EQ(s.mismatches, 0) << name << ": " << describe(s);
        EXPECT_EQ(s.inverted, 0) << name;
    }
    // and the keys never reached the program: the screen is as it was
    EXPECT_TRUE(shows_text(w, expected.text_snapshot("first"), &t)) << describe(t);
    key("ctrl+q");
    EXPECT_EQ(wait_child(children[v], WINDOW_WAIT_MS), 0);
    const std::string err = read_text_file(children[v].stderr_path);
    EXPECT_NE(err.find("velmora: screen saved as " + pictures + "/velmora-003.png"), std::string::npos) << err;
}

TEST_F(WindowTest, TheWindowCarriesTheCommittedIcon) {
    // Given the committed 64-pixel icon
    Capture committed;
    ASSERT_TRUE(read_rgba_png(std::string(VELMORA_SOURCE_DIR) + "/data/icons/velmora-64.png", &committed));
    const ProgramRun expected = run_headless("velmora", {}, "snapshot first\nkey Ctrl+Q\n");
    // When velmora's window is shown, its first screen up (so the program
    // reads the keys sent to it)
    const size_t v = start("velmora");
    const unsigned long w = window_of("velmora");
    ASSERT_NE(w, 0u);
    TextCompare t;
    ASSERT_TRUE(shows_text(w, expected.text_snapshot("first"), &t)) << describe(t);
    // Then the window manager finds that icon on it, pixel for pixel
    int w_px = 0, h_px = 0;
    std::vector<uint32_t> argb;
    ASSERT_TRUE(window_icon(x, w, &w_px, &h_px, &argb));
    EXPECT_EQ(w_px, 64);
    EXPECT_EQ(h_px, 64);
    ASSERT_EQ(argb.size(), committed.pixels.size());
    EXPECT_EQ(argb, committed.pixels);
    key("ctrl+q");
    EXPECT_EQ(wait_child(children[v], WINDOW_WAIT_MS), 0);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramWithStatusZero) {
    const ProgramRun expected = run_headless("velmora", {}, "snapshot first\nkey Ctrl+Q\n");
    const size_t v = start("velmora");
    const unsigned long w = window_of("velmora");
    ASSERT_NE(w, 0u);
    TextCompare t;
    ASSERT_TRUE(shows_text(w, expected.text_snapshot("first"), &t)) << describe(t);

    ASSERT_TRUE(send_close_request(x, w));

    EXPECT_EQ(wait_child(children[v], WINDOW_WAIT_MS), 0) << read_text_file(children[v].stderr_path);
}
