// The four file commands, one table row each: the prompt's title and default
// extension and the action on the chosen name.

#include "shell/file_commands.h"

#include "console/input.h"
#include "display/display.h"
#include "files/file_prompt.h"
#include "files/pcx.h"
#include "files/relation_file.h"
#include "shell/settings_painters.h"
#include "shell/startup.h"

namespace {

void wait_for_key() {
    int16_t x = 0, y = 0;
    wait_for_input(INPUT_FLUSH_WAIT, &x, &y);
}

// The last picture is shown while it is written; only a failure waits.
void save_picture(char* file_name) {
    select_video_mode();
    put_image(0, 0, screen_image, IMAGE_COPY);
    if (save_screen_pcx(file_name, nullptr, 0) != PCX_OK) {
        out_text("Error saving file.\n");
        wait_for_key();
    }
    set_video_mode(SETTINGS_TEXT_MODE);
}

// A loaded picture becomes the last picture, for View and for overlays.
void retrieve_picture(char* file_name) {
    select_video_mode();
    if (load_pcx(file_name, 0, 0, IMAGE_COPY, nullptr, 0) != PCX_OK)
        out_text("Error retrieving file.\n");
    else
        get_image(0, 0, int16_t(video_config.pixels_across - 1), int16_t(video_config.pixels_down - 1),
                  screen_image);
    wait_for_key();
    set_video_mode(SETTINGS_TEXT_MODE);
}

void save_relation(char* file_name) { save_relation_file(file_name); }
void retrieve_relation(char* file_name) { retrieve_relation_file(file_name); }

struct FileCommand {
    int16_t item;
    const char* title;
    const char* default_extension;
    void (*act)(char* file_name);
};

constexpr FileCommand FILE_COMMANDS[] = {
    {FILE_COMMAND_SAVE, "Save to File:\n\n", ".REL", save_relation},
    {FILE_COMMAND_RETRIEVE, "Retrieve from File:\n\n", ".REL", retrieve_relation},
    {FILE_COMMAND_SAVE_PCX, "Save to File (PCX format):\n\n", ".PCX", save_picture},
    {FILE_COMMAND_RETRIEVE_PCX, "Retrieve from File (PCX format):\n\n", ".PCX", retrieve_picture},
};

}  // namespace

void run_file_command(int16_t item, char* file_name) {
    for (const FileCommand& command : FILE_COMMANDS) {
        if (command.item != item) continue;
        prompt_file_name(command.title, file_name, command.default_extension);
        if (file_name[0] != '\0') command.act(file_name);
    }
    paint_settings_screen();
}
