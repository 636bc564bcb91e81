// Exact plots through the renderer. What they cost, counted rather than
// timed: constants folded when the code is prepared cost the proofs
// nothing, relations that are never proven cost little more than sampling
// every pixel, and a slow proof does not hold up the input polls. The
// pictures stay those of sampling every pixel, an infinite constant too.
#include "plot_fixture.h"

#include "exact/exact_relation.h"
#include "exact/proof_credit.h"
#include "expr/expr.h"
#include "plot/plot.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint64_t PIXELS = 640 * 480;

// The work of one plot: samples, enclosure runs and the steps they walked.
struct PlotWork {
    std::vector<uint8_t> picture;
    uint64_t samples = 0;
    uint64_t runs = 0;
    uint64_t steps = 0;
};

class ExactPlotTest : public PlotTest {
protected:
    // The default area: 32 pixels a unit.
    void SetUp() override {
        PlotTest::SetUp();
        ASSERT_NE(set_window(true, -10, -7.5, 10, 7.5), 0);
    }

    PlotWork plot(const char* text, bool exact, uint8_t resolution_x, uint8_t resolution_y) {
        compile(text);
        clear_screen(CLEAR_SCREEN);
        if (exact) settings.flags |= FLAG_EXACT;
        else settings.flags &= uint16_t(~FLAG_EXACT);
        settings.horizontal_resolution = resolution_x;
        settings.vertical_resolution = resolution_y;
        const uint64_t samples = sample_point_calls;
        const uint64_t runs = enclosure_runs;
        const uint64_t steps = enclosure_steps;
        plot_relation();
        return PlotWork{screen(), sample_point_calls - samples, enclosure_runs - runs, enclosure_steps - steps};
    }
};

TEST_F(ExactPlotTest, AFoldedCostlyConstantCostsTheProofsNothing) {
    // Given a circle, and the same circle beside a constant whose Bessel
    // function of a high order costs as much as many samples
    const PlotWork plain = plot("x^2+y^2<16", true, 16, 12);
    const PlotWork costly = plot("x^2+y^2<16+0*j_n(100000,1)", true, 16, 12);
    // Then the exact plots do the same work, step for step, and draw the same
    ASSERT_GT(plain.runs, 0u);
    EXPECT_EQ(costly.runs, plain.runs);
    EXPECT_EQ(costly.steps, plain.steps);
    EXPECT_EQ(costly.samples, plain.samples);
    EXPECT_TRUE(costly.picture == plain.picture);
}

TEST_F(ExactPlotTest, RelationsNeverProvenCostLittleMoreThanSamplingEveryPixel) {
    // Relations whose enclosures cannot see that both sides are one value,
    // and waves finer than any block
    // at top-level blocks of one pixel, a few, the default and the largest
    struct Resolution {
        uint8_t x, y;
    };
    for (const char* text : {"x-x=0", "x=x", "x*x-x^2=0", "sin(40*x*y)>0"}) {
        const PlotWork every_pixel = plot(text, false, 1, 1);
        for (const Resolution r : {Resolution{1, 1}, Resolution{4, 3}, Resolution{16, 12}, Resolution{255, 255}}) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(r.x) + " x " + std::to_string(r.y));
            const PlotWork exact = plot(text, true, r.x, r.y);
            // Each pixel is sampled at most once, the failed proofs cost
            // under a tenth of sampling every pixel, and the picture is the same
            EXPECT_LE(exact.samples, PIXELS);
            EXPECT_LT(exact.runs * uint64_t(enclosure_run_samples(relation_code)), PIXELS / 10);
            EXPECT_TRUE(exact.picture == every_pixel.picture);
        }
    }
}

TEST_F(ExactPlotTest, EachPlotKeepsItsOwnRecordOfTheProofs) {
    // Given the work of a circle plotted exactly first
    const PlotWork first = plot("x^2+y^2<16", true, 16, 12);
    // When a relation whose proofs all fail is plotted between, and the
    // circle again
    plot("x-x=0", true, 16, 12);
    const PlotWork again = plot("x^2+y^2<16", true, 16, 12);
    // Then the circle is proven as before: no record was left behind
    ASSERT_GT(first.runs, 0u);
    EXPECT_EQ(again.runs, first.runs);
    EXPECT_EQ(again.samples, first.samples);
    EXPECT_TRUE(again.picture == first.picture);
}

TEST_F(ExactPlotTest, ALogarithmToAnInfiniteBaseIsZeroAsAtEveryPixel) {
    // Given log(x^2 + 1) / log(infinity), a defined 0 at every point
    const char* text = "logb(1e999,x^2+1)=0";
    const PlotWork every_pixel = plot(text, false, 1, 1);
    const PlotWork exact = plot(text, true, 16, 12);
    // Then the exact plot is the checkerboard of the 1 x 1 plot
    EXPECT_EQ(set_columns(240, 0, 639).size(), 320u);
    EXPECT_TRUE(exact.picture == every_pixel.picture);
}

// A machine on which every enclosure run takes a few milliseconds and
// sampling none: the clock is the fixture's (a millisecond a poll) plus
// the runs' time, and each poll notes the time it came at.
constexpr uint32_t MS_PER_ENCLOSURE_RUN = 5;
uint64_t runs_at_start = 0;
void (*fixture_poll)(pc::Machine&, void*) = nullptr;
std::vector<uint32_t> poll_times_ms;

uint32_t slow_proofs_now_ms(pc::Machine&, void* context) {
    const TestHost& host = *static_cast<const TestHost*>(context);
    return host.now_ms + uint32_t(enclosure_runs - runs_at_start) * MS_PER_ENCLOSURE_RUN;
}
void timed_poll(pc::Machine& m, void* context) {
    fixture_poll(m, context);
    poll_times_ms.push_back(slow_proofs_now_ms(m, context));
}

TEST_F(ExactPlotTest, SlowProofsDoNotHoldUpThePolls) {
    // Given top-level blocks of 255 x 255 pixels over a relation that holds
    // everywhere, proven only where x spans less than one unit (32 pixels):
    // every block costs some 85 proofs and no sample
    compile("x-x+1>0");
    settings.flags |= FLAG_EXACT;
    settings.horizontal_resolution = settings.vertical_resolution = 255;
    fixture_poll = m.host.poll;
    m.host.poll = timed_poll;
    m.host.now_ms = slow_proofs_now_ms;
    runs_at_start = enclosure_runs;
    poll_times_ms.clear();
    // When it is plotted exactly
    const uint64_t samples = sample_point_calls;
    plot_relation();
    // Then the proofs took their time, none sampled, all set, and the input
    // was never left unpolled for a tenth of a second
    EXPECT_GT(enclosure_runs - runs_at_start, 6u * 64u);
    EXPECT_EQ(sample_point_calls, samples);
    EXPECT_EQ(set_columns(240, 0, 639).size(), 320u);
    uint32_t longest_ms = 0;
    for (size_t i = 1; i < poll_times_ms.size(); ++i)
        longest_ms = std::max(longest_ms, poll_times_ms[i] - poll_times_ms[i - 1]);
    EXPECT_LT(longest_ms, 100u);
}

}  // namespace
