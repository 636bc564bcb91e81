// The renderer with "Exact plot" on: the picture of sampling every pixel,
// found with proofs over blocks instead; the poll before every top-level
// block stays.
#include "plot_fixture.h"

#include "plot/plot.h"

namespace {

class ExactRendererTest : public PlotTest {
protected:
    // The screen of the relation plotted at 1 x 1, then with exact plotting
    // at the given resolution.
    void expect_exact_equals_every_pixel(const char* text, uint8_t resolution_x, uint8_t resolution_y) {
        compile(text);
        clear_screen(CLEAR_SCREEN);
        settings.flags &= uint16_t(~FLAG_EXACT);
        settings.horizontal_resolution = settings.vertical_resolution = 1;
        plot_relation();
        const std::vector<uint8_t> every_pixel = screen();
        clear_screen(CLEAR_SCREEN);
        settings.flags |= FLAG_EXACT;
        settings.horizontal_resolution = resolution_x;
        settings.vertical_resolution = resolution_y;
        const uint64_t before = sample_point_calls;
        plot_relation();
        exact_samples = sample_point_calls - before;
        EXPECT_TRUE(screen() == every_pixel) << text;
    }
    uint64_t exact_samples = 0;
};

TEST_F(ExactRendererTest, RegionTouchingNoCornerOfItsBlockIsSeen) {
    // Given one unit per pixel and a small disc inside the first 16 x 12
    // block, away from its corners
    map_pixels_to_units();
    settings.flags |= FLAG_EXACT;
    compile("(x-8)^2 + (y-473)^2 < 4");
    // When it is plotted exactly at 16 x 12
    plot_relation();
    // Then the disc is there as at 1 x 1: x from 7 to 9 on rows 5 and 6
    EXPECT_EQ(set_columns(5, 0, 15), (std::vector<int>{7, 9}));
    EXPECT_EQ(set_columns(6, 0, 15), (std::vector<int>{8}));
}

TEST_F(ExactRendererTest, PictureEqualsSamplingEveryPixel) {
    ASSERT_NE(set_window(true, -10, -7.5, 10, 7.5), 0);
    struct Case {
        const char* text;
        uint8_t resolution_x, resolution_y;
        uint64_t samples_below;  // bands everywhere need many
    };
    const Case cases[] = {
        {"sin(x*y) > cos(x)", 16, 12, 640 * 480 / 2},
        {"y = floor(x)", 16, 12, 640 * 480 / 20},
        {"if(x > 0, sqrt(x) - y, isreal(ln(y)))", 255, 255, 640 * 480 / 20},
    };
    for (const Case& c : cases) {
        expect_exact_equals_every_pixel(c.text, c.resolution_x, c.resolution_y);
        // with fewer samples than pixels
        EXPECT_LT(exact_samples, c.samples_below) << c.text;
    }
}

TEST_F(ExactRendererTest, PollsBeforeEveryTopLevelBlockAndStopsOnAKey) {
    // Given exact plotting of a relation that needs samples along a diagonal
    compile("x = y");
    settings.flags |= FLAG_EXACT;
    host.record_polls = true;
    // When it is plotted to the end, the input is polled at least once per
    // 16 x 12 block (and once more by the flush at the start)
    plot_relation();
    EXPECT_GE(host.samples_at_poll.size(), 40u * 40u + 1u);
    // And when a key arrives after the first sample, the plot stops at the
    // next block: the last row of blocks stays blank
    clear_screen(CLEAR_SCREEN);
    host.samples_at_poll.clear();
    host.interrupt_after_samples = sample_point_calls + 1;
    host.interrupt_word = 0x1E61;  // 'a'
    plot_relation();
    EXPECT_LT(host.samples_at_poll.size(), 40u * 40u);
    EXPECT_EQ(set_columns(476, 0, 639), std::vector<int>{});
}

}  // namespace
