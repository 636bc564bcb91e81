// The programs when their X display goes away, and when they are asked to end
// by a signal: each ends promptly with the status and message a user expects,
// and leaves no process behind. The limits are generous deadlines on the wait
// for a process to end, not measurements.

#include "window_fixture.h"

#include <csignal>
#include <cstring>
#include <filesystem>

namespace {

constexpr int GONE_WITHIN_MS = 2000;
constexpr int QUIT_WITHIN_MS = 1000;

// A relation whose every sample costs some thousand multiplications, plotted
// at one pixel a block: the plot runs for seconds in a sanitizer build, and
// polls between blocks all the while. Each factor reads both variables, so
// none is worked out once per column or row.
const char* SLOW_RELATION =
    "fact(170+x-y)*fact(170-x+y)*fact(170+x+y)*fact(170-x-y)*fact(169+x-y)*fact(169-x+y)>0";
// The keys that set both resolutions to 1: as X key names and as script lines.
struct BlockKey {
    const char* x_key;
    const char* script;
};
constexpr BlockKey ONE_PIXEL_BLOCKS[] = {
    {"F4", "key F4"},
    {"End", "key End"}, {"BackSpace", "key Backspace"}, {"BackSpace", "key Backspace"},
    {"1", "type 1"},
    {"Down", "key Down"},
    {"End", "key End"}, {"BackSpace", "key Backspace"}, {"BackSpace", "key Backspace"},
    {"1", "type 1"},
};

// Is the process busy on the processor (a plot), not waiting for input? Its
// main thread is runnable at most looks over 300 ms, whatever the load.
bool busy(pid_t pid) {
    int runnable = 0;
    for (int look = 0; look < 15; ++look) {
        const std::string stat =
            read_text_file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
        const size_t close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'R') {
            ++runnable;
        }
        sleep_ms(20);
    }
    return runnable >= 10;
}

// Temporary files of a save (".NAME.XXXXXX") left in the directory.
std::vector<std::string> dot_files(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.') names.push_back(name);
    }
    return names;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

class DisplayLossTest : public WindowTest {
protected:
    // Types a relation into velmora's function line and waits for the screen
    // the headless run of the same keys shows.
    void type_relation(unsigned long w, const std::string& relation) {
        const ProgramRun expected =
            run_headless("velmora", {}, "type " + relation + "\nsnapshot typed\nkey Ctrl+Q\n");
        xdo({"type", "--delay", "30", relation});
        TextCompare t;
        ASSERT_TRUE(shows_text(w, expected.text_snapshot("typed"), &t)) << describe(t);
    }

    // Starts the slow plot at one pixel a block and waits until it is drawing.
    void start_slow_plot(unsigned long w, pid_t pid) {
        type_relation(w, SLOW_RELATION);
        std::string script = std::string("type ") + SLOW_RELATION + "\n";
        for (const BlockKey& k : ONE_PIXEL_BLOCKS) {
            key(k.x_key);
            ASSERT_TRUE(wait_idle(pid)) << k.x_key;
            script += std::string(k.script) + "\n";
        }
        const ProgramRun expected =
            run_headless("velmora", {}, script + "snapshot blocks\nkey Ctrl+Q\n");
        TextCompare t;
        ASSERT_TRUE(shows_text(w, expected.text_snapshot("blocks"), &t)) << describe(t);
        key("ctrl+p");
        ASSERT_TRUE(wait_for([&] { return busy(pid); }, SCREEN_WAIT_MS)) << "the plot never started";
    }

    // The program ended within the limit with the status, its standard error
    // holds the message, and no temporary file of a save was left.
    void expect_ended(Child& c, int within_ms, int status, const std::string& message) {
        const pid_t pid = c.pid;
        const double start = monotonic_ms();
        const int got = wait_child(c, within_ms);
        std::string late;
        if (got < 0) {
            // What it was doing, and whether it ended later after all
            late = "; its threads: " + describe_process(pid);
            const int later = wait_child(c, 10 * within_ms);
            late += "; " + (later < 0 ? std::string("still running") : "ended with " +
                            std::to_string(later)) + " after " +
                    std::to_string(int(monotonic_ms() - start)) + " ms";
        }
        EXPECT_EQ(got, status) << "process " << pid << " after " << monotonic_ms() - start
                               << " ms (-1: still running)" << late;
        const std::string errors = read_text_file(c.stderr_path);
        if (!message.empty()) {
            EXPECT_TRUE(contains(errors, message)) << errors;
        }
        EXPECT_EQ(dot_files(dir), std::vector<std::string>{});
    }
};

