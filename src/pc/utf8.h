// UTF-8, the encoding of everything the machine exchanges with the host
// (typed text, scripts, text snapshots, file names), against the code points
// that the code page 437 tables map.
//
//   for (char32_t ch : decode_utf8("é€")) ...      // U+00E9, U+20AC
//   std::string s; append_utf8(s, U'☺');
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Decodes the character at the front of text. Returns its byte count, or 0
// when the bytes there are no well-formed sequence (a stray continuation
// byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
size_t decode_utf8_char(std::string_view text, char32_t* ch);
// Every well-formed character of text; malformed bytes are skipped one by one.
std::vector<char32_t> decode_utf8(std::string_view text);
// Appends the UTF-8 form of a code point (at most U+10FFFF).
void append_utf8(std::string& out, char32_t ch);
