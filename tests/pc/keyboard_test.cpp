// The BIOS keyboard buffer and its services.
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct HostLog {
    int polls = 0;
    int waits = 0;
    int key_after_waits = -1;  // push a key at that wait
    uint16_t key = 0;
};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::reset_machine(m);
        m.host.context = &log;
        m.host.poll = [](pc::Machine&, void* c) { ++static_cast<HostLog*>(c)->polls; };
        m.host.waiting = [](pc::Machine& mm, void* c) {
            auto* l = static_cast<HostLog*>(c);
            if (++l->waits == l->key_after_waits) pc::keyboard_push(mm.keyboard, l->key);
        };
    }
    pc::Machine m;
    HostLog log;
};

TEST_F(KeyboardTest, BufferHoldsFifteenWordsInOrderAndLosesTheSixteenth) {
    // when sixteen words are pushed
    for (uint16_t i = 1; i <= 15; ++i) EXPECT_TRUE(pc::keyboard_push(m.keyboard, i));
    EXPECT_FALSE(pc::keyboard_push(m.keyboard, 16));
    // then fifteen are held and come out first in, first out
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 15);
    for (uint16_t i = 1; i <= 15; ++i) EXPECT_EQ(pc::bios_read_key(m), i);
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 0);
}

TEST_F(KeyboardTest, RingWrapsAroundManyTimes) {
    // given words pushed and read in turns past the end of the ring
    for (uint16_t i = 0; i < 100; ++i) {
        ASSERT_TRUE(pc::keyboard_push(m.keyboard, i));
        ASSERT_TRUE(pc::keyboard_push(m.keyboard, static_cast<uint16_t>(i + 1000)));
        // then each comes back in its turn
        EXPECT_EQ(pc::bios_read_key(m), i);
        EXPECT_EQ(pc::bios_read_key(m), i + 1000);
    }
    pc::keyboard_push(m.keyboard, 7);
    pc::keyboard_clear(m.keyboard);
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 0);
}

TEST_F(KeyboardTest, KeyWaitingPollsAndLeavesTheWordInTheBuffer) {
    uint16_t word = 0xFFFF;
    // given an empty buffer, then no key is waiting, but the front end was polled
    EXPECT_FALSE(pc::bios_key_waiting(m, &word));
    EXPECT_EQ(log.polls, 1);
    EXPECT_EQ(word, 0xFFFF);
    // given a word, then it is reported and stays
    pc::keyboard_push(m.keyboard, 0x1C0D);
    EXPECT_TRUE(pc::bios_key_waiting(m, &word));
    EXPECT_EQ(word, 0x1C0D);
    EXPECT_EQ(pc::keyboard_count(m.keyboard), 1);
    EXPECT_EQ(log.polls, 2);
}

TEST_F(KeyboardTest, PollsTheHookLeftToPassReachOnlyTheBuffer) {
    // given a front end that, on each poll it sees, passes the next two
    m.host.poll = [](pc::Machine& mm, void* c) {
        ++static_cast<HostLog*>(c)->polls;
        mm.host.polls_to_skip = 2;
    };
    // when the program checks for a key seven times, a word arriving after the second
    std::vector<bool> waiting;
    for (int i = 0; i < 7; ++i) {
        if (i == 2) pc::keyboard_push(m.keyboard, 0x1C0D);
        waiting.push_back(pc::bios_key_waiting(m, nullptr));
    }
    // then the front end saw the first, the fourth and the seventh, and every check saw the buffer
    EXPECT_EQ(log.polls, 3);
    EXPECT_EQ(waiting, (std::vector<bool>{false, false, true, true, true, true, true}));
    EXPECT_EQ(m.host.polls_to_skip, 2u);
}

TEST_F(KeyboardTest, ReadKeyWaitsThroughTheFrontEndUntilAWordArrives) {
    // given a front end that delivers a key at its fifth wait
    log.key_after_waits = 5;
    log.key = 0x011B;
    // when a key is read from the empty buffer
    const uint16_t word = pc::bios_read_key(m);
    // then it waited five times, polling before each check
    EXPECT_EQ(word, 0x011B);
    EXPECT_EQ(log.waits, 5);
    EXPECT_EQ(log.polls, 6);
}

TEST_F(KeyboardTest, ShiftStateIsTheByteTheFrontEndSet) {
    EXPECT_EQ(pc::bios_shift_state(m), 0);
    m.keyboard.shift_state = pc::SHIFT_LEFT | pc::SHIFT_CTRL;
    EXPECT_EQ(pc::bios_shift_state(m), pc::SHIFT_LEFT | pc::SHIFT_CTRL);
}

}  // namespace
