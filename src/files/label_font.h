// Where the programs find their label font: beside their own real file (the
// build tree, a copied folder, the DOS layout), else in the suite's data
// directory of an install, which lies at VELMORA_DATA_FROM_PROGRAMS from the
// programs' directory (../../share/velmora from PREFIX/libexec/velmora).
//
//   const std::vector<std::string> places = label_font_places(own_program_path(argv[0]));
//   const std::string font = first_regular_file(places);   // empty: none there
#pragma once

#include <string>
#include <vector>

// The font's file name, the same in every place.
inline constexpr const char* LABEL_FONT_FILE = "helvb.fon";

// The paths the font is looked for at, in order: "helvb.fon" in the drive and
// directory of program_path, then in the data directory relative to it.
std::vector<std::string> label_font_places(const std::string& program_path);

// The first of paths that is a regular file, or empty.
std::string first_regular_file(const std::vector<std::string>& paths);

// The paths joined with ", ", for a message.
std::string joined_paths(const std::vector<std::string>& paths);
