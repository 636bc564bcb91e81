// Where a snapshot goes: NAME is one file name in the snapshot directory,
// never a path, so a script cannot write anywhere else.
//
//   if (!snapshot_name_is_plain(word)) return false;          // a script error
//   snapshot_file_path("/tmp/shots", "after_plot", ".png");   // "/tmp/shots/after_plot.png"
#pragma once

#include <string>
#include <string_view>

// The longest snapshot name: with its extension it is still one file name.
inline constexpr size_t MAX_SNAPSHOT_NAME_BYTES = 250;

// True for a name that is one file name: not empty, no '/', no "..", no NUL,
// at most MAX_SNAPSHOT_NAME_BYTES.
bool snapshot_name_is_plain(std::string_view name);

// The path of the snapshot file NAME + extension in dir (the current
// directory when dir is empty).
std::string snapshot_file_path(const std::string& dir, const std::string& name, const char* extension);

// Writes bytes as that file, replacing the entry of that name in dir (a
// symbolic link there is replaced, never followed): through a temporary file
// that takes its place only when complete. False when the name is not plain
// or the file could not be written.
bool write_snapshot_file(const std::string& dir, const std::string& name, const char* extension,
                         std::string_view bytes);
