// The fixture of the plot tests: a machine in its power-on state with a
// virtual clock and a queue of view inputs that arrive one at a time while
// the program waits, a graphics mode with the 12-pixel label font, fresh
// settings, and helpers to compile a relation and read the screen.
//
//   class RendererTest : public PlotTest {};
//   TEST_F(RendererTest, ...) { compile("x*x+y*y<16"); plot_relation(); pixel(0, 0); }
#pragma once

#include "console/keycodes.h"
#include "display/display.h"
#include "pc/machine.h"
#include "settings/relation_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

// One thing the user does in the view: a key, or a click of one or more
// buttons at a pixel of the screen with modifiers held.
struct ViewInput {
    bool click = false;
    uint16_t key_word = 0;   // key: the BIOS word
    uint8_t shift_state = 0; // held from its delivery until the next input
    uint16_t buttons = 0;    // click: pc::BUTTON_* bits, released at the next wait
    int16_t x_px = 0;        // click position, screen pixels
    int16_t y_px = 0;
};

ViewInput key(KeyCode code);
ViewInput click(uint16_t buttons, int16_t x_px, int16_t y_px, uint8_t shift_state = 0);

struct TestHost {
    uint32_t now_ms = 0;
    std::deque<ViewInput> inputs;
    bool buttons_held = false;
    int idle_waits = 0;
    // Plot interruption: at the first poll after `interrupt_after_samples`
    // samples, press `interrupt_word` (or hold `interrupt_buttons`).
    uint64_t interrupt_after_samples = std::numeric_limits<uint64_t>::max();
    uint16_t interrupt_word = 0;
    uint16_t interrupt_buttons = 0;
    // The machine's clock also moves on by this much per sample: a slow
    // relation. 0 keeps sampling free of time, as in a headless run.
    uint32_t ms_per_sample = 0;
    // After each call of its poll hook the host lets this many polls pass
    // in memory (pc::Host::polls_to_skip), none while input waits, as a
    // browser page does.
    uint32_t polls_to_skip = 0;
    // sample_point_calls at every poll, when recording.
    bool record_polls = false;
    std::vector<uint64_t> samples_at_poll;
    // The screen as the user saw it when each input arrived, when recording.
    bool record_screens = false;
    std::vector<std::vector<uint8_t>> screens_at_input;
};

class PlotTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the mode, selects the label font, puts the mouse driver in it.
    void enter_mode(int16_t mode);
    // Compiles text into relation_code and binds x and y to the axes.
    void compile(const char* text);
    // A window of one unit per pixel: x = column, y = H - 1 - row.
    void map_pixels_to_units();
    void use_mouse(bool present);

    int pixel(int x, int y) const;
    std::vector<uint8_t> screen() const;
    // Columns (in from..to) of row that are set, and rows of a column.
    std::vector<int> set_columns(int row, int from, int to) const;
    std::vector<int> set_rows(int col, int from, int to) const;

    pc::Machine& m = pc::machine();
    TestHost host;
    VideoConfig config{};
};

// The textures as the renderer lays them: anchored to the screen.
bool true_texture_at(int x, int y);
bool false_texture_at(int x, int y);
