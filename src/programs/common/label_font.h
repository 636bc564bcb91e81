// Where velmora finds its label font: beside its own program file, whatever
// the current directory.
#pragma once

#include <string>

// The path of "helvb.fon" in the drive and directory of program_path.
std::string label_font_path(const char* program_path);
