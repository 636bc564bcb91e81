// Opening files for reading that never blocks: regular files open, and every
// other kind of name is refused at once; whole-file reads keep their bound.
#include "pc/regular_file.h"

#include "fifo_feeder.h"
#include "temp_dir.h"

#include <sys/stat.h>

namespace {

using RegularFileTest = TempDirTest;

TEST_F(RegularFileTest, OnlyRegularFilesOpenAndNothingElseWaits) {
    write("plain.rel", "R");
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink("plain.rel", dir / "link.rel");
    std::filesystem::create_symlink("/dev/null", dir / "device.rel");
    ASSERT_EQ(mkfifo(path("lonely.fifo").c_str(), 0600), 0);  // no writer at all
    FifoFeeder fed(path("fed.fifo"), "R");                     // a writer waiting for a reader
    ASSERT_TRUE(fed.made);
    struct Case {
        const char* name;
        bool opens;
    };
    const Case cases[] = {
        {"plain.rel", true},   {"PLAIN.REL", true},    {"link.rel", true},     {"folder", false},
        {"device.rel", false}, {"lonely.fifo", false}, {"fed.fifo", false},    {"missing.rel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* file = pc::dos_open_regular(path(c.name));
        EXPECT_EQ(file != nullptr, c.opens);
        if (file == nullptr) continue;
        EXPECT_EQ(std::fgetc(file), 'R');
        std::fclose(file);
    }
}

TEST_F(RegularFileTest, WholeReadsStopAtTheirBound) {
    write("bound.txt", std::string(100000, 'x'));
    std::string text = "kept";
    EXPECT_EQ(pc::read_regular_file(path("bound.txt"), 99999, &text), pc::ReadResult::TOO_LARGE);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(pc::read_regular_file(path("bound.txt"), 100000, &text), pc::ReadResult::OK);
    EXPECT_EQ(text, std::string(100000, 'x'));
    EXPECT_EQ(pc::read_regular_file(dir.string(), 100000, &text), pc::ReadResult::CANNOT_OPEN);
    EXPECT_EQ(pc::read_regular_file("/dev/zero", 100000, &text), pc::ReadResult::CANNOT_OPEN);
}

}  // namespace
