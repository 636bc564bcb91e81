// The launcher's screens, written as one stream of text from row 1, column 1.

#include "launcher/launcher_screens.h"

#include "display/display.h"
#include "launcher/launcher_entries.h"

#include <string>

namespace {

constexpr size_t TITLE_GAP = COPYRIGHT_LAST_COLUMN - TITLE_TEXT.size() - COPYRIGHT_NOTICE.size();
static_assert(TITLE_TEXT.size() + COPYRIGHT_NOTICE.size() < COPYRIGHT_LAST_COLUMN,
              "the title and the notice must fit the line with a blank between them");

constexpr size_t START_MESSAGE_INDENT = 20;
constexpr size_t HEADING_INDENT = 30;
constexpr size_t ITEM_INDENT = 16;
constexpr int16_t FIRST_ITEM_ROW = 7;
constexpr int16_t ROWS_PER_ITEM = 2;

// The painter writes the items two rows apart from row 7; a click is looked
// up by the table's rows, so both must agree.
constexpr bool rows_follow_the_layout() {
    for (size_t i = 0; i < LAUNCHER_ENTRIES.size(); ++i) {
        if (LAUNCHER_ENTRIES[i].screen_row != FIRST_ITEM_ROW + ROWS_PER_ITEM * int16_t(i)) return false;
    }
    return true;
}
static_assert(rows_follow_the_layout(), "LAUNCHER_ENTRIES rows must be 7, 9, ... 19");

void write(std::string_view text) {
    const std::string terminated(text);
    out_text(terminated.c_str());
}

void write_indented(size_t blanks, std::string_view text) {
    write(std::string(blanks, ' ') + std::string(text));
}

void start_cleared_screen() {
    clear_screen(CLEAR_SCREEN);
    set_text_position(1, 1);
}

// Ends in column 79, so the line never wraps onto row 2.
void write_title_line() {
    write(std::string(TITLE_TEXT) + std::string(TITLE_GAP, ' ') + std::string(COPYRIGHT_NOTICE));
}

}  // namespace

void show_start_screen() {
    start_cleared_screen();
    write_title_line();
    write("\n\n\n");
    write_indented(START_MESSAGE_INDENT, START_MESSAGE);
}

void show_menu_screen() {
    start_cleared_screen();
    write_title_line();
    write("\n\n\n");
    write_indented(HEADING_INDENT, MENU_HEADING);
    write("\n\n\n");
    for (size_t i = 0; i < LAUNCHER_ENTRIES.size(); ++i) {
        if (i > 0) write("\n\n");
        write_indented(ITEM_INDENT, LAUNCHER_ENTRIES[i].menu_text);
    }
    write("\n\n\n");
    write_indented(ITEM_INDENT, SELECTION_PROMPT);
}
