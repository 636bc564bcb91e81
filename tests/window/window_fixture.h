// The fixture of the real-window tests: a private X server per test, the
// programs started on it, input through xdotool, and waits on what the
// window shows, each bounded so that nothing waits for ever.
#pragma once

#include "program_run.h"
#include "screen_check.h"
#include "x_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Generous limits: a sanitizer build on a busy machine is slow, and the test
// only waits as long as the condition takes.
constexpr int WINDOW_WAIT_MS = 30000;
constexpr int SCREEN_WAIT_MS = 20000;
constexpr int TEST_LIMIT_S = 170;

inline std::string describe(const TextCompare& t) {
    return std::to_string(t.mismatches) + " cells differ:" + t.report;
}
inline std::string describe(const GraphicsCompare& g) {
    return std::to_string(g.differing) + " pixels differ in " + std::to_string(g.box.w) + " x " +
           std::to_string(g.box.h) + " at (" + std::to_string(g.box.x) + ", " +
           std::to_string(g.box.y) + ")";
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!program_installed("Xvfb") || !program_installed("xdotool")) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed (make deps installs them)";
        }
        arm_watchdog(TEST_LIMIT_S);
        dir = make_temp_dir();
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(start_x_session(x, 1280, 1024)) << "the virtual X server did not start";
    }

    void TearDown() override {
        for (Child& c : children) end_child(c);
        stop_x_session(x);
        alarm(0);
        if (!HasFailure() && !dir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        } else if (!dir.empty()) {
            std::printf("window test files kept in %s\n", dir.c_str());
        }
    }

    // Starts a program of the build in the test's directory; its index.
    size_t start(const std::string& program, const std::vector<std::string>& args = {},
                 const std::vector<std::string>& env = {}) {
        std::vector<std::string> argv{std::string(VELMORA_BIN_DIR) + "/" + program};
        argv.insert(argv.end(), args.begin(), args.end());
        children.push_back(start_child(x, argv, dir, env));
        return children.size() - 1;
    }

    // The program's window once it is shown, with the pointer over it and
    // the input focus in it, as for a person; 0 (and what was there) when not.
    unsigned long window_of(const std::string& title) {
        const unsigned long id = find_window(x, title, WINDOW_WAIT_MS);
        if (id == 0) {
            std::printf("no viewable window \"%s\" within %d ms; there were: %s\n", title.c_str(),
                        WINDOW_WAIT_MS, describe_windows(x).c_str());
            return 0;
        }
        run_xdotool(x, {"mousemove", "--window", std::to_string(id), "320", "240"});
        run_xdotool(x, {"windowfocus", std::to_string(id)});
        if (!wait_for([&] { return window_focused(x, id); }, WINDOW_WAIT_MS)) {
            std::printf("window 0x%lx \"%s\" never got the input focus\n", id, title.c_str());
            return 0;
        }
        return id;
    }

    void xdo(const std::vector<std::string>& args) {
        ASSERT_EQ(run_xdotool(x, args), 0) << "xdotool " << (args.empty() ? "" : args[0]);
    }

    void key(const std::string& name) { xdo({"key", name}); }

    // Waits until the window shows the text screen, then until its program
    // waits for input again (input sent earlier would be thrown away by the
    // program's flush before its wait); the last comparison in *last.
    bool shows_text(unsigned long window, const std::vector<std::string>& lines,
                    TextCompare* last = nullptr, int timeout_ms = SCREEN_WAIT_MS) {
        return shows_text_and(window, lines, [](const TextCompare&) { return true; }, last,
                              timeout_ms);
    }
    // The same, and the comparison must also satisfy also (the pointer's cell).
    template <typename Also>
    bool shows_text_and(unsigned long window, const std::vector<std::string>& lines, Also also,
                        TextCompare* last = nullptr, int timeout_ms = SCREEN_WAIT_MS) {
        TextCompare t;
        t.report = " no capture of the window";
        const bool ok = wait_for_screen(
            window,
            [&](const Capture& c) {
                t = compare_text(c, lines);
                return t.mismatches == 0 && also(t);
            },
            [&] { return describe(t); }, timeout_ms);
        if (!ok) keep_expected_text(lines, t);
        if (last) *last = t;
        return ok;
    }

    // Waits until the window shows the graphics snapshot, apart from the mouse
    // pointer when pointer_allowed, then until its program waits for input.
    bool shows_graphics(unsigned long window, const IndexedImage& image, bool pointer_allowed,
                        GraphicsCompare* last = nullptr, int timeout_ms = SCREEN_WAIT_MS) {
        GraphicsCompare g;
        g.differing = -1;
        const bool ok = wait_for_screen(
            window,
            [&](const Capture& c) {
                g = compare_graphics(c, image.width, image.height, image.pixels, image.palette);
                return pointer_allowed ? only_pointer_differs(g) : g.differing == 0;
            },
            [&] { return describe(g); }, timeout_ms);
        if (last) *last = g;
        return ok;
    }

    // Captures until matches holds for one, then waits for the window's
    // program to wait for input. A failure prints what the wait saw and keeps
    // the last capture.
    template <typename Matches, typename Describe>
    bool wait_for_screen(unsigned long window, Matches matches, Describe describe_last,
                         int timeout_ms) {
        const double start = monotonic_ms();
        int captures = 0, missed = 0;
        const bool shown = wait_for(
            [&] {
                Capture c;
                if (!capture_window(x, window, &c)) {
                    ++missed;
                    return false;
                }
                ++captures;
                last_capture = c;
                return matches(c);
            },
            timeout_ms);
        const pid_t pid = window_pid(x, window);
        std::string seen;
        if (shown && wait_until_waiting(pid, timeout_ms, &seen)) return true;
        std::printf("window 0x%lx after %.0f ms: %d captures, %d attempts without one%s\n", window,
                    monotonic_ms() - start, captures, missed,
                    window_viewable(x, window) ? "" : "; the window is not viewable now");
        if (!shown) {
            std::printf("  the screen never matched; last comparison: %s\n", describe_last().c_str());
            if (captures > 0) keep_last_capture();
        } else {
            std::printf("  the screen matched, but process %d never waited for input: %s\n",
                        int(pid), seen.c_str());
        }
        return false;
    }

    // The capture a failed wait saw last, kept as a PPM file for a look.
    void keep_last_capture() {
        const std::string path = dir + "/failed-" + std::to_string(++failed_captures) + ".ppm";
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << last_capture.w_px << " " << last_capture.h_px << "\n255\n";
        for (const uint32_t p : last_capture.pixels) {
            const char rgb[3] = {char(p >> 16), char(p >> 8), char(p)};
            out.write(rgb, 3);
        }
        std::printf("  last capture kept in %s\n", path.c_str());
    }

    // The text a failed wait compared with, beside its capture.
    void keep_expected_text(const std::vector<std::string>& lines, const TextCompare& t) {
        const std::string path = dir + "/failed-" + std::to_string(failed_captures) + ".txt";
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines) out << line << "\n";
        out << "--" << describe(t) << "\n";
        std::printf("  expected text kept in %s\n", path.c_str());
    }

    Capture capture(unsigned long window) {
        Capture c;
        capture_window(x, window, &c);
        return c;
    }

    XSession x;
    std::string dir;
    Capture last_capture;
    int failed_captures = 0;
    std::vector<Child> children;
};

// Waits until the process waits for input again; for steps that change
// nothing on the screen.
inline bool wait_idle(pid_t pid, int timeout_ms = SCREEN_WAIT_MS) {
    std::string seen;
    if (wait_until_waiting(pid, timeout_ms, &seen)) return true;
    std::printf("process %d never waited for input: %s\n", int(pid), seen.c_str());
    return false;
}
