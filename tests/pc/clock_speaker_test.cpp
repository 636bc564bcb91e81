// Clocks and the speaker, with and without a front end's hooks.
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FakeTime {
    uint32_t now_ms = 1000;
    std::vector<uint32_t> divisors;
    int waits = 0;
};

FakeTime& of(void* c) { return *static_cast<FakeTime*>(c); }

TEST(Clocks, HooksProvideTimeDelayAndWaiting) {
    // given a front end with its own clock
    pc::Machine m;
    pc::reset_machine(m);
    FakeTime t;
    m.host.context = &t;
    m.host.now_ms = [](pc::Machine&, void* c) { return of(c).now_ms; };
    m.host.time_of_day_cs = [](pc::Machine&, void* c) { return of(c).now_ms / 10; };
    m.host.delay = [](pc::Machine&, void* c, uint32_t ms) { of(c).now_ms += ms; };
    m.host.waiting = [](pc::Machine&, void* c) { ++of(c).waits; };
    // when the program delays and waits, then the hooks answer
    pc::clock_delay_ms(m, 250);
    pc::note_waiting(m);
    EXPECT_EQ(pc::clock_ms(m), 1250u);
    EXPECT_EQ(pc::clock_time_of_day_cs(m), 125u);
    EXPECT_EQ(t.waits, 1);
}

TEST(Clocks, WithoutHooksTimeIsReal) {
    // given no front end
    pc::Machine m;
    pc::reset_machine(m);
    const uint32_t before = pc::clock_ms(m);
    // when the program delays 20 ms, then at least that much time passed
    pc::clock_delay_ms(m, 20);
    EXPECT_GE(pc::clock_ms(m) - before, 20u);
    EXPECT_LT(pc::clock_time_of_day_cs(m), 24u * 60 * 60 * 100);
    pc::note_waiting(m);  // nothing to call: must not fail
}

TEST(Speaker, ToneAndSilenceReachTheFrontEnd) {
    pc::Machine m;
    pc::reset_machine(m);
    FakeTime t;
    m.host.context = &t;
    m.host.speaker_changed = [](pc::Machine&, void* c, uint32_t d) { of(c).divisors.push_back(d); };
    pc::speaker_tone(m, 745);
    EXPECT_EQ(m.speaker.divisor, 745u);
    pc::speaker_off(m);
    EXPECT_EQ(m.speaker.divisor, 0u);
    EXPECT_EQ(t.divisors, (std::vector<uint32_t>{745, 0}));
}

TEST(Machine, ResetPutsBackThePowerOnState) {
    pc::Machine m;
    pc::reset_machine(m);
    pc::video_set_mode(m.video, 17);
    pc::keyboard_push(m.keyboard, 0x1C0D);
    m.mouse.installed = false;
    m.dos.fail_writes_after = 3;
    m.host.poll = [](pc::Machine&, void*) {};
    pc::reset_machine(m);
    EXPECT_EQ(m.video.info.mode, 3);
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 0);
    EXPECT_TRUE(m.mouse.installed);
    EXPECT_EQ(m.mouse.visibility, -1);
    EXPECT_EQ(m.dos.fail_writes_after, -1);
    EXPECT_EQ(m.host.poll, nullptr);
    EXPECT_EQ(&pc::machine(), &pc::machine());
}

}  // namespace
