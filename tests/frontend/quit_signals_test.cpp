// The quit signals' handlers: installed for each quit signal, except one that
// the program was started with ignored (nohup), which stays ignored.
#include "frontend/quit_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};

struct SavedDispositions {
    struct sigaction saved[std::size(QUIT_SIGNALS)] {};
    SavedDispositions() {
        for (size_t i = 0; i < std::size(QUIT_SIGNALS); ++i) sigaction(QUIT_SIGNALS[i], nullptr, &saved[i]);
    }
    ~SavedDispositions() {
        for (size_t i = 0; i < std::size(QUIT_SIGNALS); ++i) sigaction(QUIT_SIGNALS[i], &saved[i], nullptr);
    }
};

void set_disposition(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void (*disposition(int signal))(int) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

TEST(QuitSignals, ASignalIgnoredAtStartStaysIgnoredAndTheOthersAreHandled) {
    for (const int ignored : QUIT_SIGNALS) {
        SCOPED_TRACE(ignored);
        const SavedDispositions restore;
        // Given a start as under nohup: one quit signal ignored, the others default
        for (const int signal : QUIT_SIGNALS) set_disposition(signal, signal == ignored ? SIG_IGN : SIG_DFL);
        // when the handlers are installed
        install_quit_signals();
        // then the ignored one is still ignored and the others have the handler
        for (const int signal : QUIT_SIGNALS) {
            if (signal == ignored) {
                EXPECT_EQ(disposition(signal), SIG_IGN) << signal;
            } else {
                EXPECT_NE(disposition(signal), SIG_IGN) << signal;
                EXPECT_NE(disposition(signal), SIG_DFL) << signal;
            }
        }
    }
}

}  // namespace
