// Safe replacement of a file, and its failure seam.
#include "pc/machine.h"
#include "temp_dir.h"

#include <climits>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

TEST_F(SafeWriteTest, TheNewFileKeepsOnlyThePermissionBitsOfTheOldOne) {
    struct Case {
        mode_t old_mode;
        mode_t new_mode;
    };
    const Case cases[] = {
        {04755, 0755},  // set-user-ID dropped
        {02775, 0775},  // set-group-ID dropped
        {01644, 0644},  // sticky dropped
        {0604, 0604},   // bits the umask would take away are kept
        {0400, 0400},
    };
    const mode_t mask = umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old_mode);
        // Given an old file with those mode bits
        write("tool.rel", "old");
        ASSERT_EQ(chmod(path("tool.rel").c_str(), c.old_mode), 0);
        // When it is replaced
        ASSERT_TRUE(save("tool.rel", "new"));
        // Then the new file has its permission bits and nothing else
        struct stat st {};
        ASSERT_EQ(stat(path("tool.rel").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.new_mode);
        EXPECT_EQ(read("tool.rel"), "new");
        std::filesystem::remove(dir / "tool.rel");
    }
    umask(mask);
}

TEST_F(SafeWriteTest, NamesUpToTheLongestTheSystemTakesAreSaved) {
    for (const size_t length : {size_t(NAME_MAX - 8), size_t(NAME_MAX - 7), size_t(NAME_MAX)}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".rel";
        write(name, "old");
        ASSERT_TRUE(save(name, "new"));
        EXPECT_EQ(read(name), "new");
        EXPECT_EQ(entry_count(), 1u);
        std::filesystem::remove(dir / name);
    }
    pc::SafeWrite w;
    EXPECT_FALSE(pc::safe_write_begin_host(m, w, path(std::string(NAME_MAX + 1, 'n'))));
    EXPECT_EQ(entry_count(), 0u);
}

TEST_F(SafeWriteTest, RemovingTheTemporariesLeavesTheOldFilesAndNothingElse) {
    // Given two saves in progress, as a signal would find them
    write("a.rel", "old a");
    pc::SafeWrite first, second;
    ASSERT_TRUE(pc::safe_write_begin(m, first, path("a.rel")));
    ASSERT_TRUE(pc::safe_write_begin(m, second, path("b.rel")));
    ASSERT_TRUE(pc::safe_write_bytes(m, first, "new", 3));
    ASSERT_EQ(entry_count(), 3u);
    // When the temporaries are removed
    pc::safe_write_remove_temporaries();
    // Then only the old file is left, as it was
    EXPECT_EQ(entry_count(), 1u);
    EXPECT_EQ(read("a.rel"), "old a");
    pc::safe_write_abort(first);
    pc::safe_write_abort(second);
    // and a finished save leaves nothing for a later removal to take
    ASSERT_TRUE(save("a.rel", "new a"));
    pc::safe_write_remove_temporaries();
    EXPECT_EQ(read("a.rel"), "new a");
}

// In a sticky directory that anyone may write (as /tmp), a link is followed
// only when it is the saving user's or the directory's owner's: another
// user's link to the victim's file is refused, and both files stay.
TEST_F(SafeWriteTest, InASharedStickyDirectoryOnlyTheUsersOrTheOwnersLinksAreFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "switching to an unprivileged user needs root";
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || nobody->pw_uid == 0) GTEST_SKIP() << "no unprivileged user \"nobody\"";
    const uid_t user = nobody->pw_uid;
    const gid_t group = nobody->pw_gid;
    const uid_t stranger = user == 12345 ? 12346 : 12345;  // neither the user nor the directory's owner
    // The shared directory belongs to root; the user's own files are in "home".
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    std::filesystem::create_directory(dir / "shared");
    ASSERT_EQ(chmod(path("shared").c_str(), 01777), 0);
    std::filesystem::create_directory(dir / "home");
    ASSERT_EQ(chown(path("home").c_str(), user, group), 0);
    struct Case {
        const char* what;
        uid_t link_owner;
        bool followed;
    };
    const Case cases[] = {
        {"the user's own link", user, true},
        {"the directory owner's link", 0, true},
        {"another user's link", stranger, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Given the user's file and a link to it in the shared directory
        write("home/.profile", "the user's file");
        ASSERT_EQ(chown(path("home/.profile").c_str(), user, group), 0);
        std::filesystem::create_symlink(dir / "home/.profile", dir / "shared/PLOT.REL");
        ASSERT_EQ(lchown(path("shared/PLOT.REL").c_str(), c.link_owner, c.link_owner == 0 ? 0 : group), 0);
        // When the user saves onto the link's name
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setresgid(group, group, group) != 0 || setresuid(user, user, user) != 0) _exit(3);
            pc::Machine saver;
            pc::reset_machine(saver);
            pc::SafeWrite w;
            if (!pc::safe_write_begin_host(saver, w, path("shared/PLOT.REL"))) _exit(1);
            pc::safe_write_bytes(saver, w, "saved", 5);
            _exit(pc::safe_write_commit(saver, w) ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // Then a link the kernel would follow is followed, and another is refused at the start
        EXPECT_EQ(WEXITSTATUS(status), c.followed ? 0 : 1);
        EXPECT_EQ(read("home/.profile"), c.followed ? "saved" : "the user's file");
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "shared/PLOT.REL"));
        EXPECT_EQ(size_t(std::distance(std::filesystem::directory_iterator(dir / "shared"), {})), 1u);
        EXPECT_EQ(size_t(std::distance(std::filesystem::directory_iterator(dir / "home"), {})), 1u);
        std::filesystem::remove(dir / "shared/PLOT.REL");
    }
}

}  // namespace
