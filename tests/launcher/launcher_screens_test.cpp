// The start and menu screens, cell by cell.

#include "launcher/launcher_screens.h"
#include "launcher_fixture.h"

namespace {

std::string blanks(size_t n) { return std::string(n, ' '); }

std::string padded(const std::string& text) { return text + blanks(80 - text.size()); }

const std::string TITLE_LINE =
    "Tarrigan's Plotting Programs 1.12" + blanks(15) + "(c) 2026 The Velmora developers" + " ";

}  // namespace

TEST_F(LauncherTest, TitleLineEndsItsNoticeInColumn79) {
    // Given the start screen
    show_start_screen();
    // Then row 1 holds the title from column 1 and the notice up to column 79
    const std::string row = screen_row(1);
    EXPECT_EQ(row, TITLE_LINE);
    EXPECT_EQ(row.rfind(COPYRIGHT_NOTICE) + COPYRIGHT_NOTICE.size(), 79u);
}

TEST_F(LauncherTest, StartScreenShowsItsMessageOnRow4AfterTwentyBlanks) {
    // Given a screen with something left on it
    put_marker(10, 10, '#');
    // When the start screen is shown
    show_start_screen();
    // Then only the title and the message remain
    for (int row = 1; row <= 25; ++row) {
        if (row == 1) EXPECT_EQ(screen_row(row), TITLE_LINE);
        else if (row == 4) EXPECT_EQ(screen_row(row), padded(blanks(20) + "One Moment Please, Initializing Mouse..."));
        else EXPECT_EQ(screen_row(row), blanks(80)) << "row " << row;
    }
}

TEST_F(LauncherTest, MenuScreenRowsAndColumns) {
    // Given a screen with something left on it
    put_marker(24, 70, '#');
    // When the menu is shown
    show_menu_screen();
    // Then every row holds what the layout puts there, and nothing else
    const std::map<int, std::string> expected{
        {1, TITLE_LINE},
        {4, padded(blanks(30) + "MAIN  PLOT  MENU")},
        {7, padded(blanks(16) + "1) Dravik")},
        {9, padded(blanks(16) + "2) Ostrel")},
        {11, padded(blanks(16) + "3) Fennick")},
        {13, padded(blanks(16) + "4) Velmora")},
        {15, padded(blanks(16) + "5) Quillby")},
        {17, padded(blanks(16) + "6) Marrant")},
        {19, padded(blanks(16) + "0) Exit")},
        {22, padded(blanks(16) + "Enter Selection: ")},
    };
    for (int row = 1; row <= 25; ++row) {
        const auto it = expected.find(row);
        EXPECT_EQ(screen_row(row), it == expected.end() ? blanks(80) : it->second) << "row " << row;
    }
    // And the cursor waits after the prompt: row 22, column 34
    EXPECT_EQ(get_text_position().row, 22);
    EXPECT_EQ(get_text_position().col, 34);
    EXPECT_EQ(m.video.cursor_row, 21);
    EXPECT_EQ(m.video.cursor_col, 33);
}
