// The 524-byte image of a RelationSettings record: one table of field offsets,
// little-endian numbers, doubles as their IEEE 754 bits.

#include "files/relation_file.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// The fields are packed with no alignment padding: the area's four doubles begin at offset 2 and
// end at 2 + 4 * 8 = 34, where the next field starts. That is why the record is converted field by
// field and not copied whole.
constexpr size_t OFFSET_SIGNATURE = 0;
constexpr size_t OFFSET_AREA = 2;  // x min, y min, x max, y max
constexpr size_t OFFSET_HORIZONTAL_RESOLUTION = 34;
constexpr size_t OFFSET_VERTICAL_RESOLUTION = 35;
constexpr size_t OFFSET_CAPTION_LINE = 36;
constexpr size_t OFFSET_VARIABLE_COUNT = 37;
constexpr size_t OFFSET_HORIZONTAL_VARIABLE = 38;
constexpr size_t OFFSET_VERTICAL_VARIABLE = 39;
constexpr size_t OFFSET_FUNCTION_TEXT = 40;
constexpr size_t OFFSET_FLAGS = 242;
constexpr size_t OFFSET_VARIABLES = 244;
constexpr size_t VARIABLE_ENTRY_SIZE = 28;  // name, then the value
constexpr size_t VARIABLE_VALUE_OFFSET = 20;

// These checks tie the offsets to the record's limits, so a changed text length, name size or
// variable count stops the build instead of silently shifting the format. The text field takes 242
// - 40 = 202 bytes with its terminator, and (524 - 244) / 28 leaves room for 10 variables.
static_assert(OFFSET_FUNCTION_TEXT + MAX_FUNCTION_LENGTH + 1 == OFFSET_FLAGS);
static_assert(VARIABLE_VALUE_OFFSET == VARIABLE_NAME_SIZE);
static_assert(OFFSET_VARIABLES + MAX_VARIABLES * VARIABLE_ENTRY_SIZE == RELATION_FILE_SIZE);

// Encoding and decoding both walk the table of these pairs, so a one-byte field added there is
// written and read at the same place.
struct ByteField {
    size_t offset;
    uint8_t RelationSettings::*field;
};
constexpr ByteField BYTE_FIELDS[] = {
    {OFFSET_HORIZONTAL_RESOLUTION, &RelationSettings::horizontal_resolution},
    {OFFSET_VERTICAL_RESOLUTION, &RelationSettings::vertical_resolution},
    {OFFSET_CAPTION_LINE, &RelationSettings::caption_line},
    {OFFSET_VARIABLE_COUNT, &RelationSettings::variable_count},
    {OFFSET_HORIZONTAL_VARIABLE, &RelationSettings::horizontal_variable},
    {OFFSET_VERTICAL_VARIABLE, &RelationSettings::vertical_variable},
};

// The order is the file's order: entry i lies at OFFSET_AREA + 8 * i, which puts y_min at offset
// 10.
constexpr double PlotArea::*AREA_FIELDS[] = {
    &PlotArea::x_min, &PlotArea::y_min, &PlotArea::x_max, &PlotArea::y_max};

