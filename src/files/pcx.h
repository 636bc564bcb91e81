// PCX pictures of the graphics screen: the whole screen or a rectangle saved
// as a run-length coded version 5 file, and a file (ours or another
// program's) loaded onto the screen in whatever graphics mode is set, its
// pixels converted to the screen's layout and its palette to the adapter.
//
//   char name[FILE_NAME_SIZE] = "PLOT";
//   if (save_screen_pcx(name, nullptr, 0) != PCX_OK) out_text("Error saving file.\n");
//   if (load_pcx("PLOT", 0, 0, IMAGE_COPY, nullptr, 0) != PCX_OK) ...
#pragma once

#include "display/display.h"
#include "files/dos_path.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr int16_t PCX_OK = 0;
inline constexpr int16_t PCX_ERR_NO_GRAPHICS = -1;  // a text mode is set
inline constexpr int16_t PCX_ERR_OPEN = -2;         // cannot create or open the file
inline constexpr int16_t PCX_ERR_NOT_PCX = -3;      // manufacturer byte is not 10
inline constexpr int16_t PCX_ERR_WRITE = -4;        // the save could not be written whole
inline constexpr int16_t PCX_ERR_ENCODING = -5;     // encoding byte is not 1
inline constexpr int16_t PCX_ERR_LAYOUT = -6;       // a pixel layout or size this screen cannot take

inline constexpr int PCX_MAX_RUN = 63;
// The longest decoded or captured row: 640 pixels in 4 planes, 320 pixels of
// 8 bits, 720 pixels of 1 bit.
inline constexpr size_t PCX_ROW_BYTES_MAX = 320;
inline constexpr size_t PCX_HEADER_SIZE = 128;
inline constexpr size_t PCX_BLOCK_OFFSET = 74;
inline constexpr size_t PCX_BLOCK_SIZE_MAX = PCX_HEADER_SIZE - PCX_BLOCK_OFFSET;

// Saves the whole screen, as save_pcx_region does.
int16_t save_screen_pcx(char* file_name, const void* block, uint16_t block_size);

// Saves the whole screen to host_path, a name of the host's file system taken
// exactly as it is (no default extension, no DOS name rules), as safely.
int16_t save_screen_pcx_host(const std::string& host_path);

// Writes the whole screen as a PCX file to an open stream, then flushes it.
int16_t write_screen_pcx(std::FILE* stream);

// Saves the rectangle (corners in any order, cut to the screen) to file_name,
// a FILE_NAME_SIZE buffer that gets ".PCX" when it has no extension. block:
// up to PCX_BLOCK_SIZE_MAX bytes kept in the header. The old file is replaced
// only when the new one was written whole. Returns PCX_OK or a PCX_ERR_ code.
int16_t save_pcx_region(char* file_name, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                        const void* block, uint16_t block_size);

// Loads file_name (".PCX" added on a copy when it has no extension) with its
// top-left corner at (x, y), each row put with action; block receives
// block_size bytes from offset 74. Returns PCX_OK or a PCX_ERR_ code; on an
// error other than PCX_ERR_OPEN the screen and palette are untouched.
int16_t load_pcx(const char* file_name, int16_t x, int16_t y, ImageAction action, void* block,
                 uint16_t block_size);

// load_pcx on an open file read from its start; the file stays open.
int16_t load_pcx_stream(std::FILE* file, int16_t x, int16_t y, ImageAction action, void* block,
                        uint16_t block_size);
