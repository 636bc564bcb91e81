// The relation renderer: the screen is cut into blocks of the settings'
// resolutions; a block whose four corner pixels agree is filled with the
// texture of their state, one whose corners disagree is split into quarters
// down to single pixels. Each quarter inherits the corner it shares with its
// parent, so a split costs at most twelve new samples.
#include "plot/plot.h"

#include "console/input.h"
#include "display/display.h"
#include "expr/expr.h"
#include "pc/machine.h"
#include "shell/relation_settings.h"

#include <algorithm>

uint64_t sample_point_calls = 0;

namespace {

// Inside a block the input is polled again once this much sampling time has
// passed since the last poll, so that a slow relation still answers a key
// within a tenth of a second.
constexpr uint32_t IN_BLOCK_POLL_MS = 50;
// The clock is read after every sample while samples are slow, and after up
// to this many while they take less than a millisecond together.
constexpr uint16_t MAX_SAMPLES_PER_CLOCK_READ = 16;

// The in-block polls of a plot. They go by the machine's clock, which in a
// headless run is virtual and moves only when the input is polled: sampling
// takes no time there, so a headless plot polls exactly once per top-level
// block, as repeatable as before.
struct PollTimer {
    bool active = false;  // only plot_relation's pass polls
    bool stopped = false; // a key or click ended the plot
    uint32_t last_poll_ms = 0;
    uint32_t last_read_ms = 0;
    uint16_t samples_per_read = 1;
    uint16_t samples_to_read = 1;
};

// One pass of the renderer: the screen it clips to, the fill mask it set
// last (nothing else draws during a pass, so a mask is set only on change),
// and the in-block polls.
struct RenderPass {
    int16_t width_px = 0;
    int16_t height_px = 0;
    const uint8_t* fill_mask = nullptr;
    PollTimer polls{};
};

RenderPass start_pass() {
    VideoConfig config;
    get_video_config(&config);
    return RenderPass{config.pixels_across, config.pixels_down, nullptr, PollTimer{}};
}

// Polls the input; true when a key or click ends the plot.
bool poll_input(PollTimer& polls) {
    int16_t mouse_x = 0;
    int16_t mouse_y = 0;
    polls.stopped = wait_for_input(INPUT_POLL, &mouse_x, &mouse_y) != 0;
    polls.last_poll_ms = polls.last_read_ms = pc::clock_ms(pc::machine());
    polls.samples_per_read = polls.samples_to_read = 1;
    return polls.stopped;
}

// After `samples` more samples inside a block: polls when their time is up.
void count_samples(PollTimer& polls, uint16_t samples) {
    if (!polls.active) return;
    if (polls.samples_to_read > samples) {
        polls.samples_to_read = static_cast<uint16_t>(polls.samples_to_read - samples);
        return;
    }
    const uint32_t now_ms = pc::clock_ms(pc::machine());
    if (now_ms - polls.last_poll_ms >= IN_BLOCK_POLL_MS) {
        poll_input(polls);
        return;
    }
    // Cheap samples read the clock less often; a slow one reads it each time.
    polls.samples_per_read = now_ms == polls.last_read_ms
                                 ? std::min<uint16_t>(uint16_t(polls.samples_per_read * 2), MAX_SAMPLES_PER_CLOCK_READ)
                                 : uint16_t{1};
    polls.samples_to_read = polls.samples_per_read;
    polls.last_read_ms = now_ms;
}

// sample_point, counted against the in-block poll time.
int16_t sample(RenderPass& pass, int16_t px, int16_t py) {
    const int16_t state = sample_point(px, py);
    count_samples(pass.polls, 1);
    return state;
}

// Fills the block with the texture of state; undefined blocks stay as they are.
void fill_block(RenderPass& pass, int16_t state, int16_t left, int16_t top, int16_t right,
                int16_t bottom) {
    if (state == POINT_UNDEFINED) return;
    const uint8_t* mask = state == POINT_TRUE ? TRUE_FILL_MASK : FALSE_FILL_MASK;
    if (mask != pass.fill_mask) {
        set_fill_mask(mask);
        pass.fill_mask = mask;
    }
    rectangle(RECT_FILL, left, top, right, bottom);
}

// Renders one block and, depth first, its quarters. At most nine levels deep
// for blocks of up to 255 pixels a side.
void render(RenderPass& pass, int16_t left, int16_t top, int16_t right, int16_t bottom,
            int16_t known_corner, int16_t known_state) {
    if (right >= pass.width_px) right = static_cast<int16_t>(pass.width_px - 1);
    if (bottom >= pass.height_px) bottom = static_cast<int16_t>(pass.height_px - 1);

    const bool one_column = left == right;
    const bool one_row = top == bottom;
    const int16_t top_left =
        known_corner == CORNER_TOP_LEFT ? known_state : sample(pass, left, top);
    const int16_t top_right = known_corner == CORNER_TOP_RIGHT ? known_state
                              : one_column                     ? top_left
                                                               : sample(pass, right, top);
    const int16_t bottom_left = known_corner == CORNER_BOTTOM_LEFT ? known_state
                                : one_row                          ? top_left
                                                                   : sample(pass, left, bottom);
    const int16_t bottom_right = known_corner == CORNER_BOTTOM_RIGHT ? known_state
                                 : one_column && one_row             ? top_left
                                                                     : sample(pass, right, bottom);
    // A key or click during the samples ends the plot, this block unfilled.
    if (pass.polls.stopped) return;

    if (top_left == top_right && top_left == bottom_left && top_left == bottom_right) {
        fill_block(pass, top_left, left, top, right, bottom);
        return;
    }

    const auto mid_x = static_cast<int16_t>((left + right) >> 1);
    const auto mid_y = static_cast<int16_t>((top + bottom) >> 1);
    const auto right_half = static_cast<int16_t>(mid_x + 1);
    const auto lower_half = static_cast<int16_t>(mid_y + 1);
    render(pass, left, top, mid_x, mid_y, CORNER_TOP_LEFT, top_left);
    if (right_half <= right && !pass.polls.stopped) {
        render(pass, right_half, top, right, mid_y, CORNER_TOP_RIGHT, top_right);
    }
    if (lower_half <= bottom && !pass.polls.stopped) {
        render(pass, left, lower_half, mid_x, bottom, CORNER_BOTTOM_LEFT, bottom_left);
    }
    if (right_half <= right && lower_half <= bottom && !pass.polls.stopped) {
        render(pass, right_half, lower_half, right, bottom, CORNER_BOTTOM_RIGHT, bottom_right);
    }
}

}  // namespace

