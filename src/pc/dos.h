// The DOS services the programs use: their own path, a directory search with
// DOS wildcards, DOS file names on this file system, safe replacement of a
// file, and starting a child program.
//
// DOS paths are accepted: '\' separates directories like '/', and a name that
// does not exist exactly opens the one file of its directory whose name
// matches it ignoring case. DOS names are code page 437, the host's UTF-8:
// paths are converted on the way in, listed names on the way out
// (host_names.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct Machine;

struct Dos {
    std::string program_path;  // as the program was started (argv[0] made absolute)
    // The listed file chosen last (dos_choose_listed_file): the DOS path the
    // program holds for it and the host path of the entry it was listed from.
    std::string chosen_dos_path;
    std::string chosen_host_path;
    // Test seam: when >= 0, a safe write fails once that many bytes were written.
    long fail_writes_after = -1;
};

// The host path for a DOS path: the entry of the listed file chosen under
// exactly this path (dos_choose_listed_file), else separators turned to '/',
// and each component that does not exist as written matched ignoring case
// (when exactly one entry of its directory matches). A leading drive ("C:")
// is dropped: there is one file tree. Never fails; an unmatched path comes
// back with only its separators changed.
std::string dos_host_path(std::string_view dos_path);

// Opens a file by DOS name (fopen modes).
std::FILE* dos_open(std::string_view dos_path, const char* mode);

// Directory search with a DOS pattern: '*' and '?' in name and extension,
// case-insensitive, normal files only (no directories, hidden files or
// special files). The pattern's directory part is a DOS path. Returns the
// matching names (without directory, in code page 437, a mark for each
// character that has no form there) sorted by name ignoring case, which
// stands in for DOS's directory order (the host's order is arbitrary).
// A pattern with a dot matches name and extension apart ("*.*" finds every
// file); one without a dot matches the whole name ("*" finds every file).
std::vector<std::string> dos_find_files(std::string_view dos_pattern);
// One file of a directory search: its name as listed, and the host path of
// the entry it was made from (names that differ on the host may be listed
// alike: a mark stands for every character without a form).
struct DosListedFile {
    std::string dos_name;
    std::string host_path;
};
// The same search, each name with the entry behind it.
std::vector<DosListedFile> dos_list_files(std::string_view dos_pattern);
// After a listed file is chosen under the DOS path dos_path, dos_host_path of
// exactly that text gives the entry's host_path (a click opens the entry it
// was shown for, not another one listed alike), until the next choice or
// dos_forget_listed_file. Kept in the calling thread's machine.
void dos_choose_listed_file(std::string_view dos_path, const std::string& host_path);
void dos_forget_listed_file();
// True when name matches the DOS pattern (name and extension parts, '*' and
// '?', ignoring case).
bool dos_wildcard_match(std::string_view pattern, std::string_view name);

// Replaces a file without ever destroying the old one: the bytes go to a
// temporary file in the same directory, which takes the old file's place only
// after everything was written and the file closed.
struct SafeWrite {
    std::FILE* file = nullptr;
    std::string temp_path;
    std::string final_path;
    long written = 0;
    bool failed = false;
    int temporary_slot = -1;  // where safe_write_remove_temporaries finds temp_path
};
bool safe_write_begin(Machine& m, SafeWrite& w, std::string_view dos_path);
// The same for a path of this file system, taken exactly as it is (no DOS
// separators, no case matching): for programs that take host names.
bool safe_write_begin_host(Machine& m, SafeWrite& w, const std::string& host_path);
// The same, but a symbolic link of that name is replaced by the new file
// instead of followed: the save stays in that directory.
bool safe_write_begin_entry(Machine& m, SafeWrite& w, const std::string& host_path);
bool safe_write_bytes(Machine& m, SafeWrite& w, const void* data, size_t size);
bool safe_write_seek(SafeWrite& w, long offset);
// Closes and renames; false (and the old file untouched) if anything failed.
// On success the host's file_written hook hears of the new file.
bool safe_write_commit(Machine& m, SafeWrite& w);
void safe_write_abort(SafeWrite& w);
// Removes the temporary file of every safe write still in progress, in any
// thread. Async-signal-safe: for a handler of a signal that ends the program.
void safe_write_remove_temporaries();

enum class SpawnResult : uint8_t { STARTED, NOT_FOUND, NO_MEMORY, OTHER };
// Starts a program with an argument vector (never through a shell) and waits
// for it. args[0] is the program's path. The child inherits the environment.
// path is a DOS path (see dos_host_path); *exit_status gets the child's exit
// status, or 128 + the signal that ended it.
SpawnResult dos_spawn_wait(Machine& m, const std::string& path,
                           const std::vector<std::string>& args, int* exit_status);
// The same for a path of this file system, taken as it is (a '\' is part of
// a name there).
SpawnResult host_spawn_wait(Machine& m, const std::string& host_path,
                            const std::vector<std::string>& args, int* exit_status);

}  // namespace pc
