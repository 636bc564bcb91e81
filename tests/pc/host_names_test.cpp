// File names between code page 437 and the host's UTF-8: conversion both
// ways, listings, and the way back from a listed name to the host's file.
#include "pc/dos.h"
#include "pc/host_names.h"
#include "temp_dir.h"

namespace {

TEST(HostNames, GivenNamesWhenConvertedThenEachSideHasItsOwnForm) {
    struct Case {
        const char* host;
        const char* dos;
    };
    const Case cases[] = {
        {"plot.rel", "plot.rel"},
        {"\xC3\xBC" "ber.rel", "\x81" "ber.rel"},             // über
        {"Gr\xC3\xB6\xC3\x9F" "e.REL", "Gr\x94\xE1" "e.REL"},  // Größe
        {"\xCE\xB1\xE2\x88\x9E.pcx", "\xE0\xEC.pcx"},           // α∞, both in the code page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc::dos_name_from_host(c.host), c.dos) << c.host;
        EXPECT_EQ(pc::host_name_from_dos(c.dos), c.host) << c.host;
    }
}

TEST(HostNames, GivenCharactersADosNameCannotHoldWhenListedThenEachIsOneMark) {
    struct Case {
        const char* host;
        const char* dos;
    };
    const Case cases[] = {
        {"\xE6\x97\xA5\xE6\x9C\xAC.rel", "\xFE\xFE.rel"},  // 日本: no form in the code page
        {"caf\xE9.rel", "caf\xFE.rel"},                    // Latin-1 bytes, not UTF-8
        {"a\\b:c*d?e.rel", "a\xFE" "b\xFE" "c\xFE" "d\xFE" "e.rel"},  // separators, wildcards
        {"tab\t\xE2\x97\x99.rel", "tab\xFE\xFE.rel"},      // a control code; ◙ would be one
        {"\xF0\x9F\x98\x80!", "\xFE!"},                     // one mark for a 4-byte character
    };
    for (const Case& c : cases) EXPECT_EQ(pc::dos_name_from_host(c.host), c.dos) << c.host;
}

TEST(HostNames, GivenLettersOfEitherCaseWhenMatchedThenAccentedOnesFoldToo) {
    EXPECT_TRUE(pc::dos_name_matches("\xC3\xBC" "ber.rel", "\x9A" "BER.REL"));       // über / ÜBER
    EXPECT_TRUE(pc::dos_name_matches("\xC3\x87" "A.REL", "\x87" "a.rel"));          // ÇA / ça
    EXPECT_TRUE(pc::dos_name_matches("\xE6\x97\xA5.rel", "\xFE.REL"));
    EXPECT_FALSE(pc::dos_name_matches("\xC3\xBC" "ber.rel", "uber.rel"));
    EXPECT_FALSE(pc::dos_name_matches("\xC3\xBC" "ber.rel", "\x81" "ber.rel.bak"));
    // and so do wildcard patterns
    EXPECT_TRUE(pc::dos_wildcard_match("\x9A" "*.REL", "\x81" "ber.rel"));
    EXPECT_FALSE(pc::dos_wildcard_match("\x9A" "*.REL", "uber.rel"));
}

class HostNamesTest : public TempDirTest {};

TEST_F(HostNamesTest, GivenAListedNameWhenOpenedThenItIsTheHostsFile) {
    // Given host files with names in UTF-8, one of them without a DOS form
    write("\xC3\xBC" "ber.rel", "u");
    write("\xE6\x97\xA5\xE6\x9C\xAC.rel", "j");
    write("plain.rel", "p");
    // When listed
    const std::vector<std::string> names = pc::dos_find_files(path("*.REL"));
    // Then they come in code page 437, marks where a character has no form
    ASSERT_EQ(names, (std::vector<std::string>{"plain.rel", "\x81" "ber.rel", "\xFE\xFE.rel"}));
    // and each listed name opens its own file, as does a name typed in either case
    const std::pair<std::string, std::string> opened[] = {
        {names[0], "p"}, {names[1], "u"}, {names[2], "j"}, {"\x9A" "BER.REL", "u"}};
    for (const auto& [name, contents] : opened) {
        std::FILE* f = pc::dos_open(dir.string() + "\\" + name, "rb");
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(std::fgetc(f), contents[0]) << name;
        std::fclose(f);
    }
}

TEST_F(HostNamesTest, GivenATypedNameWhenResolvedThenTheHostGetsItInUtf8) {
    // A new file, in a directory typed with an accent as well
    std::filesystem::create_directory(dir / "r\xC3\xA9sultats");  // résultats
    EXPECT_EQ(pc::dos_host_path(path("r\x82sultats\\gr\x94\xE1" "e.rel")),
              path("r\xC3\xA9sultats/gr\xC3\xB6\xC3\x9F" "e.rel"));
    // A host path handed through as it stands (the program's own directory)
    EXPECT_EQ(pc::dos_host_path(path("r\xC3\xA9sultats/new.rel")), path("r\xC3\xA9sultats/new.rel"));
}

TEST_F(HostNamesTest, GivenTwoHostNamesWithOneDosFormWhenOpenedThenNeitherIsGuessed) {
    write("\xE6\x97\xA5.rel", "a");  // 日
    write("\xE6\x9C\xAC.rel", "b");  // 本
    EXPECT_EQ(pc::dos_find_files(path("*.rel")), (std::vector<std::string>{"\xFE.rel", "\xFE.rel"}));
    EXPECT_EQ(pc::dos_open(path("\xFE.rel"), "rb"), nullptr);
}

TEST_F(HostNamesTest, GivenNamesListedAlikeWhenAListedOneIsChosenThenItsOwnEntryOpens) {
    struct Case {
        const char* what;
        std::string first, second;  // host names with one DOS form
        std::string listed;
        int typed_opens;  // the file the listed name opens when typed: 1, 2 or none (0)
    };
    const Case cases[] = {
        // typed, the name is the mark's own character exactly
        {"a byte that is no UTF-8 beside the mark's own character", "\xFF.REL", "\xE2\x96\xA0.REL", "\xFE.REL", 2},
        {"two bytes that are no UTF-8, either way round", "\xFF\xFE.REL", "\xFE\xFF.REL", "\xFE\xFE.REL", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        write(c.first, "1");
        write(c.second, "2");
        // Given both listed alike, each with its own host entry
        const std::vector<pc::DosListedFile> files = pc::dos_list_files(path("*.REL"));
        ASSERT_EQ(files.size(), 2u);
        const std::string dos_path = dir.string() + "\\" + c.listed;
        for (const pc::DosListedFile& file : files) {
            EXPECT_EQ(file.dos_name, c.listed);
            // When one is chosen under its DOS path
            pc::dos_choose_listed_file(dos_path, file.host_path);
            // Then that path opens that entry, and only that exact path is bound
            std::FILE* f = pc::dos_open(dos_path, "rb");
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(std::fgetc(f), read(file.host_path.substr(dir.string().size() + 1))[0]);
            std::fclose(f);
            EXPECT_EQ(pc::dos_host_path(dos_path), file.host_path);
            const std::string other_case = dos_path.substr(0, dos_path.size() - 3) + "rel";
            EXPECT_NE(pc::dos_host_path(other_case), files[0].host_path);
            EXPECT_NE(pc::dos_host_path(other_case), files[1].host_path);
        }
        EXPECT_NE(files[0].host_path, files[1].host_path);
        // and once forgotten, the name is looked up as a typed one: an exact
        // host name opens, one that fits both and neither exactly does not
        pc::dos_forget_listed_file();
        std::FILE* typed = pc::dos_open(dos_path, "rb");
        EXPECT_EQ(typed == nullptr ? 0 : std::fgetc(typed) - '0', c.typed_opens);
        if (typed != nullptr) std::fclose(typed);
    }
}

}  // namespace
