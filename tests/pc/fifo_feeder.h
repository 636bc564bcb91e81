// A FIFO whose writer, a thread of its own, hands over the given bytes as soon
// as a reader opens it. A reader that opens FIFOs blocking reads those bytes
// and takes them for a file's contents; one that refuses FIFOs returns at once.
// Either way the test ends: the destructor opens the reading end itself when
// no reader came, so the writer's open returns.
//
//   FifoFeeder fifo(dir + "/FONT.FON", valid_font_text);
//   EXPECT_EQ(register_fonts(fifo.path.c_str()), FONT_ERROR_OPEN);
#pragma once

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

struct FifoFeeder {
    // bytes must fit the pipe's buffer (64 KiB) so the writer never waits on it.
    FifoFeeder(std::string fifo_path, std::string bytes) : path(std::move(fifo_path)), contents(std::move(bytes)) {
        made = mkfifo(path.c_str(), 0600) == 0;
        if (!made) return;
        writer = std::thread([this] {
            // A reader that opened and closed again leaves EPIPE, not a signal.
            sigset_t pipe_signal;
            sigemptyset(&pipe_signal);
            sigaddset(&pipe_signal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
            const int fd = open(path.c_str(), O_WRONLY);
            if (fd < 0) return;
            [[maybe_unused]] const ssize_t written = write(fd, contents.data(), contents.size());
            close(fd);
        });
    }
    ~FifoFeeder() {
        if (!made) return;
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (fd >= 0) close(fd);
        unlink(path.c_str());
    }
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

    std::string path;
    std::string contents;
    bool made = false;
    std::thread writer;
};
