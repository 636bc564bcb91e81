// Path split and composition by the DOS conventions, independent of the host
// file system: both '\' and '/' separate directories.

#include "files/dos_path.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Takes DOS paths apart and joins them again. split_path cuts the drive and then the directory off
// the front, and divides what is left at its last dot. compose_path adds punctuation only where a
// part lacks it, so composing an unchanged split gives back the same text.
bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_drive_letter(std::string_view text) {
    return text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0])) != 0;
}

}  // namespace

PathParts split_path(std::string_view path) {
    PathParts parts;
    if (path.size() >= 2 && path[1] == ':' && is_drive_letter(path.substr(0, 1))) {
        parts.drive = std::string(path.substr(0, 2));
        path.remove_prefix(2);
    }
    // The search runs backwards, so the distance to rend counts the separator too: 2 for "a\b.c",
    // and 0 without a separator.
    const auto last_separator = std::find_if(path.rbegin(), path.rend(), is_separator);
    const size_t directory_length = size_t(path.rend() - last_separator);
    parts.directory = std::string(path.substr(0, directory_length));
    path.remove_prefix(directory_length);
    // With the directory already removed, a dot in it cannot start an extension: "a.b\c" has none.
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        parts.name = std::string(path);
    } else {
        parts.name = std::string(path.substr(0, dot));
        parts.extension = std::string(path.substr(dot));
    }
    return parts;
}

std::string compose_path(const PathParts& parts) {
    std::string path = parts.drive;
    if (is_drive_letter(parts.drive)) path += ':';
    if (!parts.directory.empty()) {
        path += parts.directory;
        if (!is_separator(parts.directory.back())) path += '\\';
    }
    path += parts.name;
    if (!parts.extension.empty()) {
        if (parts.extension.front() != '.') path += '.';
        path += parts.extension;
    }
    return path;
}

bool copy_to_buffer(char* buffer, size_t buffer_size, std::string_view text) {
    if (buffer_size == 0) return false;
    // One byte is kept for the terminator; a zero size, refused above, would wrap here.
    const size_t length = std::min(text.size(), buffer_size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length == text.size();
}

char* add_default_extension(char* path, const char* extension) {
    PathParts parts = split_path(path);
    if (!parts.extension.empty()) return path;
    parts.extension = extension;
    // compose_path returns a separate string, so path can be overwritten without overlapping its
    // source.
    copy_to_buffer(path, FILE_NAME_SIZE, compose_path(parts));
    return path;
}
