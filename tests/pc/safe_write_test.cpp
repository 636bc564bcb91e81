// Safe replacement of a file, and its failure seam.
#include "pc/machine.h"
#include "temp_dir.h"

#include <utility>
#include <vector>

namespace {

class SafeWriteTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        pc::reset_machine(m);
    }
    bool save(const std::string& name, const std::string& bytes) {
        pc::SafeWrite w;
        if (!pc::safe_write_begin(m, w, path(name))) return false;
        pc::safe_write_bytes(m, w, bytes.data(), bytes.size());
        return pc::safe_write_commit(m, w);
    }
    pc::Machine m;
};

TEST_F(SafeWriteTest, CommitReplacesTheOldFileAndLeavesNoTemporary) {
    write("plot.rel", "old contents");
    ASSERT_TRUE(save("PLOT.REL", "new"));
    EXPECT_EQ(read("plot.rel"), "new");  // the DOS name found the existing file
    EXPECT_EQ(entry_count(), 1u);
}

TEST_F(SafeWriteTest, SeekRewritesEarlierBytes) {
    pc::SafeWrite w;
    ASSERT_TRUE(pc::safe_write_begin(m, w, path("x.pcx")));
    ASSERT_TRUE(pc::safe_write_bytes(m, w, "abcdef", 6));
    ASSERT_TRUE(pc::safe_write_seek(w, 2));
    ASSERT_TRUE(pc::safe_write_bytes(m, w, "XY", 2));
    ASSERT_TRUE(pc::safe_write_commit(m, w));
    EXPECT_EQ(read("x.pcx"), "abXYef");
}

TEST_F(SafeWriteTest, FailedWriteKeepsTheOldFileAndRemovesTheTemporary) {
    // given an old file and writes that fail after 4 bytes
    write("plot.rel", "old contents");
    m.dos.fail_writes_after = 4;
    pc::SafeWrite w;
    ASSERT_TRUE(pc::safe_write_begin(m, w, path("plot.rel")));
    // when more is written, then the write that crosses the limit fails, and so does every later one
    EXPECT_TRUE(pc::safe_write_bytes(m, w, "abc", 3));
    EXPECT_FALSE(pc::safe_write_bytes(m, w, "def", 3));
    EXPECT_FALSE(pc::safe_write_bytes(m, w, "g", 1));
    // and the commit reports the failure, leaving the old file as it was
    EXPECT_FALSE(pc::safe_write_commit(m, w));
    EXPECT_EQ(read("plot.rel"), "old contents");
    EXPECT_EQ(entry_count(), 1u);
}

TEST_F(SafeWriteTest, AbortKeepsTheOldFile) {
    write("plot.rel", "old");
    pc::SafeWrite w;
    ASSERT_TRUE(pc::safe_write_begin(m, w, path("plot.rel")));
    pc::safe_write_bytes(m, w, "new", 3);
    pc::safe_write_abort(w);
    EXPECT_EQ(read("plot.rel"), "old");
    EXPECT_EQ(entry_count(), 1u);
    EXPECT_FALSE(pc::safe_write_commit(m, w));
}

TEST_F(SafeWriteTest, UnwritableDirectoryFailsAtTheStart) {
    pc::SafeWrite w;
    EXPECT_FALSE(pc::safe_write_begin(m, w, path("no/such/dir/x.rel")));
    EXPECT_FALSE(pc::safe_write_bytes(m, w, "x", 1));
    EXPECT_FALSE(pc::safe_write_commit(m, w));
}

