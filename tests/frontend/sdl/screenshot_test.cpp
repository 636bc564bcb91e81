// Print Screen writes a new PNG each time and never replaces an earlier file.
#include "frontend/sdl/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class ScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/sdl_screenshot_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
        ASSERT_FALSE(error) << error.message();
    }
    void write_file(const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name) << text;
    }
    std::string read_file(const std::string& name) {
        std::ifstream in(dir + "/" + name);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    Frame small_frame() {
        Frame f;
        f.w_px = 3;
        f.h_px = 2;
        f.pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF123456u};
        return f;
    }
    std::string dir;
};

TEST(ScreenshotName, NumbersHaveAtLeastThreeDigits) {
    EXPECT_EQ(screenshot_name("velmora", 1), "velmora-001.png");
    EXPECT_EQ(screenshot_name("launcher", 42), "launcher-042.png");
    EXPECT_EQ(screenshot_name("velmora", 1234), "velmora-1234.png");
}

TEST_F(ScreenshotTest, TakesTheNextFreeNameAndLeavesEarlierFilesAlone) {
    // Given an earlier screenshot in the directory
    write_file("velmora-001.png", "earlier");
    // When the screen is saved twice
    std::string first, second;
    ASSERT_TRUE(save_screenshot(dir, "velmora", small_frame(), &first));
    ASSERT_TRUE(save_screenshot(dir, "velmora", small_frame(), &second));
    // Then the new files take the next numbers and the old one is unchanged
    EXPECT_EQ(first, dir + "/velmora-002.png");
    EXPECT_EQ(second, dir + "/velmora-003.png");
    EXPECT_EQ(read_file("velmora-001.png"), "earlier");
}

TEST_F(ScreenshotTest, WritesThePixelsAsRgb) {
    // Given a saved frame
    std::string path;
    ASSERT_TRUE(save_screenshot(dir, "velmora", small_frame(), &path));
    // When it is read back
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
    // Then it has the frame's size and colours
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(rgb, (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255,  //
                                         0, 0, 0, 255, 255, 255, 0x12, 0x34, 0x56}));
}

TEST_F(ScreenshotTest, FailsWithoutLeavingAFileWhenItCannotWrite) {
    // Given a directory that does not exist, and an empty frame
    std::string path;
    EXPECT_FALSE(save_screenshot(dir + "/missing", "velmora", small_frame(), &path));
    EXPECT_FALSE(save_screenshot(dir, "velmora", Frame{}, &path));
    // Then nothing was created
    struct stat st{};
    EXPECT_NE(stat((dir + "/velmora-001.png").c_str(), &st), 0);
}

TEST_F(ScreenshotTest, PicturesGoWhereTheUserKeepsThem) {
    // Given a home with a pictures folder, another folder, and user-dirs.dirs files
    const std::string home = dir + "/home";
    std::filesystem::create_directories(home + "/Bilder");
    std::filesystem::create_directories(dir + "/shots");
    std::filesystem::create_directories(dir + "/config/home");
    std::filesystem::create_directories(dir + "/config/absolute");
    std::filesystem::create_directories(dir + "/config/gone");
    std::filesystem::create_directories(dir + "/config/relative");
    write_file("config/home/user-dirs.dirs", "# from xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                             "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    write_file("config/absolute/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + dir + "/shots\"\n");
    write_file("config/gone/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    write_file("config/relative/user-dirs.dirs", "XDG_PICTURES_DIR=\"Bilder\"\n");
    struct Case {
        PicturesPlaces places;
        std::string expected;
    };
    const Case cases[] = {
        {{dir + "/shots", dir + "/config/home", home}, dir + "/shots"},
        {{dir + "/missing", dir + "/config/home", home}, home + "/Bilder"},
        {{"", dir + "/config/home", home}, home + "/Bilder"},
        {{"", dir + "/config/absolute", home}, dir + "/shots"},
        {{"", dir + "/config/gone", home}, "."},
        {{"", dir + "/config/relative", home}, "."},
        {{"", dir + "/config/home", ""}, "."},
        {{"", dir + "/config/none", home}, "."},
        {{"", "", ""}, "."},
    };
    for (const Case& c : cases) {
        // When the pictures' directory is chosen, then it is the first that exists
        EXPECT_EQ(pictures_directory(c.places), c.expected)
            << c.places.pictures_dir << " | " << c.places.config_home << " | " << c.places.home;
    }
}

}  // namespace
