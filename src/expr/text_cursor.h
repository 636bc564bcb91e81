// Reading a relation's text the way both parsers do: lowercased in place, as
// if one blank followed its last character, never past its terminator.
//
//   lowercase_text(text);
//   TextCursor cursor = make_cursor(text);
//   skip_blanks(cursor);
//   if (char_at(cursor, cursor.position) == '(') ++cursor.position;
#pragma once

#include <cstdint>
#include <string_view>

struct TextCursor {
    const char* text = nullptr;
    int length = 0;    // characters before the terminator
    int position = 0;  // next character to read; length is the virtual blank
};

// Converts A to Z to lower case in place; nothing else changes.
void lowercase_text(char* text);

// A cursor at the start of text.
TextCursor make_cursor(const char* text);

// The character at index: the text's own, a blank at length, '\0' beyond.
char char_at(const TextCursor& cursor, int index);

// True when nothing, not even the virtual blank, is left to read.
bool at_end(const TextCursor& cursor);

bool is_blank(char c);

// Moves past blanks, tabs and newlines, the virtual blank included.
void skip_blanks(TextCursor& cursor);

// Length of the decimal number starting at index: digits with an optional
// fraction, then an exponent only if digits follow the e and its sign;
// with allow_sign a leading + or - belongs to it. 0 when none starts there.
int scan_number(const TextCursor& cursor, int index, bool allow_sign);

// The value of the number of that length at index (as strtod reads it:
// overflow gives infinity, underflow zero or a denormal).
double number_value(const TextCursor& cursor, int index, int length);
