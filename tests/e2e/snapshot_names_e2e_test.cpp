// A script's snapshot names stay in the snapshot directory: a name that is a
// path is a script error (status 2, naming the line) and writes nothing.

#include "program_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SnapshotNamesE2e, ANameThatLeavesTheSnapshotDirectoryIsAScriptError) {
    const std::string outside = make_temp_dir();
    const std::string names[] = {"../escape", outside + "/escape", "sub/escape", ".."};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        RunOptions options;
        options.working_dir = make_temp_dir();
        const ProgramRun run = run_headless("velmora", options, "key Enter\nsnapshot " + name + "\nkey Ctrl+Q\n");
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_NE(run.standard_error.find("line 2: cannot read \"snapshot " + name + "\""), std::string::npos)
            << run.standard_error;
        // Nothing was written beside the snapshot directory, nor where the name points.
        EXPECT_TRUE(fs::is_empty(outside));
        EXPECT_FALSE(fs::exists(fs::path(run.snapshot_dir).parent_path() / "escape.txt"));
        EXPECT_TRUE(fs::is_empty(run.snapshot_dir));
    }
}

}  // namespace
