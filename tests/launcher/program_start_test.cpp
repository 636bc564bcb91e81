// The launcher's directory, the passed-on argument, the child's path and
// command line, and the failure messages.

#include "launcher/program_start.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds an argv as main would receive it: writable strings, then a null pointer that the count
// leaves out. With no words the count is 0 and argv[0] is already null. The pointers lead into the
// by-value copy of the words, so they are good only until this function returns.
LaunchSettings settings_for(const std::string& own_path, std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return launch_settings_from(own_path, static_cast<int>(words.size()), argv.data());
}

}  // namespace

TEST(ProgramStart, AtMostThreeCharactersOfTheFirstArgumentArePassedOn) {
    struct Case {
        std::vector<std::string> words;
        const char* passed;
    };
    // Longer words are cut, so vga640 passes on vga, while shorter ones stay whole and the case is
    // kept. Further words are ignored. An empty first argument, a missing one and an argv without
    // even a program name all give the empty string.
    const Case cases[] = {
        {{"launcher", "cga"}, "cga"},
        {{"launcher", "vga640"}, "vga"},
        {{"launcher", "CGA", "second"}, "CGA"},
        {{"launcher", "e"}, "e"},
        {{"launcher", ""}, ""},
        {{"launcher"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings_for("/opt/suite/launcher", c.words).passed_argument, c.passed)
            << (c.words.size() > 1 ? c.words[1] : "(none)");
    }
}

TEST(ProgramStart, ProgramsAreLookedForWithoutExtensionInTheLaunchersDirectory) {
    struct Case {
        const char* own_path;
        KeyCode key;
        const char* path;
    };
    // The directory runs up to the last '/', so /tmp/dir\launcher lies in /tmp/. The last case has
    // no '/' at all, which leaves the directory empty and the program name alone as a relative
    // path.
    const Case cases[] = {
        {"/opt/suite/launcher", '4', "/opt/suite/velmora"},
        {"/opt/suite/launcher", '1', "/opt/suite/dravik"},
        {"/opt/suite/launcher", '6', "/opt/suite/marrant"},
        {"/home/u/my.suite/bin.d/launcher.x", '3', "/home/u/my.suite/bin.d/fennick"},
        // The launcher's own path is a host path: a '\' or a "C:" is part of a name.
        {"/tmp/plots\\2026/launcher", '4', "/tmp/plots\\2026/velmora"},
        {"/tmp/end\\/launcher", '2', "/tmp/end\\/ostrel"},
        {"/tmp/dir\\launcher", '4', "/tmp/velmora"},
        {"/C:/suite/launcher", '5', "/C:/suite/quillby"},
        {"C:\\PLOT\\LAUNCHER.EXE", '2', "ostrel"},
    };
    for (const Case& c : cases) {
        const LauncherEntry* entry = entry_for_key(c.key);
        // Stops the test before the null pointer would be dereferenced below.
        ASSERT_NE(entry, nullptr);
        // The word x in place of a program name shows that the directory comes from the own path,
        // not from argv.
        EXPECT_EQ(program_path_of(settings_for(c.own_path, {"x"}), *entry), c.path) << c.own_path;
    }
    EXPECT_EQ(program_name_of(*entry_for_key('5')), "quillby");
}

TEST(ProgramStart, ChildGetsItsPathThenThePassedOnArgumentEvenWhenEmpty) {
    // Given a launcher started without an argument
    const LaunchSettings launch = settings_for("/opt/suite/launcher", {"launcher"});
    // When velmora's command line is built
    const std::string path = program_path_of(launch, *entry_for_key('4'));
    // Then it is the path and one empty argument
    EXPECT_EQ(child_arguments(launch, path), (std::vector<std::string>{"/opt/suite/velmora", ""}));
}

TEST(ProgramStart, EachFailureReasonHasItsMessage) {
    struct Case {
        pc::SpawnResult result;
        const char* text;
    };
    // Each text ends in a blank because the program's name is written after it.
    const Case cases[] = {
        {pc::SpawnResult::NOT_FOUND, "\n\nCannot find "},
        {pc::SpawnResult::NO_MEMORY, "\n\nNot enough memory to load "},
        {pc::SpawnResult::OTHER, "\n\nUnable to load "},
    };
    for (const Case& c : cases) EXPECT_STREQ(start_failure_text(c.result), c.text);
    // A successful start has no message, so the result is a null pointer and not an empty string.
    EXPECT_EQ(start_failure_text(pc::SpawnResult::STARTED), nullptr);
}
