// Path split and compose, and the default extension.

#include "files/dos_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks splitting and joining of paths, and the rule for a default extension, mostly by tables.
// Each split path is also joined again and must come back unchanged, which works because the parts
// keep their own colon, separators and dot. The extension tests work in place on a character
// buffer, and the last one watches its end.
struct SplitCase {
    const char* path;
    PathParts parts;
};

// The last slash or backslash ends the directory, and the last dot after it starts the extension:
// "archive.tar.gz" gives ".gz", while the dot in "dir.d/sub\name" gives none.
const SplitCase SPLIT_CASES[] = {
    {"", {"", "", "", ""}},
    {"FOO", {"", "", "FOO", ""}},
    {"*.REL", {"", "", "*", ".REL"}},
    {"D:\\DATA\\*.*", {"D:", "\\DATA\\", "*", ".*"}},
    {"c:foo.pcx", {"c:", "", "foo", ".pcx"}},
    {"/home/user/plot.pcx", {"", "/home/user/", "plot", ".pcx"}},
    {"dir.d/sub\\name", {"", "dir.d/sub\\", "name", ""}},
    {"archive.tar.gz", {"", "", "archive.tar", ".gz"}},
    {"FOO.", {"", "", "FOO", "."}},
    {".REL", {"", "", "", ".REL"}},
    {"1:x", {"", "", "1:x", ""}},  // only a letter names a drive
};

TEST(DosPath, GivenPathsWhenSplitThenDriveDirectoryNameAndExtensionAsDosHasThem) {
    for (const SplitCase& c : SPLIT_CASES) {
        const PathParts p = split_path(c.path);
        EXPECT_EQ(p.drive, c.parts.drive) << c.path;
        EXPECT_EQ(p.directory, c.parts.directory) << c.path;
        EXPECT_EQ(p.name, c.parts.name) << c.path;
        EXPECT_EQ(p.extension, c.parts.extension) << c.path;
        EXPECT_EQ(compose_path(p), c.path) << "split then compose gives the path back";
    }
}

// Marks are added only where missing: "DATA" gains a backslash, "/tmp/" stays as it is, and empty
// parts add nothing.
TEST(DosPath, GivenBarePartsWhenComposedThenColonSeparatorAndDotAreAdded) {
    EXPECT_EQ(compose_path({"D", "DATA", "FOO", "REL"}), "D:DATA\\FOO.REL");
    EXPECT_EQ(compose_path({"", "/tmp/", "x", ".pcx"}), "/tmp/x.pcx");
    EXPECT_EQ(compose_path({"", "", "launcher", ""}), "launcher");
    EXPECT_EQ(compose_path({"", "", "", ""}), "");
}

struct ExtensionCase {
    const char* path;
    const char* extension;
    const char* expected;
};

const ExtensionCase EXTENSION_CASES[] = {
    {"FOO", ".REL", "FOO.REL"},
    {"DATA.TXT", ".REL", "DATA.TXT"},
    {"FOO.", ".PCX", "FOO."},  // a trailing dot means "no extension, on purpose"
    {"D:\\DATA\\FOO", ".*", "D:\\DATA\\FOO.*"},
    {"sub.d/plot", ".PCX", "sub.d/plot.PCX"},
    {"FOO", "", "FOO"},
};

TEST(DosPath, GivenNamesWhenDefaultExtensionAddedThenOnlyNamesWithoutOneChange) {
    for (const ExtensionCase& c : EXTENSION_CASES) {
        // The extension is written into this buffer, so it needs the full FILE_NAME_SIZE and not
        // just the length of the path.
        char buffer[FILE_NAME_SIZE];
        copy_to_buffer(buffer, sizeof buffer, c.path);
        EXPECT_STREQ(add_default_extension(buffer, c.extension), c.expected) << c.path;
    }
}

TEST(DosPath, GivenFullBufferWhenExtensionAddedThenPathIsCutWithinTheBuffer) {
    // Given a name of FILE_NAME_SIZE - 2 characters, with a guard byte after the buffer
    char buffer[FILE_NAME_SIZE + 1];
    buffer[FILE_NAME_SIZE] = 'G';
    // Two bytes are left, one of them for the terminator, so only the dot of ".PCX" fits.
    copy_to_buffer(buffer, FILE_NAME_SIZE, std::string(FILE_NAME_SIZE - 2, 'a'));
    // When ".PCX" is added
    add_default_extension(buffer, ".PCX");
    // Then it ends within the buffer and the guard is untouched
    EXPECT_EQ(std::string(buffer).size(), FILE_NAME_SIZE - 1);
    EXPECT_EQ(buffer[FILE_NAME_SIZE], 'G');
    // Four bytes hold three characters and the terminator; the false result reports the cut.
    EXPECT_FALSE(copy_to_buffer(buffer, 4, "abcd"));
    EXPECT_STREQ(buffer, "abc");
}

}  // namespace
