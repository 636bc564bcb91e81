// Raster fonts from BDF font files: registering every font of a file,
// selection by option text, metrics, text extent and drawing, and files that
// must be refused.
#include "display/bdf_font.h"
#include "display_fixture.h"
#include "fifo_feeder.h"

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

namespace {

const std::string SMALL_FONTS = std::string(VELMORA_TEST_DATA_DIR) + "/display/small_fonts.bdf";

std::string read_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string write_temp(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "display_fonts_" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

using FontsTest = DisplayTest;

TEST_F(FontsTest, EveryFontOfTheFileIsRegisteredAndSelectable) {
    // Given the three fonts of the test file registered
    ASSERT_EQ(register_fonts(SMALL_FONTS.c_str()), 3);
    struct Case { const char* options; int16_t result; const char* face; int16_t height, ascent, fixed_width; };
    const std::vector<Case> cases = {
        {"t'test'h6", 0, "Testface", 6, 5, 0},
        {"t'TESTFACE'h9", 0, "Testface", 9, 7, 6},
        {"T'blo'", 0, "Blocky", 6, 5, 4},       // family and height from the font name
        {"h9", 0, "Testface", 9, 7, 6},
        {"n3", 0, "Blocky", 6, 5, 4},
        {"t'test'h8b", 0, "Testface", 9, 7, 6},  // best fit: the nearest height
        {"r v f p t'test' h6 w4", 0, "Testface", 6, 5, 0},
        {"t'test'h7", -3, nullptr, 0, 0, 0},
        {"t'nosuch'", -3, nullptr, 0, 0, 0},
        {"n4", -3, nullptr, 0, 0, 0},
        {"t'test", -2, nullptr, 0, 0, 0},
        {"t'test'h", -2, nullptr, 0, 0, 0},
        {"q", -2, nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ASSERT_EQ(set_font("n1"), 0);
        // when a font is asked for
        // then the right one is selected, or nothing changes and the result is negative
        EXPECT_EQ(set_font(c.options), c.result);
        FontInfo info;
        ASSERT_EQ(get_font_info(&info), 0);
        EXPECT_STREQ(info.face_name, c.face != nullptr ? c.face : "Testface");
        EXPECT_EQ(info.pixel_height, c.face != nullptr ? c.height : 6);
        if (c.face != nullptr) {
            EXPECT_EQ(info.ascent, c.ascent);
            EXPECT_EQ(info.pixel_width, c.fixed_width);
        }
    }
}

TEST_F(FontsTest, NothingWorksBeforeAFontIsSelected) {
    ASSERT_NE(set_video_mode(6), 0);
    EXPECT_LT(set_font("t'test'h6"), 0);
    FontInfo info;
    EXPECT_LT(get_font_info(&info), 0);
    EXPECT_LT(get_gtext_extent("A"), 0);
    out_gtext("A");
    EXPECT_EQ(picture(0, 0, 5, 5), std::vector<std::string>(6, "......"));
}

TEST_F(FontsTest, TextIsDrawnFromTheUpperLeftCornerAndMovesThePosition) {
    // Given the 6-pixel face selected in a two-colour mode
    ASSERT_NE(set_video_mode(6), 0);
    ASSERT_EQ(register_fonts(SMALL_FONTS.c_str()), 3);
    ASSERT_EQ(set_font("t'test'h6"), 0);
    // when text is drawn at (10, 20)
    move_to(10, 20);
    out_gtext("Ag");
    // then the glyphs hang from the position, a descender below the baseline, and the position moved on
    EXPECT_EQ(picture(10, 19, 18, 26), (std::vector<std::string>{
                                           ".........",
                                           ".11......",
                                           "1..1.....",
                                           "1111.111.",
                                           "1..1.1.1.",
                                           "1..1.111.",
                                           ".......1.",
                                           ".........",
                                       }));
    EXPECT_EQ(move_to(0, 0).x, 19);
    // and the extent counts the advances, a missing character as the default one
    EXPECT_EQ(get_gtext_extent("Ag"), 9);
    EXPECT_EQ(get_gtext_extent("A\x01"), 7);
    EXPECT_EQ(get_gtext_extent(""), 0);
}

TEST_F(FontsTest, TextIsClippedToTheViewportAndFollowsTheWriteMode) {
    ASSERT_NE(set_video_mode(6), 0);
    ASSERT_EQ(register_fonts(SMALL_FONTS.c_str()), 3);
    ASSERT_EQ(set_font("t'blocky'"), 0);
    // Given a viewport that cuts the block glyph after 2 columns and 3 rows
    set_viewport(20, 10, 21, 12);
    move_to(0, 0);
    out_gtext("A");
    EXPECT_EQ(picture(19, 9, 24, 16), (std::vector<std::string>{
                                          "......",
                                          ".11...",
                                          ".11...",
                                          ".11...",
                                          "......",
                                          "......",
                                          "......",
                                          "......",
                                      }));
    // and in XOR mode drawing the text twice leaves nothing
    set_viewport(0, 0, 639, 199);
    clear_screen(CLEAR_SCREEN);
    set_write_mode(WRITE_XOR);
    move_to(30, 30);
    out_gtext("AA");
    EXPECT_EQ(pixel(30, 30), 1);
    move_to(30, 30);
    out_gtext("AA");
    EXPECT_EQ(picture(30, 30, 38, 36), std::vector<std::string>(7, "........."));
}

TEST_F(FontsTest, MissingEmptyAndMalformedFilesAreRefused) {
    const std::string good = read_text(SMALL_FONTS);
    ASSERT_FALSE(good.empty());
    auto edited = [&good](std::initializer_list<std::pair<std::string, std::string>> edits) {
        std::string text = good;
        for (const auto& [from, to] : edits) {
            const size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        return text;
    };
    auto replace_first = [&edited](const std::string& from, const std::string& to) { return edited({{from, to}}); };
    std::string garbage;
    for (int i = 0; i < 512; ++i) garbage.push_back(static_cast<char>(i * 37));
    struct Case { const char* name; std::string text; };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"only comments", "COMMENT nothing here\n\n"},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"last font not ended", good.substr(0, good.rfind("ENDFONT"))},
        {"not a hex row", replace_first("F0\nF0\n", "F0\nG0\n")},
        {"row too short", replace_first("60\n90\n", "6\n90\n")},
        {"missing bitmap row", replace_first("BITMAP\n60\n", "BITMAP\n")},
        {"box grown after the bitmap", replace_first("90\nENDCHAR", "90\nBBX 16 40 0 0\nENDCHAR")},
        {"box narrowed after the bitmap", replace_first("90\nENDCHAR", "90\nBBX 4 2 0 0\nENDCHAR")},
        {"second bitmap", replace_first("90\nENDCHAR", "90\nBITMAP\n60\n90\nF0\n90\n90\nENDCHAR")},
        {"width not a number", replace_first("BBX 4 5 0 0", "BBX four 5 0 0")},
        {"glyph far too large", replace_first("BBX 4 5 0 0", "BBX 40000 5 0 0")},
        {"glyph without a code", replace_first("ENCODING 65\n", "")},
        {"glyph not ended", replace_first("ENDCHAR\nSTARTCHAR space", "STARTCHAR space")},
        {"text before the font", "hello\n" + good},
        // Neither a pixel size nor an ascent given, and a box that reaches
        // far below the baseline: ascent plus descent is -68.
        {"negative height from the metrics",
         edited({{"Normal--6-60", "Normal--*-60"}, {"PIXEL_SIZE 6\n", ""}, {"FONT_ASCENT 5\n", ""},
                 {"FONTBOUNDINGBOX 4 6 0 -1", "FONTBOUNDINGBOX 4 6 0 -75"}})},
        {"binary garbage", garbage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given a damaged font file
        const std::string path = write_temp("bad.bdf", c.text);
        // when it is registered
        // then it is refused and no font of it is registered
        EXPECT_LT(register_fonts(path.c_str()), 0);
        EXPECT_LT(set_font("n1"), 0);
        std::remove(path.c_str());
    }
    EXPECT_LT(register_fonts((::testing::TempDir() + "no_such_font_file.fon").c_str()), 0);
    EXPECT_LT(register_fonts(nullptr), 0);
}

TEST_F(FontsTest, NamesOfNoRegularFileAreRefusedWithoutWaiting) {
    // Given a FIFO that would hand over a good font, a directory and a device
    const std::string good = read_text(SMALL_FONTS);
    FifoFeeder fifo(::testing::TempDir() + "display_fonts_fifo.fon", good);
    ASSERT_TRUE(fifo.made);
    for (const std::string& path : {fifo.path, ::testing::TempDir(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        // when each is registered, then it cannot be read and nothing is registered
        EXPECT_EQ(register_fonts(path.c_str()), display_internal::FONT_ERROR_OPEN);
        EXPECT_LT(set_font("n1"), 0);
    }
}

TEST_F(FontsTest, TheLabelFontIsSelectable) {
    std::string path = std::string(VELMORA_BIN_DIR) + "/helvb.fon";
    if (!std::ifstream(path)) path = std::string(VELMORA_TEST_DATA_DIR) + "/../../data/helvb.fon";
    if (!std::ifstream(path)) GTEST_SKIP() << "helvb.fon is not built";
    // Given the program's font file registered
    ASSERT_GT(register_fonts(path.c_str()), 0);
    // when the label font is asked for as the program asks for it
    ASSERT_EQ(set_font("t'helv'h12"), 0);
    // then it is the 12-pixel face, and text has a width
    FontInfo info;
    ASSERT_EQ(get_font_info(&info), 0);
    EXPECT_STREQ(info.face_name, "Helvetica");
    EXPECT_EQ(info.pixel_height, 12);
    EXPECT_GT(info.average_width, 0);
    EXPECT_GT(get_gtext_extent("0 = x^2+y^2-16"), get_gtext_extent("0 = x"));
}

}  // namespace
