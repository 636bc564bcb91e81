// DOS names: wildcards, directory search, names matched ignoring case.
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/regular_file.h"
#include "temp_dir.h"

#include <sys/stat.h>

namespace {

TEST(DosWildcard, MatchesNameAndExtensionApart) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.*", "PLOT.REL", true},     {"*.*", "README", true},      {"*.*", "a.b.c", true},
        {"*", "README", true},         {"*", "PLOT.REL", true},      {"*.REL", "plot.rel", true},
        {"*.REL", "plot.pcx", false},  {"*.REL", "plot", false},     {"*.REL", "x.REL.bak", false},
        {"P?OT.*", "plot.rel", true},  {"P?OT.*", "pot.rel", false}, {"A??.TXT", "A.TXT", true},
        {"A??.TXT", "ABCD.TXT", false}, {"README", "readme", true},  {"README", "README.TXT", false},
        {"*.", "README", true},        {"*.", "PLOT.REL", false},    {"S*E.REL", "SINE.REL", true},
        {"S*E.REL", "SINES.REL", false}, {"*A*A*A*A*X", "banananananan", false},
        {"*.R?L", "x.rel", true},      {"", "x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc::dos_wildcard_match(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
    }
}

class DosNamesTest : public TempDirTest {};

TEST_F(DosNamesTest, FindFilesListsNormalFilesSortedIgnoringCase) {
    // given files, a directory, a hidden file and a pipe
    write("beta.rel", "b");
    write("Alpha.REL", "a");
    write("gamma.pcx", "g");
    write(".hidden.rel", "h");
    std::filesystem::create_directory(dir / "sub.rel");
    ASSERT_EQ(mkfifo(path("pipe.rel").c_str(), 0600), 0);
    // when searched with a DOS pattern in DOS notation
    const auto rel = pc::dos_find_files(path("*.REL"));
    const auto all = pc::dos_find_files(dir.string() + "\\*.*");
    // then only the regular, visible files that match come back, by name
    EXPECT_EQ(rel, (std::vector<std::string>{"Alpha.REL", "beta.rel"}));
    EXPECT_EQ(all, (std::vector<std::string>{"Alpha.REL", "beta.rel", "gamma.pcx"}));
    EXPECT_TRUE(pc::dos_find_files(path("*.xyz")).empty());
    EXPECT_TRUE(pc::dos_find_files(path("missing/*.*")).empty());
}

TEST_F(DosNamesTest, HostPathMatchesEachComponentIgnoringCase) {
    // given a directory and a file in other cases than the DOS name
    std::filesystem::create_directory(dir / "Plots");
    write("Plots/Sine.Rel", "s");
    // when the DOS name is turned into a host path
    const std::string host = pc::dos_host_path(dir.string() + "\\PLOTS\\SINE.REL");
    // then it names the existing file
    EXPECT_EQ(host, path("Plots/Sine.Rel"));
    std::FILE* f = pc::dos_open(dir.string() + "/plots/sine.rel", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 's');
    std::fclose(f);
}

TEST_F(DosNamesTest, ExactAmbiguousAndMissingNamesStayAsWritten) {
    write("data.rel", "lower");
    write("DATA.REL", "upper");
    write("only.txt", "x");
    // an exact name is taken as it is, even when others match ignoring case
    EXPECT_EQ(pc::dos_host_path(path("DATA.REL")), path("DATA.REL"));
    // two candidates: no guess
    EXPECT_EQ(pc::dos_host_path(path("Data.Rel")), path("Data.Rel"));
    // nothing matches: only the separators change
    EXPECT_EQ(pc::dos_host_path(dir.string() + "\\new\\NAME.REL"), path("new/NAME.REL"));
    EXPECT_EQ(pc::dos_host_path(path("ONLY.TXT")), path("only.txt"));
}

TEST_F(DosNamesTest, DriveLetterIsDropped) {
    write("file.rel", "x");
    EXPECT_EQ(pc::dos_host_path("C:" + path("FILE.REL")), path("file.rel"));
    EXPECT_EQ(pc::dos_host_path("c:name.rel"), "name.rel");
    EXPECT_EQ(pc::dos_find_files("C:" + path("*.rel")), (std::vector<std::string>{"file.rel"}));
}

}  // namespace

// A host whose files change elsewhere gets its turn before a listing and
// before a read: what its hook puts down is what the program finds.
class FilesWantedTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        pc::Machine& m = pc::machine();
        saved_host = m.host;
        m.host = pc::Host{};
        m.host.context = this;
        m.host.files_wanted = [](pc::Machine&, void* context) {
            auto* self = static_cast<FilesWantedTest*>(context);
            self->write("ARRIVED.REL", "R" + std::to_string(++self->calls));
        };
    }
    void TearDown() override {
        pc::machine().host = saved_host;
        TempDirTest::TearDown();
    }
    pc::Host saved_host;
    int calls = 0;
};

TEST_F(FilesWantedTest, ListingAndReadingSeeWhatTheHookBroughtIn) {
    EXPECT_EQ(pc::dos_find_files(path("*.REL")), (std::vector<std::string>{"ARRIVED.REL"}));
    std::FILE* f = pc::dos_open_regular(path("arrived.rel"));
    ASSERT_NE(f, nullptr);
    char contents[8] = {};
    EXPECT_EQ(std::fread(contents, 1, sizeof contents, f), 2u);
    std::fclose(f);
    EXPECT_STREQ(contents, "R2");  // written again by the read's own call
}
