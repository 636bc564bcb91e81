// The page's warm-up plot runs in the middle of velmora's session, while the
// program waits: everything of the program's must be as it was after it.
#include "programs/velmora/web_warm_up.h"

#include "display/display.h"
#include "expr/expr.h"
#include "pc/machine.h"
#include "plot/plot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

TEST(WebWarmUp, LeavesTheProgramsMachineDisplayAndCountsAsTheyWere) {
    // On the settings screen, where the page calls it, and in the view
    for (const int16_t mode : {3, 17}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        // Given velmora's machine with something on its screen, display
        // settings of its own and the counts and error codes of its last plot
        pc::Machine& m = pc::machine();
        pc::reset_machine(m);
        ASSERT_NE(set_video_mode(mode), 0);
        m.video.text[7] = {'Q', 0x1E};
        set_color(1);
        set_line_style(0xF0F0);
        const uint8_t mask[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
        set_fill_mask(mask);
        set_viewport(10, 20, 300, 200);
        rectangle(RECT_FILL, 5, 5, 50, 40);
        const std::vector<uint8_t> memory = m.video.memory;
        const auto text = m.video.text;
        VideoConfig config_before{};
        get_video_config(&config_before);
        const ViewPoint origin = get_phys_coord(0, 0);
        sample_point_calls = 1234;
        evaluation_error = EVALUATION_UNDEFINED;
        algebraic_error = ALGEBRAIC_UNMATCHED_PARENTHESIS;
        // When the warm-up runs
        ASSERT_TRUE(warm_up_a_plot());
        // Then the thread still draws on that machine, whose screen it did
        // not touch, with the same settings
        EXPECT_EQ(pc::bound_thread_machine(), &m);
        EXPECT_TRUE(m.video.memory == memory);
        EXPECT_EQ(std::memcmp(m.video.text.data(), text.data(), sizeof text), 0);
        VideoConfig config_after{};
        get_video_config(&config_after);
        EXPECT_EQ(std::memcmp(&config_before, &config_after, sizeof config_before), 0);
        EXPECT_EQ(get_color(), 1);
        EXPECT_EQ(get_line_style(), 0xF0F0);
        uint8_t mask_after[8] = {};
        get_fill_mask(mask_after);
        EXPECT_EQ(std::memcmp(mask, mask_after, sizeof mask), 0);
        EXPECT_EQ(get_phys_coord(0, 0).x, origin.x);
        EXPECT_EQ(get_phys_coord(0, 0).y, origin.y);
        // and the counts and codes are the program's
        EXPECT_EQ(sample_point_calls, 1234u);
        EXPECT_EQ(evaluation_error, EVALUATION_UNDEFINED);
        EXPECT_EQ(algebraic_error, ALGEBRAIC_UNMATCHED_PARENTHESIS);
    }
}

}  // namespace
