// Starting a child program with an argument vector.
#include "pc/machine.h"
#include "temp_dir.h"

#include <unistd.h>

namespace {

struct ChildLog {
    int before = 0;
    int after = 0;
};

class SpawnTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        pc::reset_machine(m);
        m.host.context = &log;
        m.host.before_child = [](pc::Machine&, void* c) { ++static_cast<ChildLog*>(c)->before; };
        m.host.after_child = [](pc::Machine&, void* c) { ++static_cast<ChildLog*>(c)->after; };
    }
    pc::Machine m;
    ChildLog log;
};

TEST_F(SpawnTest, ChildGetsItsArgumentsAndItsStatusComesBack) {
    // the test program compares its arguments: equal gives 0, different 1
    int status = -1;
    EXPECT_EQ(pc::dos_spawn_wait(m, "/usr/bin/test", {"test", "a b", "=", "a b"}, &status),
              pc::SpawnResult::STARTED);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pc::dos_spawn_wait(m, "/usr/bin/test", {"test", "cga", "=", "vga"}, &status),
              pc::SpawnResult::STARTED);
    EXPECT_EQ(status, 1);
    // a shell word in an argument is only text
    EXPECT_EQ(pc::dos_spawn_wait(m, "/usr/bin/test", {"test", "$HOME", "=", "$HOME"}, &status),
              pc::SpawnResult::STARTED);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(log.before, 3);
    EXPECT_EQ(log.after, 3);
}

TEST_F(SpawnTest, MissingProgramIsNotFound) {
    int status = -1;
    EXPECT_EQ(pc::dos_spawn_wait(m, path("velmora.exe"), {path("velmora.exe"), "cga"}, &status),
              pc::SpawnResult::NOT_FOUND);
    EXPECT_EQ(log.before, 1);
    EXPECT_EQ(log.after, 1);  // the window comes back even after a failure
}

TEST_F(SpawnTest, FileThatCannotRunIsOtherFailure) {
    // given a file without execute permission, and an executable one that is no program
    write("plain", "just text\n");
    write("garbage", std::string("\x7f" "ELF garbage", 12));
    std::filesystem::permissions(dir / "garbage", std::filesystem::perms::owner_all);
    EXPECT_EQ(pc::dos_spawn_wait(m, path("plain"), {path("plain")}, nullptr), pc::SpawnResult::OTHER);
    EXPECT_EQ(pc::dos_spawn_wait(m, path("garbage"), {path("garbage")}, nullptr), pc::SpawnResult::OTHER);
}

TEST_F(SpawnTest, WhileTheChildRunsTheHostIsCalledWithItsPid) {
    // given a host that notes the pids it is shown while a child runs
    struct Seen {
        int calls = 0;
        int pid = 0;
    } seen;
    m.host.context = &seen;
    m.host.before_child = nullptr;
    m.host.after_child = nullptr;
    m.host.child_running = [](pc::Machine&, void* c, int pid) {
        auto* s = static_cast<Seen*>(c);
        ++s->calls;
        s->pid = pid;
    };
    int status = -1;
    // when a child runs for several check intervals
    EXPECT_EQ(pc::dos_spawn_wait(m, "/bin/sleep", {"sleep", "0.3"}, &status),
              pc::SpawnResult::STARTED);
    // then the hook saw the child, and its status still comes back
    EXPECT_EQ(status, 0);
    EXPECT_GE(seen.calls, 2);
    EXPECT_GT(seen.pid, 0);
    EXPECT_NE(seen.pid, getpid());
}

}  // namespace
