// edit_line, checked through what the text buffer of the adapter shows.

#include "console/line_editor.h"
#include "console/mouse.h"

#include "console_fixture.h"
#include "display/display.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int16_t FIELD_ROW = 5;
constexpr int16_t FIELD_COL = 10;
constexpr const char* FORTY = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";

class LineEditorTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        set_video_mode(3);
        set_text_position(FIELD_ROW, FIELD_COL);
    }

    // Edits buffer in place, as the settings screen does.
    char* edit(int16_t width, int16_t max_length, const std::vector<InputEvent>& keys) {
        append(fe, keys);
        return edit_line(buffer, buffer, width, max_length, &last_key);
    }

    // The characters of the field's row from the field's first column.
    std::string field_shown(int width) const {
        std::string shown;
        for (int i = 0; i < width; ++i) {
            shown += static_cast<char>(
                m.video.text[(FIELD_ROW - 1) * pc::TEXT_COLUMNS + FIELD_COL - 1 + i].character);
        }
        return shown;
    }

    // The field column (0 = its first) of the text cursor when key n was pressed.
    int cursor_at_key(size_t n) const {
        return fe.views.at(n).cursor_col - (FIELD_COL - 1);
    }

    void set_buffer(const char* text) { std::strcpy(buffer, text); }

    char buffer[260] = {};
    KeyCode last_key = 0;
};

