// The fixture's machine hooks and screen helpers.
#include "plot_fixture.h"

#include "console/input.h"
#include "console/mouse.h"
#include "expr/expr.h"
#include "plot/plot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A test whose program waits with nothing left to deliver would hang.
constexpr int IDLE_WAIT_LIMIT = 100000;
constexpr const char* LABEL_FONT_PATH = VELMORA_TEST_DATA_DIR "/../../data/helvb.fon";

// SetUp stores the address of the fixture's host as the machine's context, so the cast holds for
// each hook below.
TestHost& of(void* context) { return *static_cast<TestHost*>(context); }

// Only buttons that are down get a release, so no button is reported released that was not
// pressed.
void release_all(pc::Machine& m) {
    for (uint16_t button : {pc::BUTTON_LEFT, pc::BUTTON_RIGHT, pc::BUTTON_MIDDLE}) {
        if (m.mouse.buttons & button) pc::mouse_button(m.mouse, button, false);
    }
}

// Runs at a poll of the machine: the clock moves on by 1 ms, and the armed interrupt fires once
// enough samples have been taken.
void on_poll(pc::Machine& m, void* context) {
    TestHost& host = of(context);
    ++host.now_ms;
    if (host.record_polls) host.samples_at_poll.push_back(sample_point_calls);
    // The threshold is compared with the running total of samples, so a test sets it relative to
    // the current count, as in sample_point_calls + 1.
    if (sample_point_calls >= host.interrupt_after_samples) {
        // Disarms the interrupt, so the key or button arrives once and not again at later polls.
        host.interrupt_after_samples = std::numeric_limits<uint64_t>::max();
        if (host.interrupt_word != 0) pc::keyboard_push(m.keyboard, host.interrupt_word);
        if (host.interrupt_buttons != 0) pc::mouse_button(m.mouse, host.interrupt_buttons, true);
    }
    // While a key is unread or a button is down, no polls are skipped; otherwise the test's own
    // skip count applies.
    const bool input_waits = pc::keyboard_count(m.keyboard) != 0 || m.mouse.buttons != 0;
    m.host.polls_to_skip = input_waits ? 0 : host.polls_to_skip;
}

// Pixels go row by row from the top, so (x, y) is at y * pixels_across + x.
std::vector<uint8_t> screen_of(const pc::Machine& m) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < m.video.info.pixels_down; ++y) {
        for (int x = 0; x < m.video.info.pixels_across; ++x) pixels.push_back(pc::video_get_pixel(m.video, x, y));
    }
    return pixels;
}

// Inputs arrive one at a time: a click's buttons are released at the next
// wait, and nothing new comes while a key is still unread.
void on_waiting(pc::Machine& m, void* context) {
    TestHost& host = of(context);
    if (host.buttons_held || m.mouse.buttons != 0) {
        release_all(m);
        host.buttons_held = false;
        return;
    }
    if (pc::keyboard_count(m.keyboard) != 0) return;
    if (host.inputs.empty()) {
        // Counts only waits with the queue empty and nothing pending; a delivered input sets it
        // back to 0. Aborting is the way out, since returning would let the program wait again.
        if (++host.idle_waits > IDLE_WAIT_LIMIT) {
            std::fprintf(stderr, "the program waits with no input left\n");
            std::abort();
        }
        return;
    }
    host.idle_waits = 0;
    // Taken before the input is delivered, so entry i shows what the program had drawn when input
    // i was due.
    if (host.record_screens) host.screens_at_input.push_back(screen_of(m));
    const ViewInput input = host.inputs.front();
    host.inputs.pop_front();
    m.keyboard.shift_state = input.shift_state;
    if (!input.click) {
        pc::keyboard_push(m.keyboard, input.key_word);
        return;
    }
    // The pointer moves first, so the press happens at the click's position.
    pc::mouse_move(m.mouse, input.x_px, input.y_px);
    for (uint16_t button : {pc::BUTTON_LEFT, pc::BUTTON_RIGHT, pc::BUTTON_MIDDLE}) {
        if (input.buttons & button) pc::mouse_button(m.mouse, button, true);
    }
    host.buttons_held = true;
}

// Time advances with work as well as with polls and delays: at 2 ms per sample, 50 more samples
// add 100 ms.
uint32_t on_now_ms(pc::Machine&, void* context) {
    const TestHost& host = of(context);
    return host.now_ms + static_cast<uint32_t>(host.ms_per_sample * sample_point_calls);
}
uint32_t on_time_of_day_cs(pc::Machine&, void* context) { return of(context).now_ms / 10; }
// Returns at once; the delay passes only on the simulated clock.
void on_delay(pc::Machine&, void* context, uint32_t ms) { of(context).now_ms += ms; }

uint8_t shift_state_for(KeyCode code) {
    uint8_t state = 0;
    if (code & KC_SHIFT) state |= pc::SHIFT_LEFT;
    if (code & KC_CTRL) state |= pc::SHIFT_CTRL;
    if (code & KC_ALT) state |= pc::SHIFT_ALT;
    return state;
}

}  // namespace