void put_u64(uint8_t* out, uint64_t value) {
    // Shifting makes the lowest byte come first whatever the byte order of the host: 0x0102 is
    // stored as 02 01 and six zero bytes.
    for (int i = 0; i < 8; ++i) out[i] = uint8_t(value >> (8 * i));
}
uint64_t get_u64(const uint8_t* in) {
    uint64_t value = 0;
    // The byte is widened before the shift, since an int could not hold a shift of 32 bits or
    // more.
    for (int i = 0; i < 8; ++i) value |= uint64_t(in[i]) << (8 * i);
    return value;
}
#if defined(__cpp_lib_bit_cast)
// The bits are carried over unchanged, so negative zero and the infinities survive a save.
uint64_t bits_of(double value) { return std::bit_cast<uint64_t>(value); }
double double_of(uint64_t bits) { return std::bit_cast<double>(bits); }
#else  // a standard library without bit_cast (the web build's)
uint64_t bits_of(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
double double_of(uint64_t bits) {
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
#endif
void put_double(uint8_t* out, double value) { put_u64(out, bits_of(value)); }
double get_double(const uint8_t* in) { return double_of(get_u64(in)); }

// Ends a fixed text field that has no terminator within it.
void terminate(char* text, size_t size) {
    // A text that fills its field loses its last character to the terminator.
    if (std::memchr(text, '\0', size) == nullptr) text[size - 1] = '\0';
}

}  // namespace

RelationImage encode_relation_record(const RelationSettings& record) {
    RelationImage image{};
    uint8_t* out = image.data();
    std::memcpy(out + OFFSET_SIGNATURE, record.signature, sizeof record.signature);
    for (size_t i = 0; i < std::size(AREA_FIELDS); ++i)
        put_double(out + OFFSET_AREA + 8 * i, record.area.*AREA_FIELDS[i]);
    for (const ByteField& f : BYTE_FIELDS) out[f.offset] = record.*f.field;
    std::memcpy(out + OFFSET_FUNCTION_TEXT, record.function_text, sizeof record.function_text);
    out[OFFSET_FLAGS] = uint8_t(record.flags);
    out[OFFSET_FLAGS + 1] = uint8_t(record.flags >> 8);
    // Every entry is written, even past variable_count, so the image keeps its fixed size. Entry 2
    // starts at 244 + 56 = 300, with its value at 320.
    for (size_t i = 0; i < size_t(MAX_VARIABLES); ++i) {
        uint8_t* entry = out + OFFSET_VARIABLES + VARIABLE_ENTRY_SIZE * i;
        std::memcpy(entry, record.variables[i].name, VARIABLE_NAME_SIZE);
        put_double(entry + VARIABLE_VALUE_OFFSET, record.variables[i].value);
    }
    return image;
}

void limit_relation_record(RelationSettings& record) {
    // The count may equal MAX_VARIABLES, while an axis index must stay below it.
    if (record.variable_count > MAX_VARIABLES) record.variable_count = MAX_VARIABLES;
    // An index off the table is given the place repair_axis_variables would
    // give it, apart from the other index.
    if (record.horizontal_variable >= MAX_VARIABLES) record.horizontal_variable = 0;
    // This needs the horizontal index already in range: 255 for both gives 0 and 1, while 3 and
    // 255 give 3 and 0.
    if (record.vertical_variable >= MAX_VARIABLES)
        record.vertical_variable = record.horizontal_variable == 0 ? 1 : 0;
    terminate(record.function_text, sizeof record.function_text);
    for (Variable& v : record.variables) terminate(v.name, sizeof v.name);
    // A bound that is not finite has no place on the screen: it takes the
    // reset area's value for that bound, and the other bounds stay.
    RelationSettings reset;
    reset_plot_area(reset);
    for (double PlotArea::*bound : AREA_FIELDS)
        if (!std::isfinite(record.area.*bound)) record.area.*bound = reset.area.*bound;
}

RelationDecode decode_relation_record(const uint8_t* data, size_t size, RelationSettings* record) {
    // The length is checked before the first byte is read, so empty data is refused here. Bytes
    // past the record are ignored.
    if (size < RELATION_FILE_SIZE) return RelationDecode::TOO_SHORT;
    if (data[OFFSET_SIGNATURE] != RELATION_SIGNATURE) return RelationDecode::NOT_RELATION;
    RelationSettings scratch;
    std::memcpy(scratch.signature, data + OFFSET_SIGNATURE, sizeof scratch.signature);
    for (size_t i = 0; i < std::size(AREA_FIELDS); ++i)
        scratch.area.*AREA_FIELDS[i] = get_double(data + OFFSET_AREA + 8 * i);
    for (const ByteField& f : BYTE_FIELDS) scratch.*f.field = data[f.offset];
    std::memcpy(scratch.function_text, data + OFFSET_FUNCTION_TEXT, sizeof scratch.function_text);
    // The bytes are promoted to int before the shift, so 34 12 in the file gives 0x1234.
    scratch.flags = uint16_t(data[OFFSET_FLAGS] | (data[OFFSET_FLAGS + 1] << 8));
    for (size_t i = 0; i < size_t(MAX_VARIABLES); ++i) {
        const uint8_t* entry = data + OFFSET_VARIABLES + VARIABLE_ENTRY_SIZE * i;
        std::memcpy(scratch.variables[i].name, entry, VARIABLE_NAME_SIZE);
        scratch.variables[i].value = get_double(entry + VARIABLE_VALUE_OFFSET);
    }
    // The limits are applied before the copy, so the caller's record never holds an index off the
    // table or an unterminated text.
    limit_relation_record(scratch);
    *record = scratch;
    return RelationDecode::OK;
}
