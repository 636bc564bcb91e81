// The file name prompt: listing, wildcard entries, default extensions, clicks
// on listed names and the keys that keep the prompt open.

#include "files/file_prompt.h"

#include "files_fixture.h"

#include "console/mouse_scaling.h"
#include "display/display.h"

#include <cstring>
#include <set>

namespace {

class FilePromptTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        set_video_mode(3);
        for (const char* n : {"A.REL", "B.REL", "E.REL", "X.PCX"}) touch(n);
    }
    void touch(const std::string& name) { write_file_bytes(path(name), {0}); }
    std::string prompt(const std::vector<InputEvent>& input, const char* initial = "",
                       const char* extension = ".REL") {
        append(fe, input);
        copy_to_buffer(name, sizeof name, initial);
        prompt_file_name("Save to File:\n\n", name, extension);
        EXPECT_TRUE(fe.events.empty()) << "the prompt ended before all input was used";
        return name;
    }
    // The 1-based cell where text starts on the screen, or (0, 0).
    CellPosition find_on_screen(const std::string& text) {
        for (int16_t row = 1; row <= 25; ++row) {
            const size_t col = text_row(row).find(text);
            if (col != std::string::npos) return {row, int16_t(col + 1)};
        }
        return {};
    }
    std::vector<InputEvent> click_on(const std::string& text) {
        const CellPosition cell = find_on_screen(text);
        EXPECT_NE(cell.row, 0) << text << " is not on the screen";
        return click_cell(cell.row, int16_t(cell.col + 2));
    }
    static std::vector<InputEvent> line(const char* text) {
        std::vector<InputEvent> events = typed(text);
        events.push_back(key_press(KEY_ENTER));
        return events;
    }
    static std::vector<InputEvent> join(std::initializer_list<std::vector<InputEvent>> parts) {
        std::vector<InputEvent> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    char name[FILE_NAME_SIZE] = {};
};

TEST_F(FilePromptTest, GivenThreeRelationFilesWhenPromptOpensThenTheyStandInOneRow13ColumnsApart) {
    EXPECT_EQ(prompt(line("FOO")), "FOO.REL");
    EXPECT_EQ(text_row(1), "Save to File:");
    EXPECT_EQ(text_row(3), "Files matching *.REL:");
    const std::string names = text_row(5);
    ASSERT_EQ(names.size(), 26u + 5u);
    std::set<std::string> cells;
    for (size_t col = 0; col < names.size(); col += 13) {
        const std::string cell = names.substr(col, 13);
        cells.insert(cell.substr(0, cell.find(' ')));
    }
    EXPECT_EQ(cells, (std::set<std::string>{"A.REL", "B.REL", "E.REL"}));
    EXPECT_EQ(text_row(7).rfind("Enter file name: ", 0), 0u);
}

