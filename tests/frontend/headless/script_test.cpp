// Reading scripts: commands, key names, timing fields and refused lines.
#include "frontend/headless/key_names.h"
#include "frontend/headless/script.h"
#include "fifo_feeder.h"
#include "headless_fixture.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"

namespace {

// These short names let the tables below spell a shift state as a sum of bits, such as CTRL | ALT
// for a key held with both.
constexpr uint8_t SHIFT = pc::SHIFT_LEFT;
constexpr uint8_t CTRL = pc::SHIFT_CTRL;
constexpr uint8_t ALT = pc::SHIFT_ALT;

// Modifier and key names are read in either case: "esc" gives the same word as "Esc", and
// "ctrl+alt+x" is accepted.
TEST(KeyNames, NamesAndCharactersGiveTheirBiosWords) {
    struct Case {
        const char* name;
        // The scan code is in the high byte and the character in the low one: "a" is 0x1E61, scan
        // code 0x1E and character 0x61. The grey cursor keys carry 0xE0 as their character.
        uint16_t word;
        uint8_t shift_state;
    };
    // A character that needs Shift brings it along unasked, as "A" and "#" do. With two modifiers
    // one decides the word: Ctrl+Alt+x has the Alt form 0x2D00, and Shift+Ctrl+Left has
    // Ctrl+Left's 0x73E0. "Ctrl++" is the plus key with Ctrl; it reads successfully although its
    // word is 0, so only the return value tells success from failure.
    const Case cases[] = {
        {"Enter", 0x1C0D, 0},          {"Ctrl+Enter", 0x1C0A, CTRL},   {"Esc", 0x011B, 0},
        {"Tab", 0x0F09, 0},            {"Shift+Tab", 0x0F00, SHIFT},   {"Backspace", 0x0E08, 0},
        {"Space", 0x3920, 0},          {"F1", 0x3B00, 0},              {"Shift+F1", 0x5400, SHIFT},
        {"F10", 0x4400, 0},            {"Up", 0x48E0, 0},              {"Shift+Left", 0x4BE0, SHIFT},
        {"Ctrl+Left", 0x73E0, CTRL},   {"Ctrl+Right", 0x74E0, CTRL},   {"Home", 0x47E0, 0},
        {"End", 0x4FE0, 0},            {"PgUp", 0x49E0, 0},            {"PgDn", 0x51E0, 0},
        {"Ins", 0x52E0, 0},            {"Del", 0x53E0, 0},             {"a", 0x1E61, 0},
        {"A", 0x1E41, SHIFT},          {"Alt+A", 0x1E00, ALT},         {"Ctrl+P", 0x1910, CTRL},
        {"ctrl+alt+x", 0x2D00, CTRL | ALT}, {"Shift+Ctrl+Left", 0x73E0, SHIFT | CTRL},
        {"7", 0x0837, 0},              {"#", 0x0423, SHIFT},           {"+", 0x0D2B, SHIFT},
        {"Ctrl++", 0, CTRL},      {"\xc3\xbc", 0x0081, 0},        {"esc", 0x011B, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyPress k;
        // A name that fails to read ends the test here, since the two checks below would compare a
        // key that was never read.
        ASSERT_TRUE(key_press_from_name(c.name, &k));
        EXPECT_EQ(k.word, c.word);
        EXPECT_EQ(k.shift_state, c.shift_state);
    }
    // "Ctrl+" has a modifier but no key, unlike "Ctrl++" above. The bytes e2 82 ac are one
    // well-formed UTF-8 character, the euro sign, which the PC's code page 437 does not have.
    for (const char* bad : {"Foo", "Ctrl+", "ab", "F13", "\xe2\x82\xac", "Meta+A", ""}) {
        KeyPress k;
        EXPECT_FALSE(key_press_from_name(bad, &k)) << bad;
    }
}

TEST(ScriptReading, CommandsBecomeTimedEvents) {
    // given a script with every command
    const char* text =
        "# a comment\n"
        "\n"
        "key Enter   # trailing comment\n"
        "type aB\n"
        "wait 100\n"
        "mouse 10 -5\n"
        "cell 7 13\n"
        "pixel 3 4\n"
        "async 5\n"
        "press left\n"
        "release Right\n"
        "snapshot after\n"
        "click middle Ctrl+Shift\n"
        "click both Alt\r\n";
    Script s;
    ScriptError e;
    ASSERT_TRUE(parse_script(text, &s, &e)) << e.line_number << ": " << e.line;
    // then each input event is 50 ms after the one before, plus waits, and asyncs are marked
    struct Expected {
        ScriptEventKind kind;
        uint32_t after_ms;
        bool async;
        uint8_t shift_state;
        uint16_t key_or_buttons;
    };
    // A wait makes no event of its own but adds to the next one: wait 100 turns the move's 50 ms
    // into 150. async 5 replaces the delay of the next event only, so the press comes after 5 ms
    // and the release is back at 50. A snapshot adds no time. A click becomes a press and a
    // release 20 ms later; "both" presses left, then right after 10 ms, and releases the two
    // together after another 10.
    const Expected expected[] = {
        {ScriptEventKind::KEY, 50, false, 0, 0x1C0D},
        {ScriptEventKind::KEY, 50, false, 0, 0x1E61},
        {ScriptEventKind::KEY, 50, false, SHIFT, 0x3042},
        {ScriptEventKind::MOVE, 150, false, 0, 0},
        {ScriptEventKind::MOVE_TO_CELL, 50, false, 0, 0},
        {ScriptEventKind::MOVE_TO_PIXEL, 50, false, 0, 0},
        {ScriptEventKind::PRESS, 5, true, 0, pc::BUTTON_LEFT},
        {ScriptEventKind::RELEASE, 50, false, 0, pc::BUTTON_RIGHT},
        {ScriptEventKind::SNAPSHOT, 0, false, 0, 0},
        {ScriptEventKind::PRESS, 50, false, CTRL | SHIFT, pc::BUTTON_MIDDLE},
        {ScriptEventKind::RELEASE, 20, false, CTRL | SHIFT, pc::BUTTON_MIDDLE},
        {ScriptEventKind::PRESS, 50, false, ALT, pc::BUTTON_LEFT},
        {ScriptEventKind::PRESS, 10, false, ALT, pc::BUTTON_RIGHT},
        {ScriptEventKind::RELEASE, 10, false, ALT, pc::BUTTON_LEFT | pc::BUTTON_RIGHT},
    };
    // The loop indexes both lists with one counter, so a different length has to stop the test
    // before it.
    ASSERT_EQ(s.events.size(), std::size(expected));
    for (size_t i = 0; i < s.events.size(); ++i) {
        SCOPED_TRACE(i);
        const ScriptEvent& ev = s.events[i];
        EXPECT_EQ(ev.kind, expected[i].kind);
        EXPECT_EQ(ev.after_ms, expected[i].after_ms);
        EXPECT_EQ(ev.async, expected[i].async);
        EXPECT_EQ(ev.shift_state, expected[i].shift_state);
        // The table has one column for two fields: key events are compared by their word and the
        // others by their buttons, which are 0 for moves and snapshots.
        const uint16_t value = ev.kind == ScriptEventKind::KEY ? ev.key_word : ev.buttons;
        EXPECT_EQ(value, expected[i].key_or_buttons);
    }
    // Index 3 is the mouse line, because "type aB" made two events and the comments and the wait
    // made none. The cell line names its row first, so "cell 7 13" ends up with x 13 and y 7.
    EXPECT_EQ(s.events[3].x, 10);
    EXPECT_EQ(s.events[3].y, -5);
    EXPECT_EQ(s.events[4].x, 13);  // column
    EXPECT_EQ(s.events[4].y, 7);   // row
    EXPECT_EQ(s.events[8].snapshot_name, "after");
}

// After "type " a # is a character to type and starts no comment, and inner spaces are typed too.
// The two bytes c3 a9 make one key, 0x0082, so the text gives six events.
TEST(ScriptReading, TypeTakesTheRestOfTheLineAsItIs) {
    Script s;
    ScriptError e;
    ASSERT_TRUE(parse_script("type x #1 \xc3\xa9\n", &s, &e));
    const uint16_t words[] = {0x2D78, 0x3920, 0x0423, 0x0231, 0x3920, 0x0082};
    ASSERT_EQ(s.events.size(), std::size(words));
    for (size_t i = 0; i < s.events.size(); ++i) EXPECT_EQ(s.events[i].key_word, words[i]) << i;
}

TEST(ScriptReading, BadLinesAreReportedWithTheirNumber) {
    // Command words must be in lower case, so "Key Enter" is refused although key and button names
    // may vary in case. Cells count from 1, which rules out row 0. The byte ff can't occur in
    // UTF-8. Two dots are refused even inside a name, as in a..b.
    const char* bad_lines[] = {
        "kee Enter",       "key",          "key Enter Esc",  "key Nope",       "type \xe2\x82\xac",
        "type \xff",       "mouse 1",      "mouse a b",      "cell 0 5",       "cell 1",
        "pixel -1 0",      "press",        "press thumb",    "click",          "click left Hyper",
        "wait",            "wait -5",      "wait 1.5",       "async x",        "snapshot",
        "snapshot a b",    "Key Enter",
        // a snapshot name is one file name in the snapshot directory
        "snapshot ../x",   "snapshot /tmp/x", "snapshot a/b",   "snapshot ..",    "snapshot a..b",
    };
    for (const char* line : bad_lines) {
        SCOPED_TRACE(line);
        Script s;
        ScriptError e;
        // given a good line, a comment, then the bad one
        EXPECT_FALSE(parse_script(std::string("key a\n# fine\n") + line + "\nkey b\n", &s, &e));
        EXPECT_EQ(e.line_number, 3);
        EXPECT_EQ(e.line, line);
    }
}

TEST(ScriptReading, LinesAndScriptsBeyondTheirBoundsAreRefused) {
    // "type " takes 5 bytes, so the line is exactly MAX_SCRIPT_LINE_BYTES long without its line
    // end; one more letter puts it over.
    const std::string longest_type = "type " + std::string(MAX_SCRIPT_LINE_BYTES - 5, 'a');
    const std::string longest_comment = "#" + std::string(MAX_SCRIPT_LINE_BYTES - 1, '-');
    // Each line is 2 + 97 + 1 = 100 bytes, so the text grows to the largest multiple of 100 that
    // is not above MAX_SCRIPT_BYTES. The last case below adds a # and enough dots to reach
    // MAX_SCRIPT_BYTES + 1.
    const std::string comments_to_the_bound = [] {
        const std::string line = "# " + std::string(97, '.') + "\n";
        std::string text;
        while (text.size() + line.size() <= MAX_SCRIPT_BYTES) text += line;
        return text;
    }();
    struct Case {
        const char* what;
        std::string text;
        bool readable;
        // 0 stands for a script refused as a whole, with no single line to blame; it is also the
        // filler for readable cases, where it isn't compared.
        int error_line;
    };
    const Case cases[] = {
        {"a type line at the bound", "key a\n" + longest_type + "\n", true, 0},
        {"a type line one past it", "key a\n" + longest_type + "a\n", false, 2},
        {"a comment one past it", longest_comment + "-\nkey a\n", false, 1},
        {"a last line without its line end, past it", "key a\n" + longest_type + "a", false, 2},
        {"a script at its bound", comments_to_the_bound, true, 0},
        {"a script one byte past it", comments_to_the_bound + "#" + std::string(MAX_SCRIPT_BYTES - comments_to_the_bound.size(), '.'), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script s;
        ScriptError e;
        EXPECT_EQ(parse_script(c.text, &s, &e), c.readable);
        if (!c.readable) {
            EXPECT_EQ(e.line_number, c.error_line);
        }
    }
}

class HeadlessStartTest : public HeadlessTest {};

TEST_F(HeadlessStartTest, ScriptsThatAreNoRegularFileOrTooLargeEndTheRunWithStatusTwo) {
    // Given a FIFO that would hand over a good script, a directory, a device,
    // and a file larger than a script may be
    FifoFeeder fifo((dir / "fifo.script").string(), "key Enter\n");
    // Without the FIFO its path would name a missing file, and the run could end with status 2 for
    // that reason instead.
    ASSERT_TRUE(fifo.made);
    const std::string large = (dir / "large.script").string();
    // The stream is a temporary, so the file is written out and closed by the end of this
    // statement, before a run opens it.
    std::ofstream(large, std::ios::binary) << std::string(MAX_SCRIPT_BYTES + 1, '#');
    // /dev/null reads as empty and /dev/zero never ends, so neither can be judged by reading it to
    // its end.
    const std::string paths[] = {fifo.path, dir.string(), "/dev/null", "/dev/zero", large};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // when each is the script, then the run ends at once as for an unreadable script
        EXPECT_EXIT(start_headless("velmora", path, dir.string()), ::testing::ExitedWithCode(2), "cannot read the script");
    }
}

TEST_F(HeadlessStartTest, UnreadableLineEndsTheRunWithStatusTwo) {
    write_script("key Enter\nwait 10\nkee Enter\n");
    // The pattern asks for both the line number and the line's text in the message.
    EXPECT_EXIT(start_headless("velmora", script_path(), dir.string()), ::testing::ExitedWithCode(2),
                "line 3.*kee Enter");
}

TEST_F(HeadlessStartTest, MissingScriptEndsTheRunWithStatusTwo) {
    EXPECT_EXIT(start_headless("velmora", (dir / "absent.script").string(), dir.string()),
                ::testing::ExitedWithCode(2), "absent.script");
}

// This start runs in the test's own process, unlike the ones above, so the hooks it sets on the
// machine can be checked and used afterwards.
TEST_F(HeadlessStartTest, ScriptFromTheDataFolderReads) {
    // given the sample script of every command, when started, then the hooks are in place
    start_headless("velmora", VELMORA_TEST_DATA_DIR "/headless/every_command.script", dir.string());
    EXPECT_NE(m.host.poll, nullptr);
    EXPECT_NE(m.host.waiting, nullptr);
    // Starting takes no time on the machine's clock; the first key, Enter, is only read by the
    // wait that follows.
    EXPECT_EQ(pc::clock_ms(m), 0u);
    EXPECT_EQ(wait_key(), 0x1C0D);
}

}  // namespace
