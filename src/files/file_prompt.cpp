// The file name prompt. The listing is cut to the rows that fit under the
// title so that the screen never scrolls and a click always lands on the name
// that is shown there. The field offers the last name whole, however long the
// prompt made it, and every name returned is short enough to be offered so.

#include "files/file_prompt.h"

#include "console/input.h"
#include "console/line_editor.h"
#include "console/mouse.h"
#include "console/mouse_scaling.h"
#include "display/display.h"
#include "pc/dos.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Rows the prompt needs below the names: the line a full last row of names
// ends on, the blank line, the field's line and the line the prompt ends on.
constexpr int16_t ROWS_BELOW_NAMES = 4;
// The names start two lines below the "Files matching " line.
constexpr int16_t NAMES_BELOW_ORIGIN = 2;

struct Listing {
    bool shown = false;
    TextPosition origin{};
    int16_t names_per_row = 1;
    // The files on the screen, the only ones a click can pick, each with the
    // host entry its line was made from.
    std::vector<pc::DosListedFile> files;
};

// Names longer than the field cannot be typed or picked, so they are not listed.
std::vector<pc::DosListedFile> matching_files(const std::string& pattern) {
    std::vector<pc::DosListedFile> files = pc::dos_list_files(pattern);
    std::erase_if(files, [](const pc::DosListedFile& f) { return f.dos_name.size() > size_t(FILE_FIELD_LENGTH); });
    return files;
}

// The most names that fit between the listing's first row and the field.
int16_t names_that_fit(const Listing& listing, int16_t text_rows) {
    const int rows = text_rows - ROWS_BELOW_NAMES - (listing.origin.row + NAMES_BELOW_ORIGIN) + 1;
    return int16_t(std::max(rows, 0) * listing.names_per_row);
}

// Each name in its column; names longer than the column are cut on the screen
// (DOS names always fit) so that the columns stay where clicks expect them.
void write_names(std::vector<pc::DosListedFile> files, Listing& listing, int16_t text_rows) {
    files.resize(std::min<size_t>(files.size(), size_t(names_that_fit(listing, text_rows))));
    listing.files = std::move(files);
    for (size_t i = 0; i < listing.files.size(); ++i) {
        char cell[NAME_COLUMN_WIDTH + 1];
        std::snprintf(cell, sizeof cell, "%-*.*s", NAME_COLUMN_WIDTH, NAME_COLUMN_WIDTH - 1,
                      listing.files[i].dos_name.c_str());
        out_text(cell);
        if ((i + 1) % size_t(listing.names_per_row) == 0) out_text("\n");
    }
}

// Clears the screen, writes the title and the listing of the pattern and the
// field's label. Returns what the listing shows.
Listing paint_prompt(const char* title, const std::string& pattern, const VideoConfig& config,
                     int16_t names_per_row) {
    clear_screen(CLEAR_SCREEN);
    out_text(title);
    Listing listing;
    listing.origin = get_text_position();
    listing.names_per_row = names_per_row;
    std::vector<pc::DosListedFile> files = matching_files(pattern);
    if (files.empty()) {
        out_text("No files matching ");
        out_text(pattern.c_str());
    } else {
        out_text("Files matching ");
        out_text(pattern.c_str());
        out_text(":\n\n");
        write_names(std::move(files), listing, config.text_rows);
        listing.shown = true;
    }
    out_text("\n\nEnter file name: ");
    return listing;
}

// The index of the listed name under the mouse, or -1.
int clicked_name_index(const Listing& listing) {
    if (!listing.shown) return -1;
    uint16_t buttons = 0;
    int16_t x = 0, y = 0;
    mouse_get_state(&buttons, &x, &y);
    const CellPosition cell = mouse_to_text_cell(x, y);
    const int row = cell.row - (listing.origin.row + NAMES_BELOW_ORIGIN);
    const int column_offset = cell.col - listing.origin.col;
    if (row < 0 || column_offset < 0) return -1;
    const int column = column_offset / NAME_COLUMN_WIDTH;
    if (column >= listing.names_per_row) return -1;
    const int index = row * listing.names_per_row + column;
    return size_t(index) < listing.files.size() ? index : -1;
}

bool has_wildcard(const char* text) {
    return std::string_view(text).find_first_of("*?") != std::string_view::npos;
}

// The field takes FILE_FIELD_LENGTH typed characters, or the whole offered
// name when it is longer (one the prompt composed before), so that Enter on it
// never takes a cut name. A name too long to offer whole is not offered.
int16_t field_length_for(char* name) {
    const size_t offered = std::strlen(name);
    if (offered > FILE_NAME_MAX_LENGTH) name[0] = '\0';
    return int16_t(std::clamp(offered, size_t(FILE_FIELD_LENGTH), FILE_NAME_MAX_LENGTH));
}

// The name as it is returned: the pattern's drive and directory, and its
// extension when the name has none.
std::string chosen_path(const PathParts& pattern, const char* name) {
    const std::string path = compose_path(PathParts{pattern.drive, pattern.directory, name, ""});
    if (path.empty()) return path;
    PathParts parts = split_path(path);
    if (parts.extension.empty()) parts.extension = pattern.extension;
    return compose_path(parts);
}

constexpr uint16_t REFUSED_BEEP_MS = 100;
constexpr uint16_t REFUSED_BEEP_HZ = 1600;

}  // namespace

char* prompt_file_name(const char* title, char* name, const char* default_extension) {
    PathParts pattern{"", "", "*", default_extension};
    VideoConfig config;
    get_video_config(&config);
    set_text_window(1, 1, config.text_rows, config.text_columns);
    const int16_t names_per_row = int16_t(std::max(config.text_columns / NAME_COLUMN_WIDTH, 1));

    Listing listing = paint_prompt(title, compose_path(pattern), config, names_per_row);
    const int16_t field_length = field_length_for(name);
    std::string chosen;
    // The listed file last clicked, whose name the field may still hold.
    const pc::DosListedFile* clicked = nullptr;
    for (;;) {
        KeyCode key = 0;
        edit_line(name, name, FILE_FIELD_WIDTH, field_length, &key);
        if (key == CLICK_LEFT) {
            const int index = clicked_name_index(listing);
            if (index < 0) continue;
            clicked = &listing.files[size_t(index)];
            if (strcasecmp(name, clicked->dos_name.c_str()) != 0) {
                copy_to_buffer(name, FILE_NAME_SIZE, clicked->dos_name);
                continue;
            }
            key = KEY_ENTER;  // the second click on a name chooses it
        } else if (key == KEY_ENTER && clicked != nullptr && clicked->dos_name != name) {
            clicked = nullptr;  // the name was edited since the click: it is typed
        }
        if (key != KEY_ENTER) continue;
        if (has_wildcard(name)) {
            pattern = split_path(name);
            listing = paint_prompt(title, compose_path(pattern), config, names_per_row);
            clicked = nullptr;
            continue;
        }
        chosen = chosen_path(pattern, name);
        // A name the next prompt could not offer whole is never returned.
        if (chosen.size() <= FILE_NAME_MAX_LENGTH) break;
        beep(REFUSED_BEEP_MS, REFUSED_BEEP_HZ);
    }
    // A listed file chosen by its clicks (no extension added to its name)
    // stands for the very entry it was listed from; a typed name is looked up.
    const bool listed =
        clicked != nullptr && chosen == compose_path(PathParts{pattern.drive, pattern.directory, name, ""});
    if (listed) pc::dos_choose_listed_file(chosen, clicked->host_path);
    else pc::dos_forget_listed_file();
    out_text("\n");
    copy_to_buffer(name, FILE_NAME_SIZE, chosen);
    return name;
}
