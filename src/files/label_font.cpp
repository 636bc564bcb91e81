#include "files/label_font.h"

#include "files/dos_path.h"

#include <sys/stat.h>

std::vector<std::string> label_font_places(const std::string& program_path) {
    PathParts parts = split_path(program_path);
    parts.name = "helvb";
    parts.extension = "fon";
    std::vector<std::string> places = {compose_path(parts)};
    // A program path without a directory is one started from the current
    // directory, whose data directory is no place to look from.
    if (!parts.directory.empty()) {
        parts.directory += VELMORA_DATA_FROM_PROGRAMS;
        parts.directory += '/';
        places.push_back(compose_path(parts));
    }
    return places;
}

std::string first_regular_file(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return {};
}

std::string joined_paths(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) text += (text.empty() ? "" : ", ") + path;
    return text;
}