TEST_F(DisplayLossTest, VelmoraEndsWithStatusOneWhereverItLosesItsDisplay) {
    // One velmora per place: the settings screen, the plot's view, the file prompt
    const ProgramRun first = run_headless("velmora", {}, "snapshot first\nkey Ctrl+Q\n");
    const ProgramRun view =
        run_headless("velmora", {}, "type x^2+y^2<16\nkey Ctrl+P\nsnapshot plot\nkey Enter\nkey Ctrl+Q\n");
    const ProgramRun prompt = run_headless("velmora", {}, "key Ctrl+S\nsnapshot prompt\n");
    IndexedImage plot;
    ASSERT_TRUE(read_indexed_png(view.snapshot_path("plot", ".png"), &plot));
    struct Place {
        const char* name;
        std::vector<std::string> keys;
        std::vector<std::string> text;  // the screen there, or the plot when empty
    };
    const Place places[] = {
        {"settings screen", {}, first.text_snapshot("first")},
        {"view", {"type x^2+y^2<16", "key ctrl+p"}, {}},
        {"file prompt", {"key ctrl+s"}, prompt.text_snapshot("prompt")},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        // Given velmora there
        if (x.server_pid < 0) {
            ASSERT_TRUE(start_x_session(x, 1280, 1024));
        }
        const size_t v = start("velmora");
        const unsigned long w = window_of("velmora");
        ASSERT_NE(w, 0u) << read_text_file(children[v].stderr_path);
        TextCompare t;
        ASSERT_TRUE(shows_text(w, first.text_snapshot("first"), &t)) << describe(t);
        for (const std::string& step : place.keys) {
            const size_t blank = step.find(' ');
            xdo({step.substr(0, blank), step.substr(blank + 1)});
            ASSERT_TRUE(wait_idle(children[v].pid));
        }
        if (place.text.empty()) {
            GraphicsCompare g;
            ASSERT_TRUE(shows_graphics(w, plot, true, &g)) << describe(g);
        } else {
            ASSERT_TRUE(shows_text(w, place.text, &t)) << describe(t);
        }

        // When the X server goes away
        kill_x_server(x);

        // Then velmora ends at once with status 1 and says why
        expect_ended(children[v], GONE_WITHIN_MS, 1, "velmora: lost the connection to the display");
    }
}

TEST_F(DisplayLossTest, VelmoraEndsWithStatusOneWhenItLosesItsDisplayMidPlot) {
    // Given velmora drawing a slow plot
    const size_t v = start("velmora");
    const unsigned long w = window_of("velmora");
    ASSERT_NE(w, 0u) << read_text_file(children[v].stderr_path);
    ASSERT_NO_FATAL_FAILURE(start_slow_plot(w, children[v].pid));

    // When the X server goes away, then velmora ends with status 1 and says why
    kill_x_server(x);
    expect_ended(children[v], GONE_WITHIN_MS, 1, "velmora: lost the connection to the display");
}

TEST_F(DisplayLossTest, SigtermMidPlotEndsVelmoraAsQuitDoes) {
    // Given velmora drawing a slow plot
    const size_t v = start("velmora");
    const unsigned long w = window_of("velmora");
    ASSERT_NE(w, 0u) << read_text_file(children[v].stderr_path);
    ASSERT_NO_FATAL_FAILURE(start_slow_plot(w, children[v].pid));

    // When it is sent SIGTERM, then it ends with status 0 and without a message
    kill(children[v].pid, SIGTERM);
    expect_ended(children[v], QUIT_WITHIN_MS, 0, "");
    EXPECT_EQ(read_text_file(children[v].stderr_path), "");
}

