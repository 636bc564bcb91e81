// The settings screen's file commands, from the prompt to the repaint, with
// the start-up state they use standing in for velmora's own.

#include "shell/file_commands.h"

#include "files/pcx.h"
#include "files/relation_file.h"
#include "shell/startup.h"

#include "fifo_feeder.h"
#include "files_fixture.h"

#include <cstring>
#include <memory>

// The start-up state and the settings screen's painter, as the program has them.
int16_t video_mode = 17;
VideoConfig video_config;
ScreenRect plot_viewport;
uint32_t screen_image_size = 0;
// Points into the fixture's image vector while a test runs and is null again after TearDown.
uint8_t* screen_image = nullptr;
// Counts repaints, so that run can demand exactly one for each command.
static int paints = 0;
void select_video_mode() {
    set_video_mode(video_mode);
    get_video_config(&video_config);
    clear_screen(CLEAR_SCREEN);
}
void paint_settings_screen() { ++paints; }

namespace {

// Each test starts in text mode with known settings, a known last picture and an empty file name.
// It queues all the keys first, runs the command through run, then looks at the settings, the
// picture or the files. file_name lasts for the whole test, so a second command can offer the name
// the first one left.
class FileCommandsTest : public FilesTest {
protected:
    // The order matters: the band has to be drawn and captured in graphics mode before the switch
    // to mode 3, the mode in which commands start.
    void SetUp() override {
        FilesTest::SetUp();
        select_video_mode();
        // The vector gets its full size before its address is taken; resizing it later could leave
        // screen_image dangling.
        image.assign(image_size(0, 0, 639, 479), 0);
        screen_image = image.data();
        // The last picture: a diagonal band.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) pc::video_set_pixel(m.video, x, y, (x + y) % 50 < 10 ? 1 : 0);
        get_image(0, 0, 639, 479, screen_image);
        // This copy is never given to the commands, so it shows whether they altered the last
        // picture.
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
        // The commands must end in text mode, even those that work on a picture.
        EXPECT_EQ(m.video.info.mode, 3);
        EXPECT_EQ(paints, 1);
        // Cleared so that the next run in the same test counts from zero.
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
    // The default extension is written back into file_name, which is why the next prompt can offer
    // the complete name.
    EXPECT_STREQ(file_name, "REL1.REL");
    EXPECT_EQ(read_file_bytes(path("REL1.REL")).size(), RELATION_FILE_SIZE);

    // Spoiled on purpose: the old text can come back only from the file.
    std::strcpy(settings.function_text, "changed");
    // The prompt offers the last name; Enter takes it.
    run(FILE_COMMAND_RETRIEVE, {key_press(KEY_ENTER)});
    EXPECT_STREQ(settings.function_text, "x^2+y^2<16");
    EXPECT_EQ(settings.variable_count, 2);
}

// Enter alone is the whole input, so a command that waited for another key would not fit. The
// empty directory shows that nothing was saved, the unchanged image that nothing was loaded.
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
    // run leaves text mode behind, and the file has to be drawn on a graphics screen before it can
    // be read back and compared.
    select_video_mode();
    ASSERT_EQ(load_pcx("PIC.PCX", 0, 0, IMAGE_COPY, nullptr, 0), PCX_OK);
    std::vector<uint8_t> loaded(image.size());
    get_image(0, 0, 639, 479, loaded.data());
    EXPECT_EQ(loaded, picture);
}

// The first text row of the graphics screen at every wait in a graphics
// mode, noted on the way to the fake front end's own hook.
std::vector<std::string> graphics_rows_at_waits;
void (*fake_waiting)(pc::Machine&, void*) = nullptr;
void note_graphics_row(pc::Machine& m, void* context) {
    if (m.video.info.graphics) graphics_rows_at_waits.push_back(graphics_text_row(1));
    fake_waiting(m, context);
}

TEST_F(FileCommandsTest, GivenSaveThatCannotBeWrittenWhenSavedAsPcxThenTheErrorWaitsForAKeyAndTheOldFileStays) {
    struct Case {
        const char* what;
        const char* name;
        const char* file;          // the file the save would replace, or null
        long fail_writes_after;    // -1: writes do not fail
    };
    const Case cases[] = {
        {"a name that cannot be created", "/proc/velmora", nullptr, -1},
        {"a write failing part way over an old file", "OLD", "OLD.PCX", 100},
    };
    fake_waiting = m.host.waiting;
    m.host.waiting = note_graphics_row;
    const std::vector<uint8_t> old_bytes(300, 0x0A);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Given the old file, if any, and writes that fail as the case says
        if (c.file != nullptr) write_file_bytes(path(c.file), old_bytes);
        m.dos.fail_writes_after = c.fail_writes_after;
        graphics_rows_at_waits.clear();
        file_name[0] = '\0';
        // When the picture is saved and the message answered
        std::vector<InputEvent> input = name_line(c.name);
        input.push_back(key_press(KEY_ENTER));
        run(FILE_COMMAND_SAVE_PCX, input);
        // Then the message was on the picture while the program waited
        ASSERT_FALSE(graphics_rows_at_waits.empty());
        const std::string message = "Error saving file.";
        EXPECT_EQ(graphics_rows_at_waits.back().substr(0, message.size()), message);
        // and the old file is as it was, with nothing left beside it
        if (c.file != nullptr) {
            EXPECT_EQ(read_file_bytes(path(c.file)), old_bytes);
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), c.file != nullptr ? 1 : 0);
    }
    m.dos.fail_writes_after = -1;
    m.host.waiting = fake_waiting;
}