int16_t sample_point(int16_t px, int16_t py) {
    ++sample_point_calls;
    const WindowPoint at = get_window_coord(px, py);
    settings.variables[settings.horizontal_variable].value = at.x;
    settings.variables[settings.vertical_variable].value = at.y;
    const double result = evaluate_relation(relation_code, settings.variables);
    // An unordered comparison is not greater: NaN counts as false.
    const int16_t state = result > 0.0 ? POINT_TRUE : POINT_FALSE;
    return evaluation_error != 0 ? POINT_UNDEFINED : state;
}

void render_block(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t known_corner,
                  int16_t known_state) {
    RenderPass pass = start_pass();
    render(pass, left, top, right, bottom, known_corner, known_state);
}

void plot_relation() {
    // The key or click that asked for the plot must not stop it.
    flush_input();
    if (settings.horizontal_resolution == 0) settings.horizontal_resolution = 1;
    if (settings.vertical_resolution == 0) settings.vertical_resolution = 1;
    const int16_t block_width_px = settings.horizontal_resolution;
    const int16_t block_height_px = settings.vertical_resolution;
    RenderPass pass = start_pass();
    pass.polls.active = true;

    for (int16_t row = 0; row < pass.height_px; row = static_cast<int16_t>(row + block_height_px)) {
        for (int16_t col = 0; col < pass.width_px; col = static_cast<int16_t>(col + block_width_px)) {
            // Any key or click ends the plot: here before each top-level
            // block, and inside one once its sampling has taken a while.
            if (poll_input(pass.polls)) return;
            render(pass, col, row, static_cast<int16_t>(col + block_width_px - 1),
                   static_cast<int16_t>(row + block_height_px - 1), CORNER_NONE, POINT_FALSE);
            if (pass.polls.stopped) return;
        }
    }
}
