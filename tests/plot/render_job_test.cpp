// Render jobs carry everything the renderer reads: jobs of different
// relations, run at once on threads of their own, draw what each draws alone
// and end with the same last point.

#include "display/display.h"
#include "expr/expr.h"
#include "pc/machine.h"
#include "plot/plot.h"
#include "settings/relation_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// One plot to make: the relation's source text, the size in pixels of its top-level blocks (255 at
// most, as the fields are 8 bits) and its flags.
struct JobCase {
    const char* text;
    uint8_t block_width;
    uint8_t block_height;
    uint16_t flags;
};

// What is left of one plot. The screen stays empty when the text does not parse.
struct Drawn {
    std::vector<uint8_t> screen;
    double x = 0.0;
    double y = 0.0;
};

// The case plotted on the calling thread's own machine, over a 320 x 200
// memory surface with the default area.
Drawn draw_alone(const JobCase& c) {
    pc::Machine machine;
    pc::Machine* const before = pc::bound_thread_machine();
    pc::bind_thread_machine(&machine);
    reset_display_state();
    RelationSettings relation;
    reset_plot_area(relation);
    relation.horizontal_resolution = c.block_width;
    relation.vertical_resolution = c.block_height;
    relation.flags = c.flags;
    std::snprintf(relation.function_text, sizeof relation.function_text, "%s", c.text);
    RelationCode code;
    Drawn drawn;
    if (parse_algebraic(relation.function_text, code, relation.variables, relation.variable_count) == nullptr)
        return drawn;
    repair_axis_variables(relation);
    set_memory_surface(320, 200);
    set_window(true, relation.area.x_min, relation.area.y_min, relation.area.x_max, relation.area.y_max);
    // Built after the surface and window are set, since the job carries the coordinates of each
    // column and row.
    RenderJob job = render_job_of(relation, code);
    plot_relation(job);
    drawn.screen = machine.video.memory;
    // The last point is read from the job, whose variables the plot moves.
    drawn.x = job.variables[job.horizontal_variable].value;
    drawn.y = job.variables[job.vertical_variable].value;
    pc::bind_thread_machine(before);
    return drawn;
}

}  // namespace

TEST(RenderJobTest, JobsOnThreadsOfTheirOwnDrawWhatEachDrawsAlone) {
    // Block sizes need not divide the screen: 255 x 255 gives two blocks on 320 x 200, the second
    // clipped to columns 255 to 319.
    const JobCase cases[] = {
        {"x*x + y*y < 16", 16, 12, 0},          {"sin(x*y) > cos(x)", 7, 5, 0},
        {"sqrt(x) > y", 1, 1, 0},               {"j_0(sqrt(x^2 + y^2)) > y/10", 3, 2, 0},
        {"x*x + y*y < 16", 16, 12, FLAG_EXACT}, {"tan(x + y) - 1 or isreal(ln(x))", 9, 9, FLAG_EXACT},
        {"frac(x) - frac(y)", 5, 1, 0},         {"x*y - 1", 255, 255, 0},
        {"floor(x) = floor(y)", 2, 2, FLAG_EXACT},
    };
    std::vector<Drawn> alone;
    for (const JobCase& c : cases) alone.push_back(draw_alone(c));
    // Sized before any thread starts, so each writes its own element without a lock and nothing is
    // reallocated.
    std::vector<Drawn> together(std::size(cases));
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it while the threads run.
    for (size_t i = 0; i < std::size(cases); ++i)
        threads.emplace_back([&, i] { together[i] = draw_alone(cases[i]); });
    // Joining comes before the results are read; destroying a joinable thread would also terminate
    // the program.
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].text) + ((cases[i].flags & FLAG_EXACT) != 0 ? ", exact" : ""));
        // Without this, a text that fails to parse both times would compare equal and pass.
        ASSERT_FALSE(alone[i].screen.empty());
        EXPECT_TRUE(together[i].screen == alone[i].screen);
        EXPECT_EQ(together[i].x, alone[i].x);
        EXPECT_EQ(together[i].y, alone[i].y);
    }
}
