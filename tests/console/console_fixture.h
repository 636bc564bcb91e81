// The fixture of the console tests: a machine in its power-on state with the
// fake front end's hooks, a mouse driver present, insert mode on.
#pragma once

#include "console/input.h"
#include "console/line_editor.h"
#include "fake_front_end.h"

#include <gtest/gtest.h>

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::reset_machine(pc::machine());
        install_fake_front_end(fe);
        mouse_present = -1;
        insert_mode = 1;
    }
    void TearDown() override {
        pc::reset_machine(pc::machine());
        mouse_present = 0;
    }
    pc::Machine& m = pc::machine();
    FakeFrontEnd fe;
    int16_t x = 0;
    int16_t y = 0;
};
