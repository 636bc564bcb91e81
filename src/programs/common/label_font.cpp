/*
 * Builds the font's path by swapping the name and extension in the program's own path, which keeps
 * its drive and directory.
 */
#include "programs/common/label_font.h"

#include "files/dos_path.h"

std::string label_font_path(const char* program_path) {
    PathParts parts = split_path(program_path);
    parts.name = "helvb";
    parts.extension = "fon";
    return compose_path(parts);
}
