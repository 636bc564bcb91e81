// Opening a file for reading that can never hang the program: a FIFO without
// a writer, a terminal or a directory given as a file name is refused like a
// missing file instead of blocking the open or the first read.
//
//   std::FILE* f = pc::dos_open_regular("PLOT.REL");     // null: missing or no regular file
//   std::string text;
//   if (pc::read_regular_file(path, 1 << 20, &text) == pc::ReadResult::OK) ...
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace pc {

// Opens host_path for binary reading when it is a regular file. The open does
// not wait (O_NONBLOCK); fstat on the open descriptor then refuses anything
// else (FIFO, device, directory, socket), and reads block normally again.
// Null when it cannot be opened or is no regular file.
std::FILE* open_regular_file(const std::string& host_path);

// The same by a DOS path (see dos_host_path).
std::FILE* dos_open_regular(std::string_view dos_path);

enum class ReadResult : unsigned char { OK, CANNOT_OPEN, TOO_LARGE, READ_ERROR };

// Reads the whole of a regular file into *text, refusing one of more than
// max_bytes (the reading stops as soon as it has more).
ReadResult read_regular_file(const std::string& host_path, size_t max_bytes, std::string* text);

}  // namespace pc
