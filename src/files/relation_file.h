// The relation data file: one RelationSettings record, 524 bytes, every field
// little-endian at a fixed offset, whatever the compiler's layout of the
// record. Save writes `settings` through a temporary file that replaces the
// old one only when complete; retrieve reads into a scratch record and takes
// it only when it is a whole relation record.
//
//   save_relation_file("PARABOLA.REL");      // messages and waits on the text screen
//   retrieve_relation_file("PARABOLA.REL");  // settings replaced, or left alone
#pragma once

#include "settings/relation_settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr size_t RELATION_FILE_SIZE = 524;
using RelationImage = std::array<uint8_t, RELATION_FILE_SIZE>;

// The file image of a record, field by field.
RelationImage encode_relation_record(const RelationSettings& record);

enum class RelationDecode : uint8_t {
    OK,
    TOO_SHORT,      // fewer than RELATION_FILE_SIZE bytes
    NOT_RELATION,   // first byte not RELATION_SIGNATURE
};
// Reads a record from the first RELATION_FILE_SIZE bytes of data into
// *record, with the limits of the record enforced; *record is untouched
// unless the result is OK.
RelationDecode decode_relation_record(const uint8_t* data, size_t size, RelationSettings* record);

// Brings the fields that index or terminate within the record into range
// (variable count, axis indexes, unterminated texts), and gives a bound of
// the area that is not finite the reset area's value; leaves all else alone.
void limit_relation_record(RelationSettings& record);

// Reads a relation record from the start of an open file, as Retrieve does:
// up to RELATION_FILE_SIZE bytes, decoded with the limits enforced.
RelationDecode read_relation_record(std::FILE* file, RelationSettings* record);

// Clears the screen and writes `settings` to file_name: "\nSaving data file...",
// or "\nError saving file." and a wait when it could not be written whole.
void save_relation_file(const char* file_name);

// Reads file_name into `settings`: "\nRetrieving data file...", or a message
// and a wait when it cannot be opened or is not a relation record (then
// `settings` keeps its contents).
void retrieve_relation_file(const char* file_name);
