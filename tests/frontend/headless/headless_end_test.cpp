// The end of the script ends the run with status 3.
#include "headless_fixture.h"

namespace {

class HeadlessEndTest : public HeadlessTest {};

TEST_F(HeadlessEndTest, WaitingWithAnEmptyScriptEndsTheRun) {
    start("# nothing\n");
    EXPECT_EXIT(wait_key(), ::testing::ExitedWithCode(3), "^script ended\n$");
}

TEST_F(HeadlessEndTest, RunEndsAtTheFirstWaitAfterTheLastEvent) {
    // given a script of one key, when the program has read it and waits again
    start("key a\n");
    EXPECT_EQ(wait_key(), 0x1E61);
    // then the run ends, and only then
    EXPECT_EXIT(wait_key(), ::testing::ExitedWithCode(3), "script ended");
}

TEST_F(HeadlessEndTest, LastSnapshotIsWrittenBeforeTheRunEnds) {
    start("key a\nsnapshot last\n");
    wait_key();
    EXPECT_EXIT(wait_key(), ::testing::ExitedWithCode(3), "script ended");
    // the child wrote the snapshot into the shared directory before it ended
    EXPECT_TRUE(std::filesystem::exists(dir / "last.txt"));
}

TEST_F(HeadlessEndTest, PollingWithoutWaitingDoesNotEndTheRun) {
    start("");
    for (int i = 0; i < 1000; ++i) pc::bios_key_waiting(m, nullptr);
    EXPECT_EQ(pc::clock_ms(m), 1000u);
}

}  // namespace
