// The fixture of the launcher's unit tests: a machine in its power-on state
// (text mode 3, a mouse driver installed) driven by the console tests' fake
// front end, and the text screen read back as lines.
#pragma once

#include "console/input.h"
#include "display/display.h"
#include "fake_front_end.h"
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <string>

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::reset_machine(m);
        reset_display_state();
        install_fake_front_end(fe);
        mouse_present = -1;
    }
    void TearDown() override {
        pc::reset_machine(m);
        mouse_present = 0;
    }
    // Screen row (from 1) as 80 characters.
    std::string screen_row(int row) const {
        std::string line;
        for (int col = 0; col < pc::TEXT_COLUMNS; ++col)
            line += static_cast<char>(m.video.text[size_t((row - 1) * pc::TEXT_COLUMNS + col)].character);
        return line;
    }
    void put_marker(int row, int col, char c) {
        m.video.text[size_t((row - 1) * pc::TEXT_COLUMNS + (col - 1))].character = static_cast<uint8_t>(c);
    }
    pc::Machine& m = pc::machine();
    FakeFrontEnd fe;
};
