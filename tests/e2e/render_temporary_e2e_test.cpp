// velmora-render's picture goes through a hidden temporary beside it: a
// signal during the write removes it (and leaves an old picture as it was),
// and a name as long as the system takes is written like any other.

#include "program_run.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string RENDER = std::string(VELMORA_BIN_DIR) + "/velmora-render";

bool has_temporary_of(const std::string& dir, const std::string& name) {
    for (const std::string& entry : directory_listing(dir))
        if (entry.rfind("." + name + ".", 0) == 0) return true;
    return false;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Starts velmora-render in dir on a 16K picture named big.png, sends the
// signal once its temporary is there, and gives the exit status (-1 when it
// did not exit, -2 when no temporary showed up while it ran).
int render_signalled_during_the_write(const std::string& dir, int signal) {
    // One thread compresses the picture, so the write lasts long enough to be caught.
    const std::vector<std::string> args = {RENDER,  "x<0",    "--size",  "16384x16384", "--threads",
                                           "1",     "-o",     "big.png", "--quiet"};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    bool signalled = false;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (has_temporary_of(dir, "big.png")) {
            kill(pid, signal);
            signalled = true;
            break;
        }
        usleep(2000);
    }
    if (signalled) waitpid(pid, &status, 0);
    if (!signalled) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RenderTemporaryE2e, ASignalDuringTheWriteRemovesTheTemporaryAndLeavesTheOldPicture) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        // Given an old picture
        const std::string dir = make_temp_dir();
        // When a 16K render is signalled while it writes the new one (again
        // when a busy machine let it finish before its temporary was seen, or
        // before the signal came: then the new picture has taken the name)
        int status = -2;
        for (int attempt = 0; attempt < 10; ++attempt) {
            std::ofstream(dir + "/big.png", std::ios::binary) << "old picture";
            status = render_signalled_during_the_write(dir, signal);
            if (status != -2 && read_file(dir + "/big.png") == "old picture") break;
        }
        // Then it exits with 128 + the signal, no temporary is left, and the old picture is as it was
        EXPECT_EQ(status, 128 + signal);
        EXPECT_EQ(directory_listing(dir), std::set<std::string>{"big.png"});
        EXPECT_EQ(read_file(dir + "/big.png"), "old picture");
    }
}

TEST(RenderTemporaryE2e, APictureNameAsLongAsTheSystemTakesIsWritten) {
    const std::string dir = make_temp_dir();
    const std::string name = std::string(NAME_MAX - 4, 'p') + ".png";
    const CommandRun run = run_command({RENDER, "x<0", "--size", "64x48", "-o", name, "--quiet"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(directory_listing(dir), std::set<std::string>{name});
    IndexedImage image;
    EXPECT_TRUE(read_indexed_png(dir + "/" + name, &image));
    EXPECT_EQ(image.width, 64);
}

}  // namespace
