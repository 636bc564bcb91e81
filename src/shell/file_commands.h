// The settings screen's four file commands: Save and Retrieve of the relation
// data file, Save-PCX and Retrieve-PCX of the last picture. Each asks for a
// file name first; the name buffer stays with the settings screen so that
// the next prompt offers the last name again.
//
//   char file_name[FILE_NAME_SIZE] = "";
//   run_file_command(FILE_COMMAND_SAVE, file_name);   // Ctrl+S
#pragma once

#include "files/dos_path.h"

#include <cstdint>

// The command items of the settings screen's bottom line.
inline constexpr int16_t FILE_COMMAND_SAVE = 2;
inline constexpr int16_t FILE_COMMAND_RETRIEVE = 3;
inline constexpr int16_t FILE_COMMAND_SAVE_PCX = 4;
inline constexpr int16_t FILE_COMMAND_RETRIEVE_PCX = 5;

// Runs command item 2 to 5 with file_name (a FILE_NAME_SIZE buffer). Ends in
// text mode 3 with the settings screen repainted; other items only repaint.
void run_file_command(int16_t item, char* file_name);