TEST_F(DisplayLossTest, TheLauncherEndsWithStatusOneAndItsChildEndsToo) {
    const ProgramRun menu = run_headless("launcher", {}, "snapshot menu\nkey 0\n");
    const ProgramRun velmora = run_headless("velmora", {}, "snapshot first\nkey Ctrl+Q\n");
    for (const bool with_child : {false, true}) {
        SCOPED_TRACE(with_child ? "velmora started from the launcher" : "the launcher's menu");
        // Given the launcher's menu, and velmora started from it
        if (x.server_pid < 0) {
            ASSERT_TRUE(start_x_session(x, 1280, 1024));
        }
        const size_t l = start("launcher");
        const unsigned long launcher = window_of("launcher");
        ASSERT_NE(launcher, 0u) << read_text_file(children[l].stderr_path);
        TextCompare t;
        ASSERT_TRUE(shows_text(launcher, menu.text_snapshot("menu"), &t)) << describe(t);
        pid_t child = -1;
        if (with_child) {
            key("4");
            const unsigned long v = window_of("velmora");
            ASSERT_NE(v, 0u) << read_text_file(children[l].stderr_path);
            ASSERT_TRUE(shows_text(v, velmora.text_snapshot("first"), &t)) << describe(t);
            child = window_pid(x, v);
            ASSERT_GT(child, 0);
        }

        // When the X server goes away
        kill_x_server(x);

        // Then the launcher ends with status 1 and says why, and its child is gone
        expect_ended(children[l], GONE_WITHIN_MS, 1, "launcher: lost the connection to the display");
        if (with_child) {
            EXPECT_TRUE(wait_for([&] { return !process_alive(child); }, GONE_WITHIN_MS))
                << "velmora " << child << " still runs";
        }
    }
}

TEST_F(DisplayLossTest, EachQuitSignalEndsVelmoraOnTheSettingsScreenWithStatusZero) {
    const ProgramRun first = run_headless("velmora", {}, "snapshot first\nkey Ctrl+Q\n");
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        // Given velmora waiting on its settings screen
        const size_t v = start("velmora");
        const unsigned long w = window_of("velmora");
        ASSERT_NE(w, 0u) << read_text_file(children[v].stderr_path);
        TextCompare t;
        ASSERT_TRUE(shows_text(w, first.text_snapshot("first"), &t)) << describe(t);

        // When it is sent the signal, then it ends as Quit does and its window goes
        kill(children[v].pid, signal);
        expect_ended(children[v], QUIT_WITHIN_MS, 0, "");
        EXPECT_TRUE(wait_for([&] { return !window_viewable(x, w); }, QUIT_WITHIN_MS));
    }
}

TEST_F(DisplayLossTest, SigtermToTheLauncherEndsItsChildThenItself) {
    // Given velmora started from the launcher
    const ProgramRun menu = run_headless("launcher", {}, "snapshot menu\nkey 0\n");
    const ProgramRun velmora = run_headless("velmora", {}, "snapshot first\nkey Ctrl+Q\n");
    const size_t l = start("launcher");
    const unsigned long launcher = window_of("launcher");
    ASSERT_NE(launcher, 0u) << read_text_file(children[l].stderr_path);
    TextCompare t;
    ASSERT_TRUE(shows_text(launcher, menu.text_snapshot("menu"), &t)) << describe(t);
    key("4");
    const unsigned long v = window_of("velmora");
    ASSERT_NE(v, 0u) << read_text_file(children[l].stderr_path);
    ASSERT_TRUE(shows_text(v, velmora.text_snapshot("first"), &t)) << describe(t);
    const pid_t child = window_pid(x, v);
    ASSERT_GT(child, 0);

    // When the launcher is sent SIGTERM
    kill(children[l].pid, SIGTERM);

    // Then velmora quits, and the launcher after it, both as Quit does
    expect_ended(children[l], GONE_WITHIN_MS, 0, "");
    EXPECT_FALSE(process_alive(child)) << "velmora " << child << " still runs";
    EXPECT_EQ(read_text_file(children[l].stderr_path), "");
}
