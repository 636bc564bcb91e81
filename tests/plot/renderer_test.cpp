// The renderer: evaluation counts that follow from the subdivision, the
// poll before every top-level block, clipping of the last row and column,
// and the textures laid over the screen pixel for pixel.
#include "plot_fixture.h"

#include "console/input.h"
#include "plot/plot.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

class RendererTest : public PlotTest {
protected:
    uint64_t samples_of_plot() {
        const uint64_t before = sample_point_calls;
        plot_relation();
        return sample_point_calls - before;
    }

    // Every pixel shows the texture that truth_at gives it.
    template <typename Truth>
    void expect_screen(Truth truth_at) {
        int wrong = 0;
        for (int y = 0; y < config.pixels_down; ++y) {
            for (int x = 0; x < config.pixels_across; ++x) {
                const int state = truth_at(x, y);
                const bool lit = state == POINT_TRUE    ? true_texture_at(x, y)
                                 : state == POINT_FALSE ? false_texture_at(x, y)
                                                        : false;
                if ((pixel(x, y) != 0) != lit && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") wrong";
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
};

struct BlockCountCase {
    uint8_t horizontal_resolution;
    uint8_t vertical_resolution;
    uint64_t top_level_blocks;  // on 640 x 480
};

TEST_F(RendererTest, RelationTrueEverywhereCostsFourSamplesPerBlockAndCoversTheScreen) {
    // Given a relation greater than zero everywhere
    compile("x*x + y*y + 1");
    for (const BlockCountCase c : {BlockCountCase{16, 12, 40 * 40}, BlockCountCase{12, 12, 54 * 40},
                                   BlockCountCase{255, 255, 3 * 2}, BlockCountCase{7, 13, 92 * 37}}) {
        SCOPED_TRACE(std::to_string(c.horizontal_resolution) + " x " +
                     std::to_string(c.vertical_resolution));
        clear_screen(CLEAR_SCREEN);
        settings.horizontal_resolution = c.horizontal_resolution;
        settings.vertical_resolution = c.vertical_resolution;
        // When it is plotted
        const uint64_t samples = samples_of_plot();
        // Then every top-level block costs its four corners and the whole
        // screen is one checkerboard
        EXPECT_EQ(samples, 4 * c.top_level_blocks);
        expect_screen([](int, int) { return POINT_TRUE; });
    }
}

TEST_F(RendererTest, ResolutionOneSamplesEveryPixelOnceAndPollsBeforeEach) {
    // Given blocks of one pixel (0 is plotted as 1), on a 320 x 200 screen
    enter_mode(4);
    compile("x - y");
    settings.horizontal_resolution = 0;
    settings.vertical_resolution = 1;
    host.record_polls = true;
    // When it is plotted
    const uint64_t first = sample_point_calls;
    const uint64_t samples = samples_of_plot();
    // Then each pixel is sampled once, the 0 is written back as 1
    const uint64_t pixels = 320 * 200;
    EXPECT_EQ(samples, pixels);
    EXPECT_EQ(settings.horizontal_resolution, 1);
    EXPECT_EQ(settings.vertical_resolution, 1);
    // and the input is polled before every pixel and not after the last:
    // one poll (besides the flush at the start) at each sample count
    std::vector<int> polls_at(pixels + 1, 0);
    for (uint64_t at : host.samples_at_poll) ++polls_at[at - first];
    EXPECT_GE(polls_at[0], 1);
    int wrong = 0;
    for (uint64_t k = 1; k < pixels; ++k) wrong += polls_at[k] != 1;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(polls_at[pixels], 0);
}

TEST_F(RendererTest, PollsPassedInMemoryStopThePlotWhereAPollThatLooksWould) {
    struct Case {
        bool mouse;
        uint32_t polls_to_skip;
    };
    for (const Case c : {Case{false, 1}, Case{false, 7}, Case{true, 1}, Case{true, 6}, Case{true, 1000}}) {
        SCOPED_TRACE(std::string(c.mouse ? "mouse, " : "no mouse, ") + std::to_string(c.polls_to_skip) + " skipped");
        // Given a plot at 1 x 1 whose host lets polls pass in memory, and a
        // key that comes at its first call after 5000 samples
        use_mouse(c.mouse);
        compile("x*x + y*y < 16");
        settings.horizontal_resolution = 1;
        settings.vertical_resolution = 1;
        clear_screen(CLEAR_SCREEN);
        host.polls_to_skip = c.polls_to_skip;
        host.interrupt_after_samples = sample_point_calls + 5000;
        host.interrupt_word = 0x1E61;  // 'a'
        const uint32_t reads_before = m.mouse.button_reads;
        const uint64_t samples = samples_of_plot();
        const uint32_t button_reads = m.mouse.button_reads - reads_before;
        const std::vector<uint8_t> stopped = screen();
        // When the same plot is made by a host that looks at every poll,
        // the key coming after as many samples
        clear_screen(CLEAR_SCREEN);
        host.polls_to_skip = 0;
        m.host.polls_to_skip = 0;
        host.interrupt_after_samples = sample_point_calls + samples;
        const uint32_t reads_before_looking = m.mouse.button_reads;
        // Then it stops at the same pixel, later than asked by at most the
        // polls passed, with the screen and the button reads the same
        EXPECT_EQ(samples_of_plot(), samples);
        EXPECT_GE(samples, 5000u);
        EXPECT_LE(samples, 5000u + c.polls_to_skip);
        EXPECT_TRUE(screen() == stopped);
        EXPECT_EQ(m.mouse.button_reads - reads_before_looking, button_reads);
    }
}

TEST_F(RendererTest, LastBlockOfARowIsClippedToTheScreen) {
    // Given one unit per pixel, blocks of 12 x 12 (54 blocks a row, the last
    // covering columns 636 to 639) and a relation true from column 637 on
    map_pixels_to_units();
    compile("x - 636.5");
    settings.horizontal_resolution = 12;
    settings.vertical_resolution = 12;
    // When it is plotted
    plot_relation();
    // Then the edge inside the last block is found to the pixel
    expect_screen([](int x, int) { return x >= 637 ? POINT_TRUE : POINT_FALSE; });
    // and with a relation true everywhere, each block costs four samples and
    // the last one sampled is the screen's bottom-right pixel, the last
    // block's bottom-right corner
    compile("x + 1");
    EXPECT_EQ(samples_of_plot(), 4u * 54u * 40u);
    EXPECT_EQ(settings.variables[settings.horizontal_variable].value, 639.0);
    EXPECT_EQ(settings.variables[settings.vertical_variable].value, 0.0);
}

TEST_F(RendererTest, LastRowOfBlocksIsClippedToTheScreen) {
    // Given a vertical resolution that does not divide 480 and a relation
    // true on the bottom row only
    map_pixels_to_units();
    compile("0.5 - y");
    settings.vertical_resolution = 7;
    // When it is plotted
    plot_relation();
    // Then nothing is drawn beyond the screen and the bottom row is found
    expect_screen([](int, int y) { return y == 479 ? POINT_TRUE : POINT_FALSE; });
}

TEST_F(RendererTest, TexturesAreAnchoredToTheScreen) {
    // Given a 640 x 200 screen, one unit per pixel and a relation true from
    // column 3 on
    enter_mode(6);
    map_pixels_to_units();
    compile("x - 2.5");
    settings.horizontal_resolution = 16;
    settings.vertical_resolution = 5;
    // When it is plotted
    plot_relation();
    // Then the top-left 8 x 8 pixels read as written down
    const char* expected[8] = {"#...#.#.", "...#.#.#", "....#.#.", "...#.#.#",
                               "#...#.#.", "...#.#.#", "....#.#.", "...#.#.#"};
    for (int y = 0; y < 8; ++y) {
        std::string row;
        for (int x = 0; x < 8; ++x) row += pixel(x, y) != 0 ? '#' : '.';
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
}

TEST_F(RendererTest, WholeScreenOfKnownRelations) {
    struct Case {
        const char* text;
        uint8_t resolution;
        bool (*truth)(double x, double y);
    };
    const Case cases[] = {
        {"x*x + y*y < 16", 1, [](double x, double y) { return x * x + y * y < 16; }},
        {"x*y", 16, [](double x, double y) { return x * y > 0; }},
        {"(x > 2) or (y < -3)", 12, [](double x, double y) { return x > 2 || y < -3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Given the default area and a relation whose edges subdivision finds
        clear_screen(CLEAR_SCREEN);
        reset_plot_area(settings);
        ASSERT_NE(set_window(true, -10, -7.5, 10, 7.5), 0);
        compile(c.text);
        settings.horizontal_resolution = c.resolution;
        settings.vertical_resolution = c.resolution;
        // When it is plotted
        plot_relation();
        // Then every pixel shows the state of its own window point
        expect_screen([&](int x, int y) {
            const WindowPoint at = get_window_coord(int16_t(x), int16_t(y));
            return c.truth(at.x, at.y) ? POINT_TRUE : POINT_FALSE;
        });
    }
}

TEST_F(RendererTest, RegionTouchingNoCornerOfItsBlockIsNotSeen) {
    // Given one unit per pixel and a small disc inside the first 16 x 12
    // block, away from its corners
    map_pixels_to_units();
    compile("(x-8)^2 + (y-473)^2 < 4");
    // When it is plotted at 16 x 12
    plot_relation();
    // Then the block is filled with the corners' state: no checkerboard
    EXPECT_EQ(set_columns(5, 0, 15), std::vector<int>{});
    EXPECT_EQ(set_columns(6, 0, 15), std::vector<int>{});
    // and at 1 x 1 the disc is there, x from 7 to 9 on rows 5 and 6
    clear_screen(CLEAR_SCREEN);
    settings.horizontal_resolution = settings.vertical_resolution = 1;
    plot_relation();
    EXPECT_EQ(set_columns(5, 0, 15), (std::vector<int>{7, 9}));
    EXPECT_EQ(set_columns(6, 0, 15), (std::vector<int>{8}));
}

TEST_F(RendererTest, UndefinedPointsLeaveTheScreenAndNoTextureClearsAPixel) {
    // Given a screen with a solid line on row 100 and a box border, and a
    // relation undefined for x < 0
    rectangle(RECT_BORDER, 0, 0, 639, 479);
    move_to(0, 100);
    line_to(639, 100);
    const std::vector<uint8_t> before = screen();
    ASSERT_NE(set_window(true, -10, -7.5, 10, 7.5), 0);
    compile("sqrt(x) > y");
    // When it is plotted
    plot_relation();
    // Then the left half is as it was, and no pixel set before is cleared
    const std::vector<uint8_t> after = screen();
    int changed_left = 0;
    int cleared = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const size_t i = size_t(y) * 640 + size_t(x);
            const WindowPoint at = get_window_coord(int16_t(x), int16_t(y));
            if (at.x < 0 && after[i] != before[i]) ++changed_left;
            if (before[i] != 0 && after[i] == 0) ++cleared;
        }
    }
    EXPECT_EQ(changed_left, 0);
    EXPECT_EQ(cleared, 0);
    // and the right half is shaded
    EXPECT_EQ(pixel(400, 400), true_texture_at(400, 400) ? 1 : 0);
}

TEST_F(RendererTest, KeyDuringThePlotStopsItAtTheNextBlockAndIsUsedUp) {
    // Given a key that arrives after the tenth top-level block
    compile("x*x + y*y + 1");
    const uint64_t first = sample_point_calls;
    host.interrupt_after_samples = first + 40;
    host.interrupt_word = 0x1E61;  // 'a'
    // When it is plotted
    const uint64_t samples = samples_of_plot();
    // Then the plot ends before the eleventh block and the key is gone
    EXPECT_EQ(samples, 40u);
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 0);
    EXPECT_EQ(pixel(10 * 16, 0), 0);
    EXPECT_EQ(pixel(9 * 16, 0), 1);
}

TEST_F(RendererTest, SlowSamplingInsideABlockPollsEveryFiftyMillisecondsAndAKeyEndsIt) {
    // Given blocks of 255 x 255 and a relation of rings ever closer together,
    // so that every block is cut into thousands of pieces
    map_pixels_to_units();
    compile("sin(x*x + 3*y*y)");
    settings.horizontal_resolution = settings.vertical_resolution = 255;
    host.record_polls = true;
    struct Case {
        uint32_t ms_per_sample;
        uint64_t key_after_samples;
        uint64_t most_samples_between_polls;
    };
    // With samples free of time (a headless run) only the top-level blocks
    // poll; with slow samples the input is polled every 50 ms of them and a
    // key ends the plot inside the first block.
    for (const Case c : {Case{0, UINT64_MAX, 255u * 255u * 3u}, Case{1, 1000, 50}, Case{7, 300, 8}}) {
        SCOPED_TRACE(std::to_string(c.ms_per_sample) + " ms a sample");
        host.ms_per_sample = c.ms_per_sample;
        host.samples_at_poll.clear();
        const uint64_t first = sample_point_calls;
        host.interrupt_after_samples = c.key_after_samples == UINT64_MAX ? UINT64_MAX : first + c.key_after_samples;
        host.interrupt_word = 0x1E61;
        // When it is plotted
        const uint64_t samples = samples_of_plot();
        // Then the polls during the plot are never further apart than that
        uint64_t last = first;
        for (uint64_t at : host.samples_at_poll) {
            if (at <= first) continue;
            EXPECT_LE(at - last, c.most_samples_between_polls);
            last = at;
        }
        if (c.key_after_samples == UINT64_MAX) {
            // six top-level blocks, the first polled before any sample
            EXPECT_EQ(std::count_if(host.samples_at_poll.begin(), host.samples_at_poll.end(),
                                    [&](uint64_t at) { return at > first; }),
                      5);
            // and the plot ran to its end, a pixel of the last block (columns
            // 510 to 639, rows 255 to 479) sampled last
            EXPECT_GT(samples, 100000u);
            EXPECT_GE(settings.variables[settings.horizontal_variable].value, 510.0);
            EXPECT_LE(settings.variables[settings.vertical_variable].value, 224.0);
        } else {
            // and the key, used up, ended it at the first poll after it came
            EXPECT_GE(samples, c.key_after_samples);
            EXPECT_LE(samples, c.key_after_samples + c.most_samples_between_polls);
            EXPECT_EQ(pc::keyboard_count(m.keyboard), 0);
        }
    }
}

// What sampling point by point gives: render_block for each top-level
// block in turn, stopping before the first block polled for once
// `stop_after_samples` samples were taken. The screen, the axis variables'
// values and the samples taken before each top-level block's poll.
struct PointByPoint {
    std::vector<uint8_t> screen;
    double x = 0.0;
    double y = 0.0;
    std::vector<uint64_t> samples_at_polls;
};

TEST_F(RendererTest, BatchedSamplingShowsWhatSamplingPointByPointShows) {
    struct Case {
        const char* text;
        int16_t mode;
        uint8_t horizontal_resolution;
        uint8_t vertical_resolution;
        uint64_t stop_after_samples;  // UINT64_MAX: never
    };
    const Case cases[] = {
        {"x*x + y*y < 16", 17, 16, 12, UINT64_MAX},       {"sqrt(x) > y", 17, 1, 1, UINT64_MAX},
        {"sin(x*y) + ln(y)", 6, 7, 13, UINT64_MAX},        {"x - y", 4, 1, 5, UINT64_MAX},
        {"frac(x) - frac(y)", 4, 5, 1, UINT64_MAX},        {"sqrt(x) > y", 17, 1, 1, 20000},
        {"x*x + y*y < 16", 17, 16, 12, 555},               {"x*y - 1", 17, 255, 255, 1234},
        {"tan(x + y) - 1 or isreal(ln(x))", 17, 3, 2, 9001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.horizontal_resolution) + " x " +
                     std::to_string(c.vertical_resolution) + ", stopped after " + std::to_string(c.stop_after_samples));
        // Given the default area of a screen and a relation
        enter_mode(c.mode);
        reset_plot_area(settings);
        ASSERT_NE(set_window(true, -10, -7.5, 10, 7.5), 0);
        compile(c.text);
        settings.horizontal_resolution = c.horizontal_resolution;
        settings.vertical_resolution = c.vertical_resolution;
        // and what sampling point by point draws
        clear_screen(CLEAR_SCREEN);
        PointByPoint expected;
        const uint64_t reference_start = sample_point_calls;
        RenderJob job = render_job_of(settings, relation_code);
        bool stopped = false;
        for (int16_t row = 0; row < config.pixels_down && !stopped; row = int16_t(row + c.vertical_resolution)) {
            for (int16_t col = 0; col < config.pixels_across && !stopped; col = int16_t(col + c.horizontal_resolution)) {
                const uint64_t taken = sample_point_calls - reference_start;
                expected.samples_at_polls.push_back(taken);
                stopped = taken >= c.stop_after_samples;
                if (stopped) break;
                render_block(job, col, row, int16_t(col + c.horizontal_resolution - 1),
                             int16_t(row + c.vertical_resolution - 1), CORNER_NONE, POINT_FALSE);
            }
        }
        expected.screen = screen();
        expected.x = job.variables[job.horizontal_variable].value;
        expected.y = job.variables[job.vertical_variable].value;
        // When the renderer plots it, a key arriving at the first poll after
        // that many samples
        clear_screen(CLEAR_SCREEN);
        settings.variables[settings.horizontal_variable].value = 1234.5;
        settings.variables[settings.vertical_variable].value = -1234.5;
        host.record_polls = true;
        host.samples_at_poll.clear();
        const uint64_t first = sample_point_calls;
        host.interrupt_after_samples = c.stop_after_samples == UINT64_MAX ? UINT64_MAX : first + c.stop_after_samples;
        host.interrupt_word = 0x1E61;
        plot_relation();
        // Then the screen, the axis variables and the polls are the same
        EXPECT_TRUE(screen() == expected.screen);
        EXPECT_EQ(settings.variables[settings.horizontal_variable].value, expected.x);
        EXPECT_EQ(settings.variables[settings.vertical_variable].value, expected.y);
        // (the plot's own polls are the last ones, after the flush's; the
        // poll that finds the key polls twice, to test and to take it)
        std::vector<uint64_t>& seen = host.samples_at_poll;
        while (seen.size() >= 2 && seen[seen.size() - 1] == seen[seen.size() - 2]) seen.pop_back();
        const size_t flush_polls = host.samples_at_poll.size() - std::min(host.samples_at_poll.size(), expected.samples_at_polls.size());
        std::vector<uint64_t> polls;
        for (size_t i = flush_polls; i < host.samples_at_poll.size(); ++i) polls.push_back(host.samples_at_poll[i] - first);
        EXPECT_TRUE(polls == expected.samples_at_polls) << polls.size() << " polls, expected " << expected.samples_at_polls.size();
        host.interrupt_after_samples = UINT64_MAX;
        host.record_polls = false;
    }
}

TEST_F(RendererTest, BlocksOfAnyRegionsDrawWhatThePlotDrawsWithoutPolling) {
    struct Case {
        const char* text;
        uint8_t horizontal_resolution;
        uint8_t vertical_resolution;
        uint16_t flags;
    };
    const Case cases[] = {
        {"sin(x*y) > cos(x)", 1, 1, 0},
        {"j_0(sqrt(x^2 + y^2)) > sin(x)*cos(y)/4 or a > y", 1, 1, 0},
        {"x*x + y*y < 16", 16, 12, 0},
        {"x^2 + y^2 < 16 or floor(x) = floor(y)", 16, 12, FLAG_EXACT},
        {"tan(x*y) > 1/y", 7, 5, FLAG_EXACT},
        // curves of equations decide their squares in every mode
        {"x^2 + y^2 = 16 or sin(x) = y", 1, 1, FLAG_CURVES},
        {"sin(x) = y", 16, 12, FLAG_CURVES},
        {"x*y = 1 or x = y^2", 16, 12, FLAG_EXACT | FLAG_CURVES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Given a relation and what the plot draws of it
        ASSERT_NE(set_window(true, -10, -7.5, 10, 7.5), 0);
        compile(c.text);
        const int a = find_variable(settings.variables, settings.variable_count, "a");
        if (a >= 0) settings.variables[a].value = 2.5;
        settings.horizontal_resolution = c.horizontal_resolution;
        settings.vertical_resolution = c.vertical_resolution;
        settings.flags = c.flags;
        clear_screen(CLEAR_SCREEN);
        const uint64_t plot_samples = samples_of_plot();
        const std::vector<uint8_t> plotted = screen();
        // When the blocks of the whole screen are rendered as one region
        clear_screen(CLEAR_SCREEN);
        RenderJob whole = render_job_of(settings, relation_code);
        const uint64_t whole_before = sample_point_calls;
        render_blocks(whole, 0, 0, 639, 479);
        // Then they cost the plot's samples and draw its pixels
        EXPECT_EQ(sample_point_calls - whole_before, plot_samples);
        EXPECT_TRUE(screen() == plotted);
        // When the blocks are rendered in four regions cut on block edges
        clear_screen(CLEAR_SCREEN);
        RenderJob job = render_job_of(settings, relation_code);
        const auto cut_x = int16_t(200 / c.horizontal_resolution * c.horizontal_resolution);
        const auto cut_y = int16_t(300 / c.vertical_resolution * c.vertical_resolution);
        host.record_polls = true;
        host.samples_at_poll.clear();
        const uint64_t before = sample_point_calls;
        render_blocks(job, 0, 0, int16_t(cut_x - 1), int16_t(cut_y - 1));
        render_blocks(job, cut_x, 0, 639, int16_t(cut_y - 1));
        render_blocks(job, 0, cut_y, int16_t(cut_x - 1), 479);
        render_blocks(job, cut_x, cut_y, 639, 479);
        // Then they draw the same pixels with the same samples, and never
        // poll. An exact region starts its own record of the proofs, so
        // where proofs stop paying it may sample other blocks than the
        // plot: still each pixel at most once.
        EXPECT_TRUE(screen() == plotted);
        if ((c.flags & FLAG_EXACT) != 0)
            EXPECT_LE(sample_point_calls - before, 640u * 480u);
        else
            EXPECT_EQ(sample_point_calls - before, plot_samples);
        EXPECT_TRUE(host.samples_at_poll.empty());
        // and the axis variables end at the last pixel sampled
        ASSERT_TRUE(job.last.taken);
        EXPECT_EQ(job.variables[job.horizontal_variable].value, job.coordinates.x_of_column[size_t(job.last.px)]);
        EXPECT_EQ(job.variables[job.vertical_variable].value, job.coordinates.y_of_row[size_t(job.last.py)]);
        host.record_polls = false;
    }
}

TEST_F(RendererTest, MouseButtonDuringThePlotStopsIt) {
    // Given a mouse whose left button goes down after the third block
    use_mouse(true);
    compile("x*x + y*y + 1");
    host.interrupt_after_samples = sample_point_calls + 12;
    host.interrupt_buttons = pc::BUTTON_LEFT;
    // When it is plotted
    const uint64_t samples = samples_of_plot();
    // Then it ends there
    EXPECT_EQ(samples, 12u);
}

TEST_F(RendererTest, InputWaitingAtTheStartDoesNotStopThePlot) {
    // Given a key in the buffer and a mouse button held when the plot starts
    use_mouse(true);
    compile("x*x + y*y + 1");
    pc::keyboard_push(m.keyboard, 0x1C0D);
    pc::mouse_button(m.mouse, pc::BUTTON_LEFT, true);
    // When it is plotted
    const uint64_t samples = samples_of_plot();
    // Then it runs to the end
    EXPECT_EQ(samples, 4u * 1600u);
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 0);
}

TEST_F(RendererTest, SplitBlockInheritsTheCornerItSharesWithItsParent) {
    // Given one unit per pixel and a single 4 x 1 block true only at its
    // last column
    map_pixels_to_units();
    compile("x - 2.5");
    // When the block is rendered with its top-left state known
    const uint64_t before = sample_point_calls;
    RenderJob job = render_job_of(settings, relation_code);
    render_block(job, 0, 1, 3, 1, CORNER_TOP_LEFT, POINT_FALSE);
    // Then it costs seven samples: the block's right pixel as top-right and
    // as bottom-right; the left quarter's right pixel twice; the right
    // quarter's left and right pixels; its one-pixel right half, handed its
    // top-right state, samples its pixel once more, its left half none
    EXPECT_EQ(sample_point_calls - before, 7u);
    EXPECT_EQ(set_columns(1, 0, 7), (std::vector<int>{3}));
}

}  // namespace
