/*
 * Turns a rendered frame into a new PNG file on disk. The environment is first gathered into a
 * PicturesPlaces, from which a directory is picked, falling back to the current one. Saving then
 * claims a free numbered name by creating the file, converts the pixels and lets libpng write
 * through that same descriptor. No state is kept between calls, so numbering starts again from 1
 * each time and fills gaps: with 001 and 003 present, the next is 002.
 */
#include "frontend/sdl/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Enough for anyone's screenshots; the loop must end somewhere.
constexpr int MAX_SCREENSHOT_NUMBER = 99999;

// Drops the top byte of each pixel and stores red, green, blue in the order PNG_FORMAT_RGB
// expects: 0x00AA5500 gives AA 55 00. The caller must have checked that pixels holds w_px * h_px
// entries.
std::vector<uint8_t> rgb_bytes(const Frame& frame) {
    const size_t count = static_cast<size_t>(frame.w_px) * static_cast<size_t>(frame.h_px);
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = frame.pixels[i];
        rgb[i * 3] = static_cast<uint8_t>(p >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(p);
    }
    return rgb;
}

// stat follows symbolic links, so a link to a directory counts.
bool is_directory(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string env_text(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs: the quoted value with
// $HOME put in; empty when the file names none.
std::string user_dirs_pictures(const PicturesPlaces& places) {
    if (places.config_home.empty()) return {};
    std::ifstream in(places.config_home + "/user-dirs.dirs");
    constexpr std::string_view KEY = "XDG_PICTURES_DIR=\"";
    constexpr std::string_view HOME = "$HOME";
    std::string line;
    while (std::getline(in, line)) {
        // The size test rejects a line that ends at the opening quote, which would otherwise pass
        // as the closing one and make the substr length below wrap around.
        if (line.rfind(KEY, 0) != 0 || line.size() < KEY.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(KEY.size(), line.size() - KEY.size() - 1);
        if (value.rfind(HOME, 0) == 0) {
            if (places.home.empty()) return {};
            value = places.home + value.substr(HOME.size());
        }
        // The first well-formed entry decides. An empty value has a null character at index 0, so
        // it gives an empty result like a relative path.
        return value[0] == '/' ? value : std::string{};
    }
    return {};
}

}  // namespace

PicturesPlaces pictures_places() {
    PicturesPlaces places{env_text("XDG_PICTURES_DIR"), env_text("XDG_CONFIG_HOME"), env_text("HOME")};
    if (places.config_home.empty() && !places.home.empty()) places.config_home = places.home + "/.config";
    return places;
}

std::string pictures_directory(const PicturesPlaces& places) {
    if (is_directory(places.pictures_dir)) return places.pictures_dir;
    const std::string named = user_dirs_pictures(places);
    return is_directory(named) ? named : ".";
}

std::string screenshot_name(const std::string& prefix, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return prefix + "-" + digits + ".png";
}

int create_unique_screenshot(const std::string& dir, const std::string& prefix,
                             std::string* path) {
    for (int number = 1; number <= MAX_SCREENSHOT_NUMBER; ++number) {
        const std::string candidate = dir + "/" + screenshot_name(prefix, number);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (path) *path = candidate;
            return fd;
        }
        // Only a taken name is worth another number; a missing directory or denied permission
        // would fail alike for each.
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool save_screenshot(const std::string& dir, const std::string& prefix, const Frame& frame,
                     std::string* path) {
    if (frame.w_px <= 0 || frame.h_px <= 0 ||
        frame.pixels.size() < static_cast<size_t>(frame.w_px) * static_cast<size_t>(frame.h_px)) {
        return false;
    }
    std::string created;
    const int fd = create_unique_screenshot(dir, prefix, &created);
    if (fd < 0) return false;
    std::FILE* file = ::fdopen(fd, "wb");
    // Until fdopen succeeds the descriptor must be closed by hand; afterwards fclose does it.
    if (!file) {
        ::close(fd);
        ::unlink(created.c_str());
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.w_px);
    image.height = static_cast<png_uint_32>(frame.h_px);
    image.format = PNG_FORMAT_RGB;
    const std::vector<uint8_t> rgb = rgb_bytes(frame);
    const bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        ::unlink(created.c_str());
        return false;
    }
    if (path) *path = created;
    return true;
}
