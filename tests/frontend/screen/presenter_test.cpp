// When a frame is due: what changed since the last one (video memory, the
// cursor's blink, the pointer), one frame every 16 ms unless forced, and how
// long a front end may sleep before the next frame has something to show.
#include "frontend/screen/presenter.h"

#include "pc/machine.h"

#include <gtest/gtest.h>

namespace {

class PresenterTest : public testing::Test {
protected:
    void SetUp() override {
        pc::reset_machine(m);
        ASSERT_TRUE(pc::mouse_reset(m));
    }

    // A presenter that showed the machine's state at at_ms.
    Presenter shown_at(uint32_t at_ms) {
        Presenter p;
        note_presented(p, presented_state(m, at_ms), at_ms);
        m.video.changed = false;
        return p;
    }

    pc::Machine& m = pc::machine();
};

TEST_F(PresenterTest, TheFirstFrameIsDueAtOnce) {
    const PresentCheck check = check_present(Presenter{}, m, 5, false);
    EXPECT_TRUE(check.due);
    EXPECT_TRUE(check.picture_changed);
    EXPECT_EQ(ms_until_present(Presenter{}, m, 5, 1000), 0u);
}

struct Change {
    const char* what;
    void (*apply)(pc::Machine&);
    bool picture_changed;
    bool pointer_changed;
};

const Change CHANGES[] = {
    {"video memory", [](pc::Machine& m) { m.video.changed = true; }, true, false},
    {"pointer shown", [](pc::Machine& m) { pc::mouse_show(m); }, false, true},
    {"nothing", [](pc::Machine&) {}, false, false},
};

TEST_F(PresenterTest, AChangeWaitsForTheFrameTimeUnlessForced) {
    for (const Change& c : CHANGES) {
        SCOPED_TRACE(c.what);
        // Given a graphics mode (no cursor to blink) shown at 100 ms, when
        // something changes at 110 ms
        pc::reset_machine(m);
        ASSERT_TRUE(pc::video_set_mode(m.video, 17));
        const Presenter p = shown_at(100);
        c.apply(m);
        const PresentCheck early = check_present(p, m, 110, false);
        const bool changed = c.picture_changed || c.pointer_changed;
        // Then it is noted, due only once 16 ms have passed or when forced
        EXPECT_EQ(early.picture_changed, c.picture_changed);
        EXPECT_EQ(early.pointer_changed, c.pointer_changed);
        EXPECT_FALSE(early.due);
        EXPECT_EQ(check_present(p, m, 110, true).due, changed);
        EXPECT_EQ(check_present(p, m, 100 + FRAME_MS, false).due, changed);
        EXPECT_EQ(ms_until_present(p, m, 110, 1000), changed ? FRAME_MS - 10 : 1000u);
    }
}

TEST_F(PresenterTest, TheTextCursorBlinksEveryHalfPeriod) {
    // Given the text mode with its cursor, shown at 0 ms (cursor on)
    const Presenter p = shown_at(0);
    EXPECT_TRUE(p.shown.cursor_on);
    // Then nothing is due within the first half, and a sleep ends with it
    EXPECT_FALSE(check_present(p, m, CURSOR_BLINK_HALF_MS - 1, false).due);
    EXPECT_EQ(ms_until_present(p, m, 100, 1000), CURSOR_BLINK_HALF_MS - 100);
    EXPECT_EQ(ms_until_present(p, m, 100, 50), 50u);
    // and at the half the cursor goes off: the picture changed
    const PresentCheck off = check_present(p, m, CURSOR_BLINK_HALF_MS, false);
    EXPECT_TRUE(off.due);
    EXPECT_TRUE(off.picture_changed);
    EXPECT_FALSE(off.state.cursor_on);
    // When the cursor is hidden, nothing blinks
    m.video.cursor_visible = false;
    const Presenter hidden = shown_at(0);
    EXPECT_FALSE(check_present(hidden, m, CURSOR_BLINK_HALF_MS, false).due);
    EXPECT_EQ(ms_until_present(hidden, m, 100, 1000), 1000u);
}

TEST_F(PresenterTest, ACursorShownApartNeitherBlinksInFramesNorSetsTheirTime) {
    // Given the text mode with its cursor, and a front end that shows the blink itself, shown at 0 ms
    Presenter p{.cursor_apart = true};
    note_presented(p, check_present(p, m, 0, false).state, 0);
    m.video.changed = false;
    // then the frames hold no cursor, none is due at the blink, and a sleep may last as long as asked
    EXPECT_FALSE(p.shown.cursor_on);
    for (const uint32_t at_ms : {0u, CURSOR_BLINK_HALF_MS, 2 * CURSOR_BLINK_HALF_MS}) {
        EXPECT_FALSE(check_present(p, m, at_ms, false).state.cursor_on);
        EXPECT_FALSE(check_present(p, m, at_ms, false).due);
    }
    EXPECT_EQ(ms_until_present(p, m, 100, 1000), 1000u);
    // while a change of video memory is still shown
    m.video.changed = true;
    EXPECT_TRUE(check_present(p, m, CURSOR_BLINK_HALF_MS, false).due);
}

}  // namespace
