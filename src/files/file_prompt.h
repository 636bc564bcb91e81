// The file name prompt: a titled screen listing the files of the current
// pattern, a field for the name, wildcard entries that list other files, and
// clicks on listed names (the first copies a name into the field, the second
// chooses it).
//
//   char file_name[FILE_NAME_SIZE] = "";
//   prompt_file_name("Save to File:\n\n", file_name, ".REL");
//   if (file_name[0] != '\0') save_relation_file(file_name);
#pragma once

#include "files/dos_path.h"

#include <cstddef>
#include <cstdint>

// Text columns given to each listed name.
inline constexpr int16_t NAME_COLUMN_WIDTH = 13;
// The field shows this many columns and holds this many characters.
inline constexpr int16_t FILE_FIELD_WIDTH = 20;
inline constexpr int16_t FILE_FIELD_LENGTH = 40;
// The longest name the prompt returns: what its field can offer again whole.
inline constexpr size_t FILE_NAME_MAX_LENGTH = 256;
static_assert(FILE_NAME_MAX_LENGTH < FILE_NAME_SIZE);

// Asks for a file name on the text screen. name is a buffer of FILE_NAME_SIZE
// bytes, offered as the field's text and edited in place; on return it holds
// the chosen path with the last pattern's drive, directory and (when it had
// none) extension, or is empty when nothing was chosen. A name chosen by
// clicks on a listed line opens the very host entry that line was made from
// (pc::dos_choose_listed_file), even beside names listed alike; a typed name
// is looked up as any DOS name. Returns name.
char* prompt_file_name(const char* title, char* name, const char* default_extension);
