// The relation data file: its byte layout, save and retrieve with their
// messages, and records that are damaged or out of range.

#include "files/relation_file.h"

#include "files_fixture.h"

#include "display/display.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A record with every field away from its default.
RelationSettings sample_record() {
    RelationSettings r;
    r.area = {-3.25, -1.5, 4.75, 2.125};
    r.horizontal_resolution = 16;
    r.vertical_resolution = 12;
    r.caption_line = 3;
    r.variable_count = 3;
    r.horizontal_variable = 2;
    r.vertical_variable = 1;
    std::strcpy(r.function_text, "a*x^2+b-y");
    // The three flags together encode as 0x07 in the low flag byte, which the layout test reads at
    // offset 242.
    r.flags = FLAG_SHOW_AXIS | FLAG_GRID | FLAG_RPN;
    // Only the first three names fall within variable_count. "old" in slot 3 and "stale" in slot 9
    // lie past it, so a codec that stopped at the count would lose them and fail the tests.
    const char* names[] = {"a", "y", "x", "old", "", "", "", "", "", "stale"};
    for (int i = 0; i < MAX_VARIABLES; ++i) {
        std::strcpy(r.variables[i].name, names[i]);
        // Halves are exact in binary, so the tests can compare with ==. Slot 9 holds 9.5, the
        // value expected at the end of the image.
        r.variables[i].value = 0.5 + i;
    }
    return r;
}

// Compares the encoded bytes, not the fields. With == on doubles a NaN would differ from itself
// and -0.0 would equal 0.0; as bytes, equal bit patterns match and different ones don't. A field
// the encoder left out would go unnoticed here, so the offset test has to cover the layout.
void expect_same_record(const RelationSettings& a, const RelationSettings& b) {
    EXPECT_EQ(encode_relation_record(a), encode_relation_record(b));
}

double double_at(const RelationImage& image, size_t offset) {
    uint64_t bits = 0;
    // Builds the value from the lowest byte up, so the result doesn't depend on the host's byte
    // order. The cast comes before the shift because shifts reach 56 bits, more than an int holds.
    for (int i = 0; i < 8; ++i) bits |= uint64_t(image[offset + size_t(i)]) << (8 * i);
    return std::bit_cast<double>(bits);
}

TEST(RelationRecord, GivenRecordWhenEncodedThenFieldsStandAtTheirOffsetsLittleEndian) {
    const RelationImage image = encode_relation_record(sample_record());
    EXPECT_EQ(image[0], 0x52);
    EXPECT_EQ(image[1], 0x00);
    // The four bounds follow the two leading bytes, 8 bytes each, in the order x min, y min, x
    // max, y max: offsets 2, 10, 18 and 26, ending at 34 where the single-byte fields start.
    EXPECT_EQ(double_at(image, 2), -3.25);
    EXPECT_EQ(double_at(image, 10), -1.5);
    EXPECT_EQ(double_at(image, 18), 4.75);
    EXPECT_EQ(double_at(image, 26), 2.125);
    EXPECT_EQ(image[34], 16);
    EXPECT_EQ(image[35], 12);
    EXPECT_EQ(image[36], 3);
    EXPECT_EQ(image[37], 3);
    EXPECT_EQ(image[38], 2);
    EXPECT_EQ(image[39], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[40]), "a*x^2+b-y");
    // Flags are two bytes, low byte first. They follow the 202 bytes of function text: 40 + 202 =
    // 242.
    EXPECT_EQ(image[242], 0x07);
    EXPECT_EQ(image[243], 0x00);
    // A variable takes 28 bytes, 20 for the name and 8 for the value, starting at 244. Slot 9 is
    // at 244 + 252 = 496, its value at 516, and the record ends at 524.
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[244 + 28 * 9]), "stale");
    EXPECT_EQ(double_at(image, 244 + 28 * 9 + 20), 9.5);
}

TEST(RelationRecord, GivenImageWhenDecodedThenEveryFieldComesBackIncludingOddDoubles) {
    RelationSettings stored = sample_record();
    // The smallest denormal is still finite, so it may stand in a bound. NaN and infinity go into
    // variable values instead, because decoding replaces a bound that is not finite.
    stored.area.x_min = std::numeric_limits<double>::denorm_min();
    stored.area.y_max = -0.0;
    stored.variables[4].value = std::numeric_limits<double>::quiet_NaN();
    stored.variables[5].value = -std::numeric_limits<double>::infinity();
    stored.flags = 0xFFF8 | FLAG_RPN;  // bits nobody uses are kept as stored
    const RelationImage image = encode_relation_record(stored);
    RelationSettings read;
    ASSERT_EQ(decode_relation_record(image.data(), image.size(), &read), RelationDecode::OK);
    expect_same_record(read, stored);
    // Checked on the field itself: the byte comparison above would also pass if the encoder
    // dropped the sign of zero on both sides.
    EXPECT_TRUE(std::signbit(read.area.y_max));
    EXPECT_TRUE(std::isnan(read.variables[4].value));
}

