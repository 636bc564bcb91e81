// The output name of a sweep: a file name holding one printf-style frame
// number (`frame-%03d.png`). The pattern is read here and the number put in
// by this code, so the user's text is never used as a format string.
//
//   FramePattern pattern;
//   if (read_frame_pattern("frame-%03d.png", &pattern) == FramePatternRead::ONE)
//       frame_name(pattern, 7);  // "frame-007.png"
#pragma once

#include <string>
#include <string_view>

struct FramePattern {
    std::string before;  // the text before the number, "%%" read as "%"
    std::string after;   // and after it
    int width = 0;       // at least this many digits
    bool zero_padded = false;
};

enum class FramePatternRead : unsigned char {
    NONE,  // no conversion: a plain name
    ONE,   // exactly one %d, %Nd or %0Nd
    BAD,   // any other conversion, a second one, or a lone '%'
};

// Reads name as a frame pattern: conversions are %d or %i with an optional
// '0' flag and a width of at most two digits, and "%%" stands for '%'.
// *pattern is set only when the result is ONE.
FramePatternRead read_frame_pattern(std::string_view name, FramePattern* pattern);

// The name of frame `frame` (0 or more).
std::string frame_name(const FramePattern& pattern, int frame);