TEST_F(FileCommandsTest, GivenPictureFileWhenRetrievedThenItBecomesTheLastPictureAfterAWait) {
    run(FILE_COMMAND_SAVE_PCX, name_line("PIC"));
    // Blanks the picture but keeps the first four bytes as get_image wrote them, so a match
    // afterwards proves that the file was loaded.
    std::fill(image.begin() + 4, image.end(), 0);
    // The first Enter accepts the offered PIC.PCX, the second ends the wait after loading.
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

// Each FIFO offers valid content, so reading it would show: the function text would change or the
// picture turn blank. /dev/zero never ends, so a command reading it to its end would not return.
TEST_F(FileCommandsTest, GivenNamesOfNoRegularFileWhenRetrievedThenTheyCannotBeOpenedAndNothingWaitsForThem) {
    // Given what a FIFO would hand over: a relation record and a blank picture
    RelationSettings from_fifo{};
    std::strcpy(from_fifo.function_text, "from the fifo");
    const RelationImage record = encode_relation_record(from_fifo);
    select_video_mode();
    ASSERT_EQ(save_screen_pcx(const_cast<char*>(path("BLANK.PCX").c_str()), nullptr, 0), PCX_OK);
    const std::vector<uint8_t> blank = read_file_bytes(path("BLANK.PCX"));
    // Only the bytes are needed; the FIFO delivers them under another name.
    std::filesystem::remove(path("BLANK.PCX"));
    set_video_mode(3);
    std::filesystem::create_directory(dir / "FOLDER.REL");
    std::filesystem::create_directory(dir / "FOLDER.PCX");
    std::filesystem::create_symlink("/dev/zero", dir / "DEVICE.REL");
    std::filesystem::create_symlink("/dev/zero", dir / "DEVICE.PCX");

    struct Case {
        const char* what;
        int16_t item;
        const char* name;
        std::string fifo_bytes;  // empty: no FIFO
    };
    const Case cases[] = {
        {"Retrieve from a FIFO", FILE_COMMAND_RETRIEVE, "FIFO.REL", std::string(record.begin(), record.end())},
        {"Retrieve from a directory", FILE_COMMAND_RETRIEVE, "FOLDER.REL", ""},
        {"Retrieve from a device", FILE_COMMAND_RETRIEVE, "DEVICE.REL", ""},
        {"Retrieve-PCX from a FIFO", FILE_COMMAND_RETRIEVE_PCX, "FIFO.PCX", std::string(blank.begin(), blank.end())},
        {"Retrieve-PCX from a directory", FILE_COMMAND_RETRIEVE_PCX, "FOLDER.PCX", ""},
        {"Retrieve-PCX from a device", FILE_COMMAND_RETRIEVE_PCX, "DEVICE.PCX", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so each feeder is destroyed before the next case starts.
        std::unique_ptr<FifoFeeder> fifo;
        if (!c.fifo_bytes.empty()) {
            fifo = std::make_unique<FifoFeeder>(path(c.name), c.fifo_bytes);
            ASSERT_TRUE(fifo->made);
        }
        // When the name is retrieved and the one message answered
        file_name[0] = '\0';
        std::vector<InputEvent> input = name_line(c.name);
        input.push_back(key_press(KEY_ENTER));
        run(c.item, input);
        // Then the error was shown and nothing was taken from it
        if (c.item == FILE_COMMAND_RETRIEVE) {
            // The error without the progress message shows that the command gave up before it
            // began retrieving.
            EXPECT_NE(text_screen().find("Error retrieving file."), std::string::npos);
            EXPECT_EQ(text_screen().find("Retrieving data file..."), std::string::npos);
        }
        EXPECT_STREQ(settings.function_text, "x^2+y^2<16");
        EXPECT_EQ(image, picture);
    }
}

}  // namespace
