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

    unsigned long window_of(const std::string& title) {
        const unsigned long id = find_window(x, title, WINDOW_WAIT_MS);
        if (id != 0) {
            // Input goes where the pointer and the focus are, as for a person.
            run_xdotool(x, {"mousemove", "--window", std::to_string(id), "320", "240"});
            run_xdotool(x, {"windowfocus", std::to_string(id)});
        }
        return id;
    }

    void xdo(const std::vector<std::string>& args) {
        ASSERT_EQ(run_xdotool(x, args), 0) << "xdotool " << (args.empty() ? "" : args[0]);
    }

    void key(const std::string& name) { xdo({"key", name}); }

    // Waits until the window shows the text screen; the last comparison in *last.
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
        const bool ok = wait_for(
            [&] {
                Capture c;
                if (!capture_window(x, window, &c)) return false;
                t = compare_text(c, lines);
                last_capture = c;
                return t.mismatches == 0 && also(t);
            },
            timeout_ms);
        if (!ok) keep_last_capture();
        if (last) *last = t;
        return ok;
    }

    // Waits until the window shows the graphics snapshot, apart from the mouse
    // pointer when pointer_allowed.
    bool shows_graphics(unsigned long window, const IndexedImage& image, bool pointer_allowed,
                        GraphicsCompare* last = nullptr, int timeout_ms = SCREEN_WAIT_MS) {
        GraphicsCompare g;
        const bool ok = wait_for(
            [&] {
                Capture c;
                if (!capture_window(x, window, &c)) return false;
                g = compare_graphics(c, image.width, image.height, image.pixels, image.palette);
                last_capture = c;
                return pointer_allowed ? only_pointer_differs(g) : g.differing == 0;
            },
            timeout_ms);
        if (!ok) keep_last_capture();
        if (last) *last = g;
        return ok;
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

inline std::string describe(const TextCompare& t) {
    return std::to_string(t.mismatches) + " cells differ:" + t.report;
}
inline std::string describe(const GraphicsCompare& g) {
    return std::to_string(g.differing) + " pixels differ in " + std::to_string(g.box.w) + " x " +
           std::to_string(g.box.h) + " at (" + std::to_string(g.box.x) + ", " +
           std::to_string(g.box.y) + ")";
}

// Waits until the process has used under 5 ms of processor time in each of
// two 100 ms spells: it has handled what it was given and waits again. For
// steps that change nothing on the screen.
inline bool wait_idle(pid_t pid, int timeout_ms = SCREEN_WAIT_MS) {
    int quiet = 0;
    double before = process_cpu_ms(pid);
    return wait_for(
        [&] {
            sleep_ms(80);
            const double now = process_cpu_ms(pid);
            quiet = (now >= 0 && now - before < 5.0) ? quiet + 1 : 0;
            before = now;
            return quiet >= 2;
        },
        timeout_ms);
}
