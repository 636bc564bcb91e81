// A fresh machine and fresh display settings for every test, and helpers
// that show a screen area as text rows ('.' for colour 0, the colour's hex
// digit otherwise) so that expected pictures read as pictures.
#pragma once

#include "display/display.h"
#include "pc/machine.h"
#include "pc/video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::reset_machine(pc::machine());
        unregister_fonts();
        reset_display_state();
    }

    static pc::VideoAdapter& adapter() { return pc::machine().video; }
    static uint8_t pixel(int x, int y) { return pc::video_get_pixel(adapter(), x, y); }

    static std::vector<std::string> picture(int left, int top, int right, int bottom) {
        static constexpr char DIGITS[] = "0123456789ABCDEF";
        std::vector<std::string> rows;
        for (int y = top; y <= bottom; ++y) {
            std::string row;
            for (int x = left; x <= right; ++x) {
                const uint8_t v = pixel(x, y);
                row.push_back(v == 0 ? '.' : DIGITS[v & 15]);
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The graphics modes of the adapter.
    static std::vector<int> graphics_modes() {
        std::vector<int> modes;
        for (int m = 0; m < 20; ++m) {
            const pc::VideoModeInfo* info = pc::video_mode_info(m);
            if (info != nullptr && info->graphics) modes.push_back(m);
        }
        return modes;
    }

    // Every pixel of the screen (or of its top-left corner up to
    // (right, bottom)) set to a colour that depends on its place.
    static void paint_background(int right = -1, int bottom = -1) {
        const pc::VideoModeInfo& info = adapter().info;
        const int last_x = right < 0 ? info.pixels_across - 1 : right;
        const int last_y = bottom < 0 ? info.pixels_down - 1 : bottom;
        for (int y = 0; y <= last_y; ++y) {
            for (int x = 0; x <= last_x; ++x) {
                pc::video_set_pixel(adapter(), x, y, static_cast<uint8_t>((x * 7 + y * 3) % info.colours));
            }
        }
    }
};
