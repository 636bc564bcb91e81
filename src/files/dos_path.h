// DOS path names taken apart and put together again: a drive, a directory, a
// name and an extension. The file prompt builds its patterns and its result
// from these parts, the picture routines add their default extension, and the
// launcher composes the path of the program it starts.
//
//   PathParts parts = split_path("D:\\DATA\\*.*");     // "D:", "\\DATA\\", "*", ".*"
//   std::string path = compose_path(parts);            // "D:\\DATA\\*.*"
//   char name[FILE_NAME_SIZE] = "plot";
//   add_default_extension(name, ".PCX");                // "plot.PCX"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Capacity of every file name buffer: the DOS maximum path and its terminator.
inline constexpr size_t FILE_NAME_SIZE = 260 + 1;

struct PathParts {
    std::string drive;      // "D:" or empty
    std::string directory;  // up to and including the last '\' or '/'
    std::string name;       // up to the name's last '.'
    std::string extension;  // from that '.' on, or empty
};

// Splits a path: a leading letter and colon is the drive, everything up to the
// last separator the directory, the rest the name and, from its last '.', the
// extension.
PathParts split_path(std::string_view path);

// Joins the parts, leaving out empty ones: a lone drive letter gets its ':', a
// directory its final '\', an extension its leading '.'.
std::string compose_path(const PathParts& parts);

// Copies text into a buffer of buffer_size bytes, cut to fit and always
// terminated. Returns false when it had to be cut.
bool copy_to_buffer(char* buffer, size_t buffer_size, std::string_view text);

// Gives path (a buffer of FILE_NAME_SIZE bytes) the extension when it has none;
// a path that has one, even a lone '.', is left alone. Returns path.
char* add_default_extension(char* path, const char* extension);
