// A headless run over a script written by the test, and the small "program"
// loops that drive it: waiting for a key, or for virtual time to pass, as
// the console's wait loops do (a poll, then a note that the program waits).
#pragma once

#include "frontend/headless/headless.h"
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "headless_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        pc::reset_machine(m);
    }
    void TearDown() override {
        pc::reset_machine(m);
        std::filesystem::remove_all(dir);
    }

    std::string script_path() const { return (dir / "test.script").string(); }
    void write_script(const std::string& text) const { std::ofstream(script_path(), std::ios::binary) << text; }
    void start(const std::string& text) {
        write_script(text);
        start_headless("velmora", script_path(), dir.string());
    }

    // Waits for a key as bios_read_key does; *read_ms gets the time it was seen.
    uint16_t wait_key(uint32_t* read_ms = nullptr) {
        for (;;) {
            if (pc::bios_key_waiting(m, nullptr)) {
                if (read_ms != nullptr) *read_ms = pc::clock_ms(m);
                return pc::bios_read_key(m);
            }
            pc::note_waiting(m);
        }
    }
    // Waits, polling, until the virtual clock reaches ms.
    void wait_until(uint32_t ms) {
        while (pc::clock_ms(m) < ms) {
            pc::bios_key_waiting(m, nullptr);
            pc::note_waiting(m);
        }
    }

    pc::Machine& m = pc::machine();
    std::filesystem::path dir;
};