TEST_F(FilePromptTest, GivenWildcardEntriesWhenANameFollowsThenItTakesTheLastPatternsParts) {
    std::filesystem::create_directory(dir / "DATA");
    touch("DATA/IN.DAT");
    struct Case {
        const char* what;
        std::vector<InputEvent> input;
        const char* expected;
    };
    const Case cases[] = {
        {"*.PCX then FOO", join({line("*.PCX"), line("FOO")}), "FOO.PCX"},
        {"* then FOO", join({line("*"), line("FOO")}), "FOO"},
        {"DATA\\*.* then FOO", join({line("DATA\\*.*"), line("FOO")}), "DATA\\FOO.*"},
        {"a name with its own extension", line("DATA.TXT"), "DATA.TXT"},
        {"a name ending in a dot", line("FOO."), "FOO."},
        {"cleared field", {key_press(KEY_ENTER)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(prompt(c.input), c.expected);
    }
}

TEST_F(FilePromptTest, GivenWildcardEntryWhenListedThenTheScreenShowsThatPatternsFiles) {
    prompt(join({line("*.PCX"), line("FOO")}));
    EXPECT_EQ(text_row(3), "Files matching *.PCX:");
    EXPECT_EQ(text_row(5), "X.PCX");
}

TEST_F(FilePromptTest, GivenNoMatchingFileWhenListedThenNoFilesLineAndClicksSelectNothing) {
    prompt(join({line("*.ZZZ"), click_cell(3, 5), line("T")}));
    EXPECT_EQ(text_row(3), "No files matching *.ZZZ");
    EXPECT_STREQ(name, "T.ZZZ");
}

TEST_F(FilePromptTest, GivenEscInTheFieldWhenPressedThenPromptStaysOpenWithThePreviousText) {
    EXPECT_EQ(prompt(join({typed("xyz"), {key_press(KEY_ESC)}, {key_press(KEY_ENTER)}}), "OLD"), "OLD.REL");
}

TEST_F(FilePromptTest, GivenListedNameWhenClickedOnceThenCopiedAndTwiceThenChosen) {
    // Given the listing as the prompt paints it
    prompt(line("X"));
    const std::vector<InputEvent> on_b = click_on("B.REL");
    const std::vector<InputEvent> on_e = click_on("E.REL");
    // When B.REL is clicked twice, then it is chosen
    EXPECT_EQ(prompt(join({on_b, on_b})), "B.REL");
    // When E.REL is clicked once and Enter pressed, then the copied name is taken
    EXPECT_EQ(prompt(join({on_e, {key_press(KEY_ENTER)}})), "E.REL");
    // When the field holds a name in other case, a click on it chooses it at once
    EXPECT_EQ(prompt(on_b, "b.rel"), "b.rel");
}

TEST_F(FilePromptTest, GivenPatternWithDirectoryWhenANameIsClickedTwiceThenItComesWithThatDirectory) {
    std::filesystem::create_directory(dir / "DATA");
    touch("DATA/ONLY.REL");
    // The listing of DATA\*.REL has ONLY.REL at the first name cell.
    const std::vector<InputEvent> click = click_cell(5, 3);
    EXPECT_EQ(prompt(join({line("DATA\\*.REL"), click, click})), "DATA\\ONLY.REL");
}

TEST_F(FilePromptTest, GivenClicksOffTheNamesWhenMadeThenTheyAreIgnored) {
    // Title, the blank line under the heading, beyond the last name of the row,
    // the right margin past the sixth column, and below the names.
    const std::vector<InputEvent> off = join({click_cell(1, 2), click_cell(4, 2), click_cell(5, 50),
                                              click_cell(5, 80), click_cell(6, 2), click_cell(12, 2)});
    EXPECT_EQ(prompt(join({off, line("KEEP")})), "KEEP.REL");
}

TEST_F(FilePromptTest, GivenMoreFilesThanFitWhenListedThenTheScreenDoesNotScrollAndClicksHitShownNames) {
    for (int i = 0; i < 150; ++i) touch("F" + std::to_string(1000 + i) + ".REL");
    // The last cell that fits: 17 rows of 6 names below the heading (rows 5 to 21).
    const std::vector<InputEvent> last = click_cell(21, 66 + 2);
    const std::string chosen = prompt(join({last, {key_press(KEY_ENTER)}}));
    EXPECT_EQ(text_row(1), "Save to File:") << "the title has not scrolled away";
    EXPECT_EQ(text_row(22), "");
    EXPECT_EQ(text_row(24).rfind("Enter file name: ", 0), 0u);
    const std::string shown = text_row(21).substr(65, 13);
    EXPECT_EQ(chosen, shown.substr(0, shown.find(' '))) << "the click copied the name shown there";
}

TEST_F(FilePromptTest, GivenTheLastNameLongerThanTheFieldWhenOfferedAgainThenItIsTakenWhole) {
    const std::string directory = "directory_of_the_plots_of_year_26";  // with "\\*.REL", 39 typed characters
    const std::string composed = directory + "\\plotname.REL";           // what that listing then makes of "plotname"
    const std::string longest(FILE_NAME_MAX_LENGTH - 4, 'n');
    struct Case {
        const char* what;
        std::string offered;
        std::vector<InputEvent> input;
        std::string returned;
    };
    const Case cases[] = {
        {"a name a wildcard entry composed", composed, {key_press(KEY_ENTER)}, composed},
        {"the longest name the prompt returns", longest + ".REL", {key_press(KEY_ENTER)}, longest + ".REL"},
        {"a long name edited at its end", composed, join({{key_press(KEY_END)}, {key_press(KEY_BACKSPACE)}, line("X")}),
         directory + "\\plotname.REX"},
        // The default extension would take the name past what the field could
        // offer next time: refused with a beep; a name typed over it is taken.
        {"a name one past the longest", longest + "n", join({{key_press(KEY_ENTER)}, line("SHORT")}), "SHORT.REL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(prompt(c.input, c.offered.c_str()), c.returned);
    }
    // The name composed by the prompt itself is whole, and a second prompt gives it back.
    std::filesystem::create_directory(dir / directory);
    const std::string first = prompt(join({line((directory + "\\*.REL").c_str()), line("plotname")}));
    EXPECT_EQ(first, composed);
    EXPECT_EQ(prompt({key_press(KEY_ENTER)}, first.c_str()), composed);
}

}  // namespace
