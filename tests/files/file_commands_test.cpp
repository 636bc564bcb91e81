// The settings screen's file commands, from the prompt to the repaint, with
// the start-up state they use standing in for velmora's own.

#include "shell/file_commands.h"

#include "files/pcx.h"
#include "files/relation_file.h"
#include "shell/startup.h"

#include "files_fixture.h"

#include <cstring>

// The start-up state and the settings screen's painter, as the program has them.
int16_t video_mode = 17;
VideoConfig video_config;
ScreenRect plot_viewport;
uint32_t screen_image_size = 0;
uint8_t* screen_image = nullptr;
static int paints = 0;
void select_video_mode() {
    set_video_mode(video_mode);
    get_video_config(&video_config);
    clear_screen(CLEAR_SCREEN);
}
void paint_settings_screen() { ++paints; }

namespace {

class FileCommandsTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        select_video_mode();
        image.assign(image_size(0, 0, 639, 479), 0);
        screen_image = image.data();
        // The last picture: a diagonal band.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) pc::video_set_pixel(m.video, x, y, (x + y) % 50 < 10 ? 1 : 0);
        get_image(0, 0, 639, 479, screen_image);
        picture = image;
        set_video_mode(3);
        paints = 0;
        settings = RelationSettings{};
        std::strcpy(settings.function_text, "x^2+y^2<16");
        settings.variable_count = 2;
    }
    void TearDown() override {
        screen_image = nullptr;
        FilesTest::TearDown();
    }
    // Runs a command with the given input and checks that it used all of it
    // and ended as the settings screen needs.
    void run(int16_t item, const std::vector<InputEvent>& input) {
        append(fe, input);
        run_file_command(item, file_name);
        EXPECT_TRUE(fe.events.empty()) << "input left over: a wait was missing";
        EXPECT_EQ(m.video.info.mode, 3);
        EXPECT_EQ(paints, 1);
        paints = 0;
    }
    static std::vector<InputEvent> name_line(const char* text) {
        std::vector<InputEvent> events = typed(text);
        events.push_back(key_press(KEY_ENTER));
        return events;
    }

    std::vector<uint8_t> image, picture;
    char file_name[FILE_NAME_SIZE] = "";
};

TEST_F(FileCommandsTest, GivenSaveThenRetrieveWhenTheSecondPromptIsAcceptedThenTheSameFileBringsTheSettingsBack) {
    run(FILE_COMMAND_SAVE, name_line("REL1"));
    EXPECT_STREQ(file_name, "REL1.REL");
    EXPECT_EQ(read_file_bytes(path("REL1.REL")).size(), RELATION_FILE_SIZE);

    std::strcpy(settings.function_text, "changed");
    // The prompt offers the last name; Enter takes it.
    run(FILE_COMMAND_RETRIEVE, {key_press(KEY_ENTER)});
    EXPECT_STREQ(settings.function_text, "x^2+y^2<16");
    EXPECT_EQ(settings.variable_count, 2);
}

TEST_F(FileCommandsTest, GivenEmptyNameWhenAnyCommandRunsThenNothingHappensButTheRepaint) {
    for (int16_t item : {FILE_COMMAND_SAVE, FILE_COMMAND_RETRIEVE, FILE_COMMAND_SAVE_PCX, FILE_COMMAND_RETRIEVE_PCX}) {
        SCOPED_TRACE(item);
        run(item, {key_press(KEY_ENTER)});
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 0);
    EXPECT_EQ(image, picture);
}

TEST_F(FileCommandsTest, GivenLastPictureWhenSavedAsPcxThenTheFileHoldsItAndNothingWaits) {
    run(FILE_COMMAND_SAVE_PCX, name_line("PIC"));
    EXPECT_STREQ(file_name, "PIC.PCX");
    select_video_mode();
    ASSERT_EQ(load_pcx("PIC.PCX", 0, 0, IMAGE_COPY, nullptr, 0), PCX_OK);
    std::vector<uint8_t> loaded(image.size());
    get_image(0, 0, 639, 479, loaded.data());
    EXPECT_EQ(loaded, picture);
}

TEST_F(FileCommandsTest, GivenSaveThatCannotBeWrittenWhenSavedAsPcxThenTheErrorWaitsForAKey) {
    run(FILE_COMMAND_SAVE_PCX, [] {
        std::vector<InputEvent> input = name_line("/proc/velmora");
        input.push_back(key_press(KEY_ENTER));  // ends the message's wait
        return input;
    }());
}

TEST_F(FileCommandsTest, GivenPictureFileWhenRetrievedThenItBecomesTheLastPictureAfterAWait) {
    run(FILE_COMMAND_SAVE_PCX, name_line("PIC"));
    std::fill(image.begin() + 4, image.end(), 0);
    run(FILE_COMMAND_RETRIEVE_PCX, {key_press(KEY_ENTER), key_press(KEY_ENTER)});
    EXPECT_EQ(image, picture);
}

TEST_F(FileCommandsTest, GivenMissingPictureWhenRetrievedThenTheErrorWaitsAndTheLastPictureStays) {
    run(FILE_COMMAND_RETRIEVE_PCX, [] {
        std::vector<InputEvent> input = name_line("NOWHERE");
        input.push_back(key_press(KEY_ENTER));
        return input;
    }());
    EXPECT_EQ(image, picture);
}

}  // namespace
