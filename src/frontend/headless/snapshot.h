// Snapshots of the screen as the user sees it: the text screen as UTF-8
// lines, a graphics screen as an indexed-colour PNG of the colour values in
// video memory with the visible palette.
//
//   if (!write_snapshot(pc::machine().video, dir, "after_plot")) ...  // after_plot.png
#pragma once

#include "frontend/screen/screen_snapshot.h"  // text_screen_utf8
#include "pc/video.h"

#include <string>

// NAME.txt in text modes, NAME.png in graphics modes, in dir (NAME one file
// name there, snapshot_file.h). False when the file could not be written.
bool write_snapshot(const pc::VideoAdapter& v, const std::string& dir, const std::string& name);

// The indexed PNG (8 bits a pixel) of a graphics screen, into png. False in
// a text mode.
bool encode_png_snapshot(const pc::VideoAdapter& v, std::string& png);
