// Safe replacement of a file, and its failure seam.
#include "pc/machine.h"
#include "temp_dir.h"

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

}  // namespace