TEST(RelationRecord, GivenRecordBreakingItsLimitsWhenDecodedThenOnlyTheOffendingFieldsAreBroughtIntoRange) {
    // Each case damages an encoded image and then checks the decoded record. The lambdas capture
    // nothing, which is what lets them convert to plain function pointers.
    struct Case {
        const char* what;
        void (*damage)(RelationImage&);
        void (*check)(const RelationSettings&);
    };
    const Case cases[] = {
        {"count above 10", [](RelationImage& i) { i[37] = 200; },
         [](const RelationSettings& r) { EXPECT_EQ(r.variable_count, MAX_VARIABLES); }},
        {"horizontal index 10", [](RelationImage& i) { i[38] = 10; },
         [](const RelationSettings& r) {
             // Valid indexes run from 0 to 9, so 10 is the first one out of range. It becomes 0,
             // while the valid vertical index 1 is kept.
             EXPECT_EQ(r.horizontal_variable, 0);
             EXPECT_EQ(r.vertical_variable, 1);
         }},
        {"both indexes 255", [](RelationImage& i) { i[38] = 255; i[39] = 255; },
         [](const RelationSettings& r) {
             // With both indexes out of range they become 0 and 1, not the same variable twice.
             EXPECT_EQ(r.horizontal_variable, 0);
             EXPECT_EQ(r.vertical_variable, 1);
         }},
        {"vertical index 10 beside horizontal 0", [](RelationImage& i) { i[38] = 0; i[39] = 10; },
         [](const RelationSettings& r) { EXPECT_EQ(r.vertical_variable, 1); }},
        {"vertical index 12 beside horizontal 3", [](RelationImage& i) { i[38] = 3; i[39] = 12; },
         [](const RelationSettings& r) {
             // The replacement for a bad vertical index depends on the horizontal one: 0 beside
             // horizontal 3 here, but 1 beside horizontal 0 in the case above. Either way the two
             // axes get different variables.
             EXPECT_EQ(r.horizontal_variable, 3);
             EXPECT_EQ(r.vertical_variable, 0);
         }},
        {"function text without its zero", [](RelationImage& i) { std::memset(&i[40], 'x', 202); },
         [](const RelationSettings& r) { EXPECT_EQ(std::string(r.function_text), std::string(201, 'x')); }},
        {"name without its zero", [](RelationImage& i) { std::memset(&i[244 + 28 * 5], 'n', 20); },
         [](const RelationSettings& r) { EXPECT_EQ(std::string(r.variables[5].name), std::string(19, 'n')); }},
        // A bound that is not finite takes the reset area's value for it.
        {"x min not a number", [](RelationImage& i) { std::memset(&i[2], 0xFF, 8); },
         [](const RelationSettings& r) { EXPECT_EQ(r.area.x_min, -10.0); }},
        {"y min and y max infinite",
         [](RelationImage& i) {
             for (size_t offset : {10u, 26u}) {
                 std::memset(&i[offset], 0, 8);
                 // With the lower bytes zero, 0xF0 followed by 0x7F or 0xFF sets every exponent
                 // bit and no fraction bit, which is infinity. The top byte carries the sign:
                 // minus for y min at offset 10, plus for y max at offset 26.
                 i[offset + 6] = 0xF0;
                 i[offset + 7] = offset == 10u ? 0xFF : 0x7F;
             }
         },
         [](const RelationSettings& r) {
             EXPECT_EQ(r.area.y_min, -7.5);
             EXPECT_EQ(r.area.y_max, 7.5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh image for each case keeps one case's damage out of the next.
        RelationImage image = encode_relation_record(sample_record());
        c.damage(image);
        RelationSettings read;
        // Out-of-range fields don't make the record invalid: decoding still answers OK and repairs
        // them.
        ASSERT_EQ(decode_relation_record(image.data(), image.size(), &read), RelationDecode::OK);
        c.check(read);
        // The rest of the record is taken as stored.
        EXPECT_EQ(read.area.x_max, 4.75);
        // This name starts at offset 496, beyond every damaged byte, so it shows that a repair did
        // not disturb later fields.
        EXPECT_STREQ(read.variables[9].name, "stale");
    }
}

TEST(RelationRecord, GivenImagesThatAreNoRecordWhenDecodedThenRecordIsUntouched) {
    RelationImage wrong_letter = encode_relation_record(sample_record());
    wrong_letter[0] = 'r';
    const RelationImage zeros{};
    RelationImage ones;
    ones.fill(0xFF);
    // Undamaged bytes are used for the two short sizes, so only the length can cause the refusal.
    // At 523 the record lacks just its last byte.
    const RelationImage good = encode_relation_record(sample_record());
    struct Case {
        const uint8_t* data;
        size_t size;
        RelationDecode expected;
    } cases[] = {
        {good.data(), 0, RelationDecode::TOO_SHORT},
        {good.data(), 523, RelationDecode::TOO_SHORT},
        {wrong_letter.data(), 524, RelationDecode::NOT_RELATION},
        {zeros.data(), 524, RelationDecode::NOT_RELATION},
        {ones.data(), 524, RelationDecode::NOT_RELATION},
    };
    for (const Case& c : cases) {
        RelationSettings read;
        // A marker in the target record: a decoder that wrote fields before refusing the image
        // would overwrite it.
        std::strcpy(read.function_text, "kept");
        EXPECT_EQ(decode_relation_record(c.data, c.size, &read), c.expected) << c.size;
        EXPECT_STREQ(read.function_text, "kept");
    }
}

class RelationFileTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        set_video_mode(3);
        // Save and retrieve are given only a file name; the record itself passes through settings,
        // so each test starts from a known one.
        settings = sample_record();
        default_settings = RelationSettings{};
    }
    // Runs an operation and reports how many waits it made the user answer.
    template <typename F>
    int waits_during(F operation) {
        fe.events.clear();
        // Offers more answers than any test here expects, so an extra wait shows up as a higher
        // count. An operation that takes one leaves two, and 3 - 2 = 1 is returned.
        answer_waits(3);
        operation();
        const int answered = 3 - int(fe.events.size());
        // Unused answers are dropped so that they can't answer a later wait.
        fe.events.clear();
        return answered;
    }
};

TEST_F(RelationFileTest, GivenSettingsWhenSavedAndRetrievedThenEveryFieldIsRestored) {
    const RelationSettings saved = settings;
    const std::string name = path("PARABOLA.REL");
    EXPECT_EQ(waits_during([&] { save_relation_file(name.c_str()); }), 0);
    EXPECT_NE(text_screen().find("Saving data file..."), std::string::npos);

    const std::vector<uint8_t> bytes = read_file_bytes(name);
    // An ASSERT, because the lines below index into the bytes.
    ASSERT_EQ(bytes.size(), RELATION_FILE_SIZE);
    EXPECT_EQ(bytes[0], 0x52);
    EXPECT_EQ(bytes[1], 0x00);

    // Cleared first, so that a match afterwards can only come from the file.
    settings = RelationSettings{};
    EXPECT_EQ(waits_during([&] { retrieve_relation_file(name.c_str()); }), 0);
    expect_same_record(settings, saved);
    EXPECT_NE(text_screen().find("Retrieving data file..."), std::string::npos);
}

TEST_F(RelationFileTest, GivenFileNamedInOtherCaseWhenRetrievedThenItIsFound) {
    // The lambda is called on the spot to turn the fixed-size image into the vector that the
    // writer takes. The stored name differs from the requested one only in case, which a
    // case-sensitive file system would not match by itself.
    write_file_bytes(path("Mixed.rel"), [] {
        const RelationImage image = encode_relation_record(sample_record());
        return std::vector<uint8_t>(image.begin(), image.end());
    }());
    settings = RelationSettings{};
    EXPECT_EQ(waits_during([&] { retrieve_relation_file(path("MIXED.REL").c_str()); }), 0);
    EXPECT_STREQ(settings.function_text, "a*x^2+b-y");
}

TEST_F(RelationFileTest, GivenFilesThatAreNoWholeRecordWhenRetrievedThenMessageWaitAndSettingsKept) {
    const RelationImage good = encode_relation_record(sample_record());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"523 bytes", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"text file", std::vector<uint8_t>{'x', '^', '2', '\n'}},
        {"all 0x00", std::vector<uint8_t>(524, 0x00)},
        {"all 0xFF", std::vector<uint8_t>(524, 0xFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_video_mode(3);
        write_file_bytes(path("BAD.REL"), c.bytes);
        settings = RelationSettings{};
        // Text that differs from the sample record's, so a partly applied file would show in the
        // comparison below.
        std::strcpy(settings.function_text, "sin(x)-y");
        const RelationSettings before = settings;
        // The one wait is the pause on the error message; a successful retrieve has none.
        EXPECT_EQ(waits_during([&] { retrieve_relation_file(path("BAD.REL").c_str()); }), 1);
        const std::string screen = text_screen();
        EXPECT_NE(screen.find("Retrieving data file..."), std::string::npos);
        EXPECT_NE(screen.find("Invalid Relation datafile."), std::string::npos);
        expect_same_record(settings, before);
    }
}

TEST_F(RelationFileTest, GivenLongerFileWhenRetrievedThenOnlyTheFirst524BytesAreRead) {
    const RelationImage image = encode_relation_record(sample_record());
    std::vector<uint8_t> bytes(image.begin(), image.end());
    // One byte past the record, 525 in all: trailing data is ignored and is no reason to refuse
    // the file.
    bytes.push_back(0xAA);
    write_file_bytes(path("LONG.REL"), bytes);
    settings = RelationSettings{};
    EXPECT_EQ(waits_during([&] { retrieve_relation_file(path("LONG.REL").c_str()); }), 0);
    expect_same_record(settings, sample_record());
}

TEST_F(RelationFileTest, GivenMissingFileWhenRetrievedThenErrorWaitAndSettingsKept) {
    const RelationSettings before = settings;
    EXPECT_EQ(waits_during([&] { retrieve_relation_file(path("NONE.REL").c_str()); }), 1);
    EXPECT_NE(text_screen().find("Error retrieving file."), std::string::npos);
    expect_same_record(settings, before);
}

TEST_F(RelationFileTest, GivenWriteFailingPartWayWhenSavedThenErrorIsShownAndOldFileIsIntact) {
    const std::string name = path("KEEP.REL");
    // The same length as a real record but other content, so even a partial overwrite would show:
    // the second byte of a new record is 0x00, not 0x52.
    const std::vector<uint8_t> old_bytes(524, 0x52);
    write_file_bytes(name, old_bytes);
    m.dos.fail_writes_after = 100;
    EXPECT_EQ(waits_during([&] { save_relation_file(name.c_str()); }), 1);
    EXPECT_NE(text_screen().find("Error saving file."), std::string::npos);
    EXPECT_EQ(read_file_bytes(name), old_bytes);
    // Counts the directory's entries. Only KEEP.REL may remain after the failed save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file is left";
}

TEST_F(RelationFileTest, GivenNameThatCannotBeSavedToWhenSavedThenOnlyTheErrorIsShown) {
    std::filesystem::create_directory(dir / "FOLDER.REL");
    // The link's target is relative, so it resolves from the directory that holds the link.
    std::filesystem::create_symlink("FOLDER.REL", dir / "TOFOLDER.REL");
    const char* names[] = {
        "/proc/velmora_test.REL",  // /proc takes no new files, not even from root
        "FOLDER.REL",              // a directory
        "TOFOLDER.REL",            // a link to a directory
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        set_video_mode(3);
        EXPECT_EQ(waits_during([name] { save_relation_file(name); }), 1);
        EXPECT_NE(text_screen().find("Error saving file."), std::string::npos);
        // These names are refused before the progress message appears, so the user sees the error
        // alone.
        EXPECT_EQ(text_screen().find("Saving data file..."), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_directory(dir / "FOLDER.REL"));
        // The folder must neither be replaced by the record nor receive a file inside it, whether
        // named directly or through the link.
        EXPECT_TRUE(std::filesystem::is_empty(dir / "FOLDER.REL"));
    }
    // The two entries are the folder and the link to it; the iterator doesn't descend into either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2) << "no temporary file is left";
}

TEST_F(RelationFileTest, GivenReadOnlyDirectoryWithOldFileWhenSavedThenOldFileIsIntact) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    const std::string name = path("OLD.REL");
    const std::vector<uint8_t> old_bytes(524, 0x01);
    write_file_bytes(name, old_bytes);
    // Mode 0555 stops files being created or renamed in the directory, yet the old file itself
    // stays writable. The save must therefore report an error rather than overwrite that file in
    // place.
    chmod(dir.c_str(), 0555);
    EXPECT_EQ(waits_during([&] { save_relation_file(name.c_str()); }), 1);
    // Write permission is restored so the directory can be emptied afterwards. The check before it
    // is an EXPECT, which carries on after a failure; an ASSERT would skip this line.
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(read_file_bytes(name), old_bytes);
}

TEST_F(RelationFileTest, GivenANameAsLongAsTheSystemTakesWhenSavedThenItIsWrittenAndRetrieved) {
    // The file name is exactly NAME_MAX long, counting the four characters of ".REL". A temporary
    // name made by adding to it would be too long for the system, and the save would fail.
    const std::string name = path(std::string(NAME_MAX - 4, 'R') + ".REL");
    const RelationSettings saved = settings;
    EXPECT_EQ(waits_during([&] { save_relation_file(name.c_str()); }), 0);
    EXPECT_EQ(read_file_bytes(name).size(), RELATION_FILE_SIZE);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file is left";
    // Changes one field so that the comparison fails unless the retrieve really restores it.
    std::strcpy(settings.function_text, "y");
    EXPECT_EQ(waits_during([&] { retrieve_relation_file(name.c_str()); }), 0);
    expect_same_record(settings, saved);
}

}  // namespace
