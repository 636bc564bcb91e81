/*
 * Starts a program as a child process, waits for it, and reads back what it printed and the files
 * it wrote, with helpers that compare these with expected text and pixels. Both runners make a
 * temporary directory, list the file actions for the child, spawn, wait, and only then read the
 * captured files. The directories go into one list shared by the whole process, which decides at
 * exit whether to delete them. Snapshots are not loaded by the run: the result keeps their
 * directory, and the readers open them on request.
 */
#include "program_run.h"

#include "pc/video.h"

#include <dirent.h>

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string upper(std::string s) {
    // The cast matters because toupper is undefined for negative values, which a plain char above
    // 0x7F can be.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The directories this test program made, removed when it ends with every
// test passed; after a failure they stay, with the snapshots and output the
// failure messages point to.
struct TempDirs {
    std::vector<std::string> made;
    const pid_t owner = getpid();  // a forked child never removes them
    ~TempDirs() {
        // Runs at process exit, when the test results are final. The owner check comes first
        // because a forked child inherits this list and would otherwise delete directories its
        // parent still uses.
        if (getpid() != owner || !::testing::UnitTest::GetInstance()->Passed()) return;
        std::error_code ignored;
        for (const std::string& dir : made) std::filesystem::remove_all(dir, ignored);
    }
};

TempDirs& temp_dirs() {
    ::testing::UnitTest::GetInstance();  // outlives the list, which reads it on the way out
    static TempDirs dirs;
    return dirs;
}

}  // namespace

std::string make_temp_dir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmora-e2e-XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so it needs a writable, null-terminated
    // copy of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    if (made == nullptr) return "";
    temp_dirs().made.push_back(made);
    return made;
}

std::set<std::string> directory_listing(const std::string& dir) {
    std::set<std::string> names;
    // A directory that cannot be opened gives the same empty set as one with no entries.
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.insert(name);
        }
        closedir(d);
    }
    return names;
}