TEST_F(LineEditorTest, EmptyTextShowsABlankWindowWithTheCursorAtItsStart) {
    // Given an empty text in a width-11 field, when Enter is pressed
    char* returned = edit(11, 20, {key_press(KEY_ENTER)});
    // Then blanks were shown, the cursor at column 0 with the insert shape, visible
    EXPECT_EQ(field_shown(11), std::string(11, ' '));
    ASSERT_EQ(fe.views.size(), 1u);
    EXPECT_EQ(cursor_at_key(0), 0);
    EXPECT_EQ(fe.views[0].cursor_row, FIELD_ROW - 1);
    EXPECT_TRUE(fe.views[0].cursor_visible);
    EXPECT_EQ(fe.views[0].cursor_start, 6);
    EXPECT_EQ(fe.views[0].cursor_end, 7);
    EXPECT_EQ(returned, buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(last_key, KEY_ENTER);
}

struct TypingCase {
    const char* name;
    int16_t insert;
    std::vector<KeyCode> keys;  // Enter follows
    const char* expected;
};

class Typing : public LineEditorTest, public ::testing::WithParamInterface<TypingCase> {};

// Given 12.5 in a number field, when keys are typed, then the first key
// replaces the text and later ones insert or overwrite.
TEST_P(Typing, EditsTheText) {
    const TypingCase& c = GetParam();
    insert_mode = c.insert;
    set_buffer("12.5");
    std::vector<InputEvent> events;
    for (KeyCode k : c.keys) events.push_back(key_press(k));
    events.push_back(key_press(KEY_ENTER));

    edit(11, 20, events);

    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(field_shown(11), (std::string(c.expected) + std::string(11, ' ')).substr(0, 11));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(TypingCase{"FirstKeyReplaces", 1, {'7'}, "7"},
                      TypingCase{"RightThenInsert", 1, {KEY_RIGHT, '7'}, "172.5"},
                      TypingCase{"RightThenOverwrite", 0, {KEY_RIGHT, '7'}, "17.5"},
                      TypingCase{"OverwriteAtEndAppends", 0, {KEY_END, '7'}, "12.57"},
                      TypingCase{"BackspaceFirstKeeps", 1, {KEY_END, KEY_BACKSPACE, '0'}, "12.0"},
                      TypingCase{"BackspaceAtStartDoesNothing", 1, {KEY_HOME, KEY_BACKSPACE}, "12.5"},
                      TypingCase{"DeleteAtCursor", 1, {KEY_HOME, KEY_DEL, KEY_DEL}, ".5"},
                      TypingCase{"DeleteAtEndDoesNothing", 1, {KEY_END, KEY_DEL}, "12.5"},
                      TypingCase{"LeftPastStartIsHarmless", 1, {KEY_LEFT, KEY_LEFT, '-'}, "-12.5"},
                      TypingCase{"RightPastEndIsHarmless", 1,
                                 {KEY_END, KEY_RIGHT, KEY_RIGHT, '0'}, "12.50"},
                      TypingCase{"InsToggles", 1, {KEY_INS, KEY_RIGHT, '7'}, "17.5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditorTest, FirstCharacterBlanksTheWholeField) {
    // Given 12.5, when 7 is the first key
    set_buffer("12.5");
    edit(11, 20, {key_press('7'), key_press(KEY_ENTER)});
    // Then the field shows 7 alone
    EXPECT_EQ(field_shown(11), "7          ");
    EXPECT_EQ(cursor_at_key(1), 1);
}

TEST_F(LineEditorTest, EndOnALongTextScrollsTheWindow) {
    // Given 40 characters in a 20-column field, when End is pressed
    set_buffer(FORTY);
    edit(20, 40, {key_press(KEY_END), key_press(KEY_ENTER)});
    // Then the window starts at 21 and the cursor sits after the last character
    EXPECT_EQ(field_shown(20), std::string(FORTY + 21) + " ");
    EXPECT_EQ(cursor_at_key(1), 40 - 21);
}

TEST_F(LineEditorTest, BackspaceOnTheFirstShownCharacterJumpsBackTwoThirds) {
    // Given the window at 21 and the cursor after its first character (index 22)
    set_buffer(FORTY);
    std::vector<InputEvent> keys = {key_press(KEY_END)};
    for (int i = 0; i < 18; ++i) keys.push_back(key_press(KEY_LEFT));
    keys.push_back(key_press(KEY_BACKSPACE));
    keys.push_back(key_press(KEY_ENTER));
    // When Backspace deletes that character
    edit(20, 40, keys);
    // Then the window moves back by 13 columns (to 8), the cursor at index 21
    std::string expected = std::string(FORTY).erase(21, 1).substr(8, 20);
    EXPECT_EQ(field_shown(20), expected);
    EXPECT_EQ(cursor_at_key(20), 21 - 8);
    EXPECT_EQ(std::string(buffer), std::string(FORTY).erase(21, 1));
}

TEST_F(LineEditorTest, CtrlRightPastTheEndPutsTheCursorAtTheEnd) {
    // Given 30 characters in a 20-column field
    set_buffer("abcdefghijklmnopqrstuvwxyz0123");
    // When Ctrl+Right goes one window right, then past the end, then X is typed
    edit(20, 40, {key_press(KEY_CTRL_RIGHT), key_press(KEY_CTRL_RIGHT), key_press('X'),
                  key_press(KEY_ENTER)});
    // Then the window is at 30 - 13 = 17 and X was appended at the end
    EXPECT_EQ(cursor_at_key(2), 30 - 17);
    EXPECT_STREQ(buffer, "abcdefghijklmnopqrstuvwxyz0123X");
    EXPECT_EQ(field_shown(20), std::string("rstuvwxyz0123X") + std::string(6, ' '));
}

TEST_F(LineEditorTest, CtrlLeftGoesOneWindowLeft) {
    // Given the cursor at the end of 40 characters (window at 21)
    set_buffer(FORTY);
    // When Ctrl+Left is pressed
    edit(20, 40, {key_press(KEY_END), key_press(KEY_CTRL_LEFT), key_press(KEY_ENTER)});
    // Then the window starts at 1 and the cursor at 20
    EXPECT_EQ(field_shown(20), std::string(FORTY).substr(1, 20));
    EXPECT_EQ(cursor_at_key(2), 19);
}

TEST_F(LineEditorTest, ClickInsideTheFieldMovesTheCursor) {
    // Given 12.5, when the third column of the field is clicked, then 9 typed
    set_buffer("12.5");
    std::vector<InputEvent> keys = click_cell(FIELD_ROW, FIELD_COL + 2);
    keys.push_back(key_press('9'));
    keys.push_back(key_press(KEY_ENTER));
    edit(11, 20, keys);
    // Then 9 went in before index 2 (the click was the first key)
    EXPECT_STREQ(buffer, "129.5");
}

TEST_F(LineEditorTest, ClickOneColumnBeyondTheFieldAccepts) {
    // Given 12.5 edited to 12.55, when the column right after the field is clicked
    set_buffer("12.5");
    std::vector<InputEvent> keys = {key_press(KEY_END), key_press('5')};
    append(fe, keys);
    char* returned = edit(11, 20, click_cell(FIELD_ROW, FIELD_COL + 11));
    // Then the edit is accepted and the click is the key
    EXPECT_EQ(last_key, CLICK_LEFT);
    EXPECT_EQ(returned, buffer);
    EXPECT_STREQ(buffer, "12.55");
}

struct CancelCase {
    const char* name;
    std::vector<InputEvent> ending;
    KeyCode expected_key;
};

class Cancelling : public LineEditorTest, public ::testing::WithParamInterface<CancelCase> {};

// Given 12.5 typed over with 99, when the editing is cancelled, then the
// buffer keeps 12.5 and text is returned.
TEST_P(Cancelling, ReturnsTheTextUnchanged) {
    set_buffer("12.5");
    append(fe, typed("99"));

    char* returned = edit(11, 20, GetParam().ending);

    EXPECT_EQ(returned, buffer);
    EXPECT_STREQ(buffer, "12.5");
    EXPECT_EQ(last_key, GetParam().expected_key);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Cancelling,
    ::testing::Values(
        CancelCase{"Esc", {key_press(KEY_ESC)}, KEY_ESC},
        CancelCase{"BothButtons",
                   {button_down(pc::BUTTON_LEFT, 50), button_down(pc::BUTTON_RIGHT, 10),
                    button_up(pc::BUTTON_LEFT, 20), button_up(pc::BUTTON_RIGHT, 0)},
                   CLICK_BOTH}),
    [](const auto& info) { return std::string(info.param.name); });

class Accepting : public LineEditorTest, public ::testing::WithParamInterface<KeyCode> {};

// Given 12.5 edited to 12.5x, when a key that is no editing key is pressed,
// then the edit is accepted and that key handed back.
TEST_P(Accepting, AcceptsAndReturnsTheKey) {
    set_buffer("12.5");
    append(fe, {key_press(KEY_END), key_press('x')});

    char* returned = edit(11, 20, {key_press(GetParam())});

    EXPECT_EQ(returned, buffer);
    EXPECT_STREQ(buffer, "12.5x");
    EXPECT_EQ(last_key, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Keys, Accepting,
                         ::testing::Values(KEY_ENTER, KEY_TAB, KEY_UP, KEY_DOWN, KEY_PGUP,
                                           KEY_PGDN, KEY_SHIFT_TAB, KEY_F1, KEY_F10,
                                           KEY_CTRL_ENTER, KEY_SHIFT_LEFT, KEY_SHIFT_RIGHT,
                                           KEY_CTRL_P));

TEST_F(LineEditorTest, RightClickAccepts) {
    set_buffer("12.5");
    append(fe, {key_press('3')});

    edit(11, 20, {button_down(pc::BUTTON_RIGHT, 50), button_up(pc::BUTTON_RIGHT, 20)});

    EXPECT_EQ(last_key, CLICK_RIGHT);
    EXPECT_STREQ(buffer, "3");
}

TEST_F(LineEditorTest, FullStringIgnoresTheTwentyFirstCharacter) {
    // Given max_length 20, when 21 characters are typed
    edit(11, 20, [] {
        auto keys = typed("abcdefghijklmnopqrstu");
        keys.push_back(key_press(KEY_ENTER));
        return keys;
    }());
    // Then the text holds the first 20
    EXPECT_STREQ(buffer, "abcdefghijklmnopqrst");
}

TEST_F(LineEditorTest, FullStringStillOverwritesInside) {
    // Given a full string in overwrite mode, when a character is typed inside
    insert_mode = 0;
    set_buffer("abcdefghijklmnopqrst");
    edit(11, 20, {key_press(KEY_HOME), key_press('Z'), key_press(KEY_END), key_press('!'),
                  key_press(KEY_ENTER)});
    // Then it replaces, and nothing is appended at the end
    EXPECT_STREQ(buffer, "Zbcdefghijklmnopqrst");
}

TEST_F(LineEditorTest, TakesAtMostMaxLengthOfTheInitialText) {
    set_buffer(FORTY);

    edit(20, 10, {key_press(KEY_ENTER)});

    EXPECT_STREQ(buffer, "abcdefghij");
}

TEST_F(LineEditorTest, InsertKeyShowsABlockCursorAndIsKept) {
    // Given insert mode, when Ins is pressed
    edit(11, 20, {key_press(KEY_INS), key_press(KEY_ENTER)});
    // Then the next wait shows the block cursor, and overwrite mode outlives the call
    ASSERT_EQ(fe.views.size(), 2u);
    EXPECT_EQ(fe.views[1].cursor_start, 0);
    EXPECT_EQ(fe.views[1].cursor_end, 7);
    EXPECT_EQ(insert_mode, 0);
}

TEST_F(LineEditorTest, RestoresCursorAndPositionAndBracketsWaitsWithThePointer) {
    // Given a hidden cursor of shape 0x0B0C and a driver freshly reset
    set_text_cursor(0x0B0C);
    display_cursor(false);
    mouse_reset();
    // When a field is edited with two keys
    edit(11, 20, {key_press(KEY_RIGHT), key_press(KEY_ENTER)});
    // Then the pointer showed while waiting and is hidden again
    for (const WaitView& view : fe.views) EXPECT_TRUE(view.pointer_visible);
    EXPECT_FALSE(pc::mouse_pointer_visible(m.mouse));
    // And shape, visibility and text position are back
    EXPECT_EQ(get_text_cursor(), 0x0B0C);
    EXPECT_FALSE(m.video.cursor_visible);
    const TextPosition at = get_text_position();
    EXPECT_EQ(at.row, FIELD_ROW);
    EXPECT_EQ(at.col, FIELD_COL);
}

TEST_F(LineEditorTest, TypeAheadBeforeTheCallIsFlushed) {
    set_buffer("12.5");
    pc::keyboard_push(m.keyboard, 0x0837);  // '7' typed before the field was shown

    edit(11, 20, {key_press(KEY_ENTER)});

    EXPECT_STREQ(buffer, "12.5");
}

TEST_F(LineEditorTest, NullResultGivesACopyOnlyWhenChanged) {
    char text[] = "12.5";
    KeyCode key = 0;
    // Given a null result, when nothing changes, then text itself comes back
    append(fe, {key_press(KEY_RIGHT), key_press(KEY_ENTER)});
    EXPECT_EQ(edit_line(text, nullptr, 11, 20, &key), text);
    // When the text changes, then a new copy comes back and text is untouched
    append(fe, {key_press('8'), key_press(KEY_ENTER)});
    char* copy = edit_line(text, nullptr, 11, 20, &key);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, "8");
    EXPECT_STREQ(text, "12.5");
    std::free(copy);
}

TEST_F(LineEditorTest, NullTextEditsAsEmpty) {
    // Given no text, when End and two characters are typed
    append(fe, {key_press(KEY_END), key_press('a'), key_press('b'), key_press(KEY_ENTER)});
    char* returned = edit_line(nullptr, buffer, 11, 20, &last_key);
    // Then the result holds just those
    EXPECT_EQ(returned, buffer);
    EXPECT_STREQ(buffer, "ab");
    // And cancelling hands back the null text
    append(fe, {key_press(KEY_ESC)});
    EXPECT_EQ(edit_line(nullptr, buffer, 11, 20, &last_key), nullptr);
}

}  // namespace