TEST_F(SafeWriteTest, NewFileGetsOrdinaryPermissions) {
    ASSERT_TRUE(save("new.rel", "x"));
    const auto perms = std::filesystem::status(dir / "new.rel").permissions();
    EXPECT_NE(perms & std::filesystem::perms::owner_read, std::filesystem::perms::none);
    EXPECT_NE(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}

TEST_F(SafeWriteTest, SavingThroughASymbolicLinkWritesItsTargetAndKeepsTheLink) {
    std::filesystem::create_directory(dir / "elsewhere");
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
        std::string saved_name;
        std::string target;  // the file that gets the bytes
        bool target_exists;
    };
    const Case cases[] = {
        {"a link beside its target", {{"link.rel", "plot.rel"}}, "link.rel", "plot.rel", true},
        {"a link into another directory", {{"out.rel", "elsewhere/far.rel"}}, "OUT.REL", "elsewhere/far.rel", true},
        {"an absolute link", {{"abs.rel", (dir / "elsewhere/abs_target.rel").string()}}, "abs.rel",
         "elsewhere/abs_target.rel", true},
        {"a chain of two links", {{"first.rel", "second.rel"}, {"second.rel", "elsewhere/end.rel"}}, "first.rel",
         "elsewhere/end.rel", true},
        {"a link to a file not yet there", {{"new.rel", "elsewhere/created.rel"}}, "new.rel", "elsewhere/created.rel",
         false},
        {"a link from a linked directory", {{"elsewhere/back.rel", "../plot2.rel"}}, "elsewhere/back.rel",
         "plot2.rel", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Given the links and, mostly, an old target
        if (c.target_exists) write(c.target, "old contents");
        for (const auto& [name, points_to] : c.links) std::filesystem::create_symlink(points_to, dir / name);
        const size_t entries_here = entry_count();
        const size_t entries_there = size_t(std::distance(std::filesystem::directory_iterator(dir / "elsewhere"), {}));
        // When the link's name is saved to
        ASSERT_TRUE(save(c.saved_name, "new"));
        // Then the target holds the bytes and every link is still a link to it
        EXPECT_EQ(read(c.target), "new");
        for (const auto& [name, points_to] : c.links) {
            EXPECT_TRUE(std::filesystem::is_symlink(dir / name)) << name;
            EXPECT_EQ(std::filesystem::read_symlink(dir / name), points_to) << name;
        }
        EXPECT_EQ(read(c.links.front().first), "new");
        // and no temporary is left in either directory
        EXPECT_EQ(entry_count(), entries_here);
        EXPECT_EQ(size_t(std::distance(std::filesystem::directory_iterator(dir / "elsewhere"), {})),
                  entries_there + (c.target_exists ? 0 : 1));
    }
    // Links that go round in a loop name no file at all.
    std::filesystem::create_symlink("loop_b.rel", dir / "loop_a.rel");
    std::filesystem::create_symlink("loop_a.rel", dir / "loop_b.rel");
    const size_t entries = entry_count();
    pc::SafeWrite w;
    EXPECT_FALSE(pc::safe_write_begin(m, w, path("loop_a.rel")));
    EXPECT_EQ(entry_count(), entries);
}

TEST_F(SafeWriteTest, SavingOntoAHardLinkGivesThatNameANewFileAndLeavesTheOtherName) {
    // Given one file under two names
    write("plot.rel", "old contents");
    std::filesystem::create_hard_link(dir / "plot.rel", dir / "other.rel");
    // When one name is saved to
    ASSERT_TRUE(save("plot.rel", "new"));
    // Then that name has the new bytes, and the other keeps the old file
    EXPECT_EQ(read("plot.rel"), "new");
    EXPECT_EQ(read("other.rel"), "old contents");
    EXPECT_EQ(std::filesystem::hard_link_count(dir / "other.rel"), 1u);
}

TEST_F(SafeWriteTest, NamesThatCannotHoldAFileFailAtTheStartAndLeaveNothing) {
    std::filesystem::create_directory(dir / "folder.rel");
    std::filesystem::create_symlink("folder.rel", dir / "to_folder.rel");
    for (const char* name : {"folder.rel", "to_folder.rel"}) {
        SCOPED_TRACE(name);
        const size_t entries = entry_count();
        pc::SafeWrite w;
        EXPECT_FALSE(pc::safe_write_begin(m, w, path(name)));
        EXPECT_EQ(entry_count(), entries);
        EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.rel"));
    }
}

}  // namespace
