// Every key the programs use, pressed as real X keys in velmora's window, and
// characters outside ASCII. Each step's screen must be the one the headless
// run of the same keys shows. Run without a mouse driver, so that the view's
// pointer is drawn into the picture by velmora itself and shows in the
// snapshots too.

#include "window_fixture.h"

#include <fstream>

namespace {

struct Step {
    std::vector<std::string> xdotool;  // arguments after "xdotool"
    std::string script;                // the same input as script lines
};

const std::vector<Step> KEY_TOUR = {
    {{"type", "abc"}, "type abc"},
    {{"key", "Home", "z"}, "key Home\nkey z"},
    {{"key", "End", "Left", "BackSpace"}, "key End\nkey Left\nkey Backspace"},
    {{"key", "Home", "Delete"}, "key Home\nkey Del"},
    {{"key", "Insert", "q"}, "key Ins\nkey q"},
    {{"key", "Escape"}, "key Esc"},
    {{"type", "x*y>1"}, "type x*y>1"},
    {{"key", "Tab"}, "key Tab"},
    {{"key", "shift+Tab"}, "key Shift+Tab"},
    {{"key", "F4"}, "key F4"},
    {{"key", "Down"}, "key Down"},
    {{"key", "Down"}, "key Down"},
    {{"key", "space"}, "key Space"},
    {{"key", "F5"}, "key F5"},
    {{"key", "Right"}, "key Right"},
    {{"key", "F6"}, "key F6"},
    {{"key", "F8"}, "key F8"},
    {{"key", "Right"}, "key Right"},
    {{"key", "Up"}, "key Up"},
    {{"key", "F2"}, "key F2"},
    {{"key", "ctrl+Return"}, "key Ctrl+Enter"},
    {{"key", "Home"}, "key Home"},
    {{"key", "shift+Right"}, "key Shift+Right"},
    {{"key", "shift+Down"}, "key Shift+Down"},
    {{"key", "Right"}, "key Right"},
    {{"key", "Down"}, "key Down"},
    {{"key", "F1"}, "key F1"},
    {{"key", "Next"}, "key PgDn"},
    {{"key", "shift+Up"}, "key Shift+Up"},
    {{"key", "shift+Left"}, "key Shift+Left"},
    {{"key", "Up"}, "key Up"},
    {{"key", "Left"}, "key Left"},
    {{"key", "F2"}, "key F2"},
    {{"key", "End"}, "key End"},
    {{"key", "Prior"}, "key PgUp"},
    {{"key", "Return"}, "key Enter"},
    {{"key", "ctrl+Return"}, "key Ctrl+Enter"},
    {{"key", "BackSpace"}, "key Backspace"},
    {{"key", "ctrl+v"}, "key Ctrl+V"},
    {{"key", "Return"}, "key Enter"},
};

std::string snapshot_name(size_t step) { return "step" + std::to_string(step); }

std::string file_bytes(const std::string& path) { return read_text_file(path); }

// The snapshot of a step, whichever kind it is.
std::string snapshot_bytes(const ProgramRun& run, size_t step) {
    const std::string text = file_bytes(run.snapshot_path(snapshot_name(step), ".txt"));
    return text.empty() ? file_bytes(run.snapshot_path(snapshot_name(step), ".png")) : text;
}

}  // namespace

TEST_F(WindowTest, EveryKeyOfThePrograms) {
    // Given the headless run of the tour, one snapshot after each step
    std::string script = "snapshot start\n";
    for (size_t i = 0; i < KEY_TOUR.size(); ++i)
        script += KEY_TOUR[i].script + "\nsnapshot " + snapshot_name(i) + "\n";
    script += "key Ctrl+Q\n";
    const ProgramRun expected = run_headless("velmora", {.env = {{"PC_MOUSE", "none"}}}, script);
    ASSERT_EQ(expected.exit_status, 0) << expected.standard_error;

    // When velmora runs in a window without a mouse driver
    const size_t v = start("velmora", {}, {"PC_MOUSE=none"});
    const unsigned long w = window_of("velmora");
    ASSERT_NE(w, 0u) << read_text_file(children[v].stderr_path);
    TextCompare t;
    ASSERT_TRUE(shows_text(w, expected.text_snapshot("start"), &t)) << describe(t);

    // Then every step shows what the headless run showed
    std::string previous = file_bytes(expected.snapshot_path("start", ".txt"));
    for (size_t i = 0; i < KEY_TOUR.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + ": " + KEY_TOUR[i].script);
        xdo(KEY_TOUR[i].xdotool);
        const std::vector<std::string> lines = expected.text_snapshot(snapshot_name(i));
        if (!lines.empty()) {
            ASSERT_TRUE(shows_text(w, lines, &t)) << describe(t);
        } else {
            IndexedImage image;
            ASSERT_TRUE(read_indexed_png(expected.snapshot_path(snapshot_name(i), ".png"), &image));
            GraphicsCompare g;
            ASSERT_TRUE(shows_graphics(w, image, false, &g)) << describe(g);
        }
        // A key that changed nothing visible: the next one waits until this
        // one was taken, or the program's next wait would discard it.
        const std::string now = snapshot_bytes(expected, i);
        if (now == previous) {
            ASSERT_TRUE(wait_idle(children[v].pid));
        }
        previous = now;
    }
    key("ctrl+q");
    EXPECT_EQ(wait_child(children[v], WINDOW_WAIT_MS), 0);
}

TEST_F(WindowTest, CharactersOutsideAsciiArriveAsCodePage437OrNotAtAll) {
    // Given velmora's function field in a window
    const ProgramRun expected = run_headless("velmora", {}, "snapshot first\nkey Ctrl+Q\n");
    const size_t v = start("velmora");
    const unsigned long w = window_of("velmora");
    ASSERT_NE(w, 0u);
    TextCompare t;
    ASSERT_TRUE(shows_text(w, expected.text_snapshot("first"), &t)) << describe(t);

    // When a, e acute, the euro sign (not in code page 437) and b are typed
    xdo({"type", "--delay", "60", "a\u00e9\u20acb"});

    // Then the field holds a, 0x82, b: nothing for the euro sign, no garbage
    std::vector<std::string> lines = expected.text_snapshot("first");
    ASSERT_EQ(lines.size(), 25u);
    lines[4] = lines[4].substr(0, lines[4].find('=') + 2) + "a\u00e9b" +
               std::string(80 - 8, ' ');
    EXPECT_TRUE(shows_text(w, lines, &t)) << describe(t);
    const Capture c = capture(w);
    EXPECT_EQ(cell_look(c, expected_picture(c.w_px, c.h_px, 640, 400), 5, 7, 0x82),
              CellLook::GLYPH);
    key("ctrl+q");
    EXPECT_EQ(wait_child(children[v], WINDOW_WAIT_MS), 0);
}
