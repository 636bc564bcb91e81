// The relation renderer: the screen is cut into blocks of the settings'
// resolutions; a block whose four corner pixels agree is filled with the
// texture of their state, one whose corners disagree is split into quarters
// down to single pixels. Each quarter inherits the corner it shares with its
// parent, so a split costs at most twelve new samples.
#include "plot/plot.h"

#include "console/input.h"
#include "display/display.h"
#include "exact/exact_relation.h"
#include "expr/expr.h"
#include "shell/relation_settings.h"

thread_local uint64_t sample_point_calls = 0;

namespace {

// One pass of the renderer: the screen it clips to, and the fill mask it set
// last (nothing else draws during a pass, so a mask is set only on change).
struct RenderPass {
    int16_t width_px = 0;
    int16_t height_px = 0;
    const uint8_t* fill_mask = nullptr;
};

RenderPass start_pass() {
    VideoConfig config;
    get_video_config(&config);
    return RenderPass{config.pixels_across, config.pixels_down, nullptr};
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
        known_corner == CORNER_TOP_LEFT ? known_state : sample_point(left, top);
    const int16_t top_right = known_corner == CORNER_TOP_RIGHT ? known_state
                              : one_column                     ? top_left
                                                               : sample_point(right, top);
    const int16_t bottom_left = known_corner == CORNER_BOTTOM_LEFT ? known_state
                                : one_row                          ? top_left
                                                                   : sample_point(left, bottom);
    const int16_t bottom_right = known_corner == CORNER_BOTTOM_RIGHT ? known_state
                                 : one_column && one_row             ? top_left
                                                                     : sample_point(right, bottom);

    if (top_left == top_right && top_left == bottom_left && top_left == bottom_right) {
        fill_block(pass, top_left, left, top, right, bottom);
        return;
    }

    const auto mid_x = static_cast<int16_t>((left + right) >> 1);
    const auto mid_y = static_cast<int16_t>((top + bottom) >> 1);
    const auto right_half = static_cast<int16_t>(mid_x + 1);
    const auto lower_half = static_cast<int16_t>(mid_y + 1);
    render(pass, left, top, mid_x, mid_y, CORNER_TOP_LEFT, top_left);
    if (right_half <= right) {
        render(pass, right_half, top, right, mid_y, CORNER_TOP_RIGHT, top_right);
    }
    if (lower_half <= bottom) {
        render(pass, left, lower_half, mid_x, bottom, CORNER_BOTTOM_LEFT, bottom_left);
    }
    if (right_half <= right && lower_half <= bottom) {
        render(pass, right_half, lower_half, right, bottom, CORNER_BOTTOM_RIGHT, bottom_right);
    }
}

// Exact plotting: a block is filled whole only when its state is proven for
// every pixel; any other block is split down to pixels, each sampled. Blocks
// of a few pixels are sampled at once, which costs less than a proof.
constexpr int EXACT_SAMPLED_PIXELS = 12;
static_assert(BLOCK_TRUE == POINT_TRUE && BLOCK_FALSE == POINT_FALSE &&
              BLOCK_UNDEFINED == POINT_UNDEFINED);

void render_exact(RenderPass& pass, const PixelCoordinates& at, int16_t left, int16_t top, int16_t right,
                  int16_t bottom) {
    if (right >= pass.width_px) right = static_cast<int16_t>(pass.width_px - 1);
    if (bottom >= pass.height_px) bottom = static_cast<int16_t>(pass.height_px - 1);
    if ((right - left + 1) * (bottom - top + 1) <= EXACT_SAMPLED_PIXELS) {
        for (int16_t py = top; py <= bottom; ++py)
            for (int16_t px = left; px <= right; ++px) fill_block(pass, sample_point(px, py), px, py, px, py);
        return;
    }
    const int16_t proven = exact_block_state(relation_code, settings.variables, settings.horizontal_variable,
                                             settings.vertical_variable, at, left, top, right, bottom);
    if (proven != BLOCK_UNPROVEN) {
        fill_block(pass, proven, left, top, right, bottom);
        return;
    }
    const auto mid_x = static_cast<int16_t>((left + right) >> 1);
    const auto mid_y = static_cast<int16_t>((top + bottom) >> 1);
    render_exact(pass, at, left, top, mid_x, mid_y);
    if (mid_x < right) render_exact(pass, at, static_cast<int16_t>(mid_x + 1), top, right, mid_y);
    if (mid_y < bottom) render_exact(pass, at, left, static_cast<int16_t>(mid_y + 1), mid_x, bottom);
    if (mid_x < right && mid_y < bottom)
        render_exact(pass, at, static_cast<int16_t>(mid_x + 1), static_cast<int16_t>(mid_y + 1), right, bottom);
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
    const bool exact = (settings.flags & FLAG_EXACT) != 0;
    const PixelCoordinates coordinates = exact ? pixel_coordinates(pass.width_px, pass.height_px) : PixelCoordinates{};

    int16_t mouse_x = 0;
    int16_t mouse_y = 0;
    for (int16_t row = 0; row < pass.height_px; row = static_cast<int16_t>(row + block_height_px)) {
        for (int16_t col = 0; col < pass.width_px; col = static_cast<int16_t>(col + block_width_px)) {
            // The only poll of the pass: any key or click ends the plot here.
            if (wait_for_input(INPUT_POLL, &mouse_x, &mouse_y) != 0) return;
            if (exact) {
                render_exact(pass, coordinates, col, row, static_cast<int16_t>(col + block_width_px - 1),
                             static_cast<int16_t>(row + block_height_px - 1));
                continue;
            }
            render(pass, col, row, static_cast<int16_t>(col + block_width_px - 1),
                   static_cast<int16_t>(row + block_height_px - 1), CORNER_NONE, POINT_FALSE);
        }
    }
}
