#include "programs/velmora/web_warm_up.h"

#include "display/display.h"
#include "expr/expr.h"
#include "expr/row_split.h"
#include "frontend/web/web_screen.h"
#include "pc/machine.h"
#include "plot/plot.h"
#include "plot/render_job.h"
#include "settings/relation_settings.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {

constexpr int POINTS = 128;
// The operations a relation uses most, in both of the evaluator's forms.
constexpr char WARM_UP_RELATION[] = "sin(x*y) + x^2 + sqrt(abs(y)) < cos(x + y) and ln(x*x + 1) > exp(-y)";
// The view's mode in the page (the other modes of one bit a pixel, the
// cga option's among them, are drawn and converted by the same code).
constexpr int16_t VIEW_MODE = 17;
// The strip of the view, its top rows, that the plot of the relation fills.
constexpr int16_t PLOT_RIGHT_PX = 639;
constexpr int16_t PLOT_BOTTOM_PX = 47;

struct WarmUpRelation {
    RelationCode code;
    RelationSettings settings;
};

// The relation compiled, with x and y on the axes; false if it did not.
bool compile_warm_up(WarmUpRelation& r) {
    char text[sizeof WARM_UP_RELATION];
    std::copy(std::begin(WARM_UP_RELATION), std::end(WARM_UP_RELATION), text);
    RelationSettings& s = r.settings;
    if (compile_relation(Notation::ALGEBRAIC, text, r.code, s.variables, s.variable_count) != COMPILE_OK ||
        s.variable_count != 2)
        return false;
    s.horizontal_variable = 0;
    s.vertical_variable = 1;
    s.horizontal_resolution = 1;
    s.vertical_resolution = 1;
    return true;
}

void warm_up_evaluator(const WarmUpRelation& r) {
    std::array<double, POINTS> xs{};
    std::array<double, POINTS> ys{};
    for (int i = 0; i < POINTS; ++i) {
        xs[size_t(i)] = -8.0 + 0.125 * i;
        ys[size_t(i)] = 0.5;
    }
    std::array<double, POINTS> values{};
    std::array<uint8_t, POINTS> undefined{};
    const Variable* variables = r.settings.variables;
    evaluate_relation_batch(r.code, variables, 0, 1, xs.data(), ys.data(), POINTS, values.data(), undefined.data());
    const RowSplit split = split_for_rows(r.code, variables, 0, 1, xs.data(), POINTS);
    evaluate_relation_row(r.code, split, variables, 0, 1, 0, 0.5, POINTS, values.data(), undefined.data());
}

// A strip of a 1 x 1 plot, drawn on a machine of its own as velmora-render
// draws its tiles, and that view as the page's screen takes it: new, then
// compared with the last.
void warm_up_renderer_and_screen(const WarmUpRelation& r) {
    pc::Machine* const own = pc::bound_thread_machine();
    const std::shared_ptr<const DisplaySettings> display = save_display_settings();
    const uint64_t samples = sample_point_calls;
    const auto scratch = std::make_unique<pc::Machine>();
    pc::video_power_on(scratch->video);
    pc::bind_thread_machine(scratch.get());
    if (set_video_mode(VIEW_MODE) != 0) {
        RenderJob job = render_job_of(r.settings, r.code);
        render_blocks(job, 0, 0, PLOT_RIGHT_PX, PLOT_BOTTOM_PX);
        WebScreen screen;
        web_screen_render(screen, scratch->video, {}, false);
        pc::video_set_pixel(scratch->video, 1, 1, 1);
        web_screen_render(screen, scratch->video, {}, false);
    }
    pc::bind_thread_machine(own);
    restore_display_settings(*display);
    sample_point_calls = samples;
}

}  // namespace

bool warm_up_a_plot() {
    const int16_t algebraic = algebraic_error;
    const int16_t evaluation = evaluation_error;
    const auto relation = std::make_unique<WarmUpRelation>();
    const bool compiled = compile_warm_up(*relation);
    if (compiled) {
        warm_up_evaluator(*relation);
        warm_up_renderer_and_screen(*relation);
    }
    algebraic_error = algebraic;
    evaluation_error = evaluation;
    return compiled;
}

#if defined(__EMSCRIPTEN__)
// The page's call, once, the first time velmora waits with the browser idle.
extern "C" EMSCRIPTEN_KEEPALIVE void web_warm_up() { (void)warm_up_a_plot(); }
#endif