CommandRun run_command(const std::vector<std::string>& args, const std::string& dir,
                       const std::vector<std::string>* env) {
    const std::string capture_dir = make_temp_dir();
    const std::string out_path = capture_dir + "/stdout.txt";
    const std::string err_path = capture_dir + "/stderr.txt";
    std::vector<char*> argv;
    // The pointers borrow from the caller's strings, which outlive the call. The cast only
    // satisfies the char* signature, since posix_spawn does not change the strings.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (env != nullptr) {
        for (const std::string& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // With files instead of pipes, the child cannot block on a full pipe while the parent sits in
    // waitpid.
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    CommandRun run;
    pid_t pid = 0;
    // An empty args would make argv[0] null, so nothing is spawned then and the status stays -1,
    // as it does when the spawn fails.
    if (!args.empty() &&
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env != nullptr ? envp.data() : environ) == 0) {
        int status = 0;
        // A child killed by a signal keeps -1 here, whereas run_headless reports 128 plus the
        // signal number.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = read_file(out_path);
    run.err = read_file(err_path);
    return run;
}

std::string ProgramRun::snapshot_path(const std::string& name, const char* extension) const {
    return snapshot_dir + "/" + name + extension;
}

std::vector<std::string> ProgramRun::text_snapshot(const std::string& name) const {
    std::vector<std::string> lines;
    std::ifstream in(snapshot_path(name, ".txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

ProgramRun run_headless(const std::string& program, const RunOptions& options,
                        const std::string& script) {
    ProgramRun run;
    const std::string dir = make_temp_dir();
    run.snapshot_dir = dir + "/snapshots";
    mkdir(run.snapshot_dir.c_str(), 0755);
    const std::string script_path = dir + "/input.script";
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the child starts.
    std::ofstream(script_path) << script;
    const std::string stderr_path = dir + "/stderr.txt";

    const std::string path =
        options.program_path.empty() ? std::string(VELMORA_BIN_DIR) + "/" + program
                                     : options.program_path;
    std::vector<std::string> args{path};
    args.insert(args.end(), options.args.begin(), options.args.end());

    // For "velmora" the variables become VELMORA_SCRIPT and VELMORA_SNAPSHOTS.
    const std::string prefix = upper(program);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The caller's own settings for the machine and scripts never leak in.
        if (entry.rfind("PC_", 0) == 0 || entry.find("_SCRIPT=") != std::string::npos ||
            entry.find("_SNAPSHOTS=") != std::string::npos)
            continue;
        env.push_back(entry);
    }
    env.push_back(prefix + "_SCRIPT=" + script_path);
    env.push_back(prefix + "_SNAPSHOTS=" + run.snapshot_dir);
    // Added after the filter above, so a test can still pass PC_ settings of its own.
    for (const auto& [key, value] : options.env) env.push_back(key + "=" + value);

    // These point into the strings of args and env, so neither vector may change from here until
    // the spawn.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string cwd = options.working_dir.empty() ? dir : options.working_dir;
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Only standard error is captured; descriptor 1 has no action, so the child shares the test
    // program's standard output.
    posix_spawn_file_actions_addopen(&actions, 2, stderr_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // Follows the shell's convention: a child ended by signal 11 gives 139. If the spawn
        // fails, exit_status keeps its initial -1.
        run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.standard_error = read_file(stderr_path);
    return run;
}

std::string plain_marker(std::string line) {
    // Each pass removes one marker and ">" contains none, so the loop ends.
    for (size_t at = line.find(MARKER); at != std::string::npos; at = line.find(MARKER))
        line.replace(at, MARKER.size(), ">");
    return line;
}

std::string text_at(const ProgramRun& run, const std::string& snapshot, int row, int col, int length) {
    const std::vector<std::string> screen = run.text_snapshot(snapshot);
    if (screen.size() != 25) return "<no snapshot " + snapshot + ">";
    // The marker takes three bytes in UTF-8, so it is replaced before cutting: in "►Area", column
    // 2 with length 4 then gives "Area". A col more than one past the end of the line makes substr
    // throw.
    return plain_marker(screen[size_t(row - 1)]).substr(size_t(col - 1), size_t(length));
}

std::vector<std::string> expected_screen(const std::string& name) {
    std::vector<std::string> lines;
    std::ifstream in(std::string(VELMORA_TEST_DATA_DIR) + "/e2e/" + name + ".txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool read_indexed_png(const std::string& path, IndexedImage* image) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // libpng reports errors by jumping back here with a non-zero value, which skips the block and
    // goes on to the cleanup with ok still false.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        // Packing spreads pixels of 1, 2 or 4 bits to one byte each, which lets the copy below
        // index rows[y][x] directly.
        png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
        png_colorp colours = nullptr;
        int count = 0;
        if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
            png_get_PLTE(png, info, &colours, &count)) {
            image->width = int(png_get_image_width(png, info));
            image->height = int(png_get_image_height(png, info));
            image->palette.clear();
            for (int i = 0; i < count; ++i)
                image->palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
            // The rows belong to the libpng structures, so they are copied out before those are
            // destroyed.
            png_bytepp rows = png_get_rows(png, info);
            image->pixels.assign(size_t(image->width) * size_t(image->height), 0);
            for (int y = 0; y < image->height; ++y)
                for (int x = 0; x < image->width; ++x)
                    image->pixels[size_t(y) * size_t(image->width) + size_t(x)] = rows[y][x];
            ok = true;
        }
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    std::fclose(file);
    return ok;
}

bool cell_shows(const IndexedImage& image, int row, int col, unsigned char character,
                int char_height) {
    // The font is read as char_height bytes per character, one byte a line: at height 16,
    // character 65 starts at byte 1040.
    const uint8_t* glyph = pc::rom_font(char_height) + size_t(character) * size_t(char_height);
    const int left = (col - 1) * 8;
    const int top = (row - 1) * char_height;
    // Only the right and bottom edges are checked, so row and col must be at least 1.
    if (left + 8 > image.width || top + char_height > image.height) return false;
    for (int y = 0; y < char_height; ++y)
        for (int x = 0; x < 8; ++x) {
            // Bit 7 is the leftmost pixel: a glyph byte of 0x80 sets only x = 0.
            const bool set = (glyph[y] >> (7 - x)) & 1;
            // Compares both ways, so a stray pixel in the cell fails just as a missing one does.
            if ((image.at(left + x, top + y) != 0) != set) return false;
        }
    return true;
}