// Codes below 0x100 go in as plain characters. For others the low byte becomes the scan code over
// a zero character, and the modifier flags become the shift state: 0x13B gives the key word
// 0x3B00.
ViewInput key(KeyCode code) {
    ViewInput input;
    if (code < 0x100) {
        // Ctrl+Enter is the character 10 with the Enter scan code.
        input.key_word = code;
        return input;
    }
    input.key_word = static_cast<uint16_t>((code & 0xFF) << 8);
    input.shift_state = shift_state_for(code);
    return input;
}

// One queue entry stands for press and release: on_waiting presses at one wait and releases at the
// next.
ViewInput click(uint16_t buttons, int16_t x_px, int16_t y_px, uint8_t shift_state) {
    ViewInput input;
    input.click = true;
    input.buttons = buttons;
    input.x_px = x_px;
    input.y_px = y_px;
    input.shift_state = shift_state;
    return input;
}

// A checkerboard, with half of the pixels set; the false texture below sets one pixel in sixteen.
bool true_texture_at(int x, int y) { return (x + y) % 2 == 0; }
bool false_texture_at(int x, int y) { return x % 4 == 0 && y % 4 == 0; }

// The order matters: hooks are installed after the machine reset, and fonts are registered before
// enter_mode selects one. mouse_present is cleared first, so enter_mode leaves the mouse alone.
void PlotTest::SetUp() {
    pc::reset_machine(m);
    pc::Host& hooks = m.host;
    hooks.context = &host;
    hooks.poll = on_poll;
    hooks.waiting = on_waiting;
    hooks.now_ms = on_now_ms;
    hooks.time_of_day_cs = on_time_of_day_cs;
    hooks.delay = on_delay;
    mouse_present = 0;
    overlay_graph = 0;
    settings = RelationSettings{};
    reset_plot_area(settings);
    // Blocks of 16 x 12 divide the 640 x 480 screen into 40 x 40.
    settings.horizontal_resolution = 16;
    settings.vertical_resolution = 12;
    zoom_box_dash = ZoomBoxDash{};
    ASSERT_GT(register_fonts(LABEL_FONT_PATH), 0) << LABEL_FONT_PATH;
    enter_mode(17);
}

void PlotTest::TearDown() {
    unregister_fonts();
    pc::reset_machine(m);
    // These globals outlive the fixture, so they are cleared for the next test.
    mouse_present = 0;
    overlay_graph = 0;
}

void PlotTest::enter_mode(int16_t mode) {
    ASSERT_NE(set_video_mode(mode), 0);
    // The screen helpers take their size from config, so it is read again after each mode change.
    get_video_config(&config);
    ASSERT_GE(set_font("t'helv'h12"), 0);
    if (mouse_present) init_mouse();
}

void PlotTest::use_mouse(bool present) {
    m.mouse.installed = present;
    init_mouse();
    ASSERT_EQ(mouse_present != 0, present);
}

void PlotTest::compile(const char* text) {
    std::snprintf(settings.function_text, sizeof settings.function_text, "%s", text);
    // Starts with no variables, so none carry over from an earlier compile.
    settings.variable_count = 0;
    ASSERT_NE(parse_algebraic(settings.function_text, relation_code, settings.variables,
                              settings.variable_count),
              nullptr)
        << text;
    // A relation of x alone still keeps y apart from it.
    settings.horizontal_variable = 0;
    settings.vertical_variable = 1;
    // Axes are assigned by name, not by position: with y at index 0 and x at 1, the defaults are
    // swapped.
    for (uint8_t i = 0; i < settings.variable_count; ++i) {
        if (std::strcmp(settings.variables[i].name, "x") == 0) settings.horizontal_variable = i;
        if (std::strcmp(settings.variables[i].name, "y") == 0) settings.vertical_variable = i;
    }
}

// Column c maps to x = c and row r to y = pixels_down - 1 - r, so at 480 rows y = 473 is row 6.
// Call it after enter_mode, which fills config.
void PlotTest::map_pixels_to_units() {
    settings.area = PlotArea{0.0, 0.0, double(config.pixels_across - 1),
                             double(config.pixels_down - 1)};
    ASSERT_NE(set_window(true, settings.area.x_min, settings.area.y_min, settings.area.x_max,
                         settings.area.y_max),
              0);
}

int PlotTest::pixel(int x, int y) const { return pc::video_get_pixel(m.video, x, y); }

std::vector<uint8_t> PlotTest::screen() const { return screen_of(m); }

// Both ends are included and any nonzero colour counts; the columns come in ascending order.
std::vector<int> PlotTest::set_columns(int row, int from, int to) const {
    std::vector<int> cols;
    for (int x = from; x <= to; ++x) {
        if (pixel(x, row) != 0) cols.push_back(x);
    }
    return cols;
}

std::vector<int> PlotTest::set_rows(int col, int from, int to) const {
    std::vector<int> rows;
    for (int y = from; y <= to; ++y) {
        if (pixel(col, y) != 0) rows.push_back(y);
    }
    return rows;
}
