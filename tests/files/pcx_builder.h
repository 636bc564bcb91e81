// PCX files made to measure for the tests: a header with chosen fields, lines
// coded with the writer's run-length coder or given as raw coded bytes, and
// an optional 256-colour trailer. Also readers of what a saved file holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct PcxLayout {
    uint8_t manufacturer = 10;
    uint8_t version = 5;
    uint8_t encoding = 1;
    uint8_t bits = 1;
    uint8_t planes = 1;
    uint16_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    uint16_t bytes_per_line = 0;
    std::array<uint8_t, 48> palette{};
};

std::vector<uint8_t> pcx_header(const PcxLayout& layout);
// Header, then each line (all planes' bytes) coded on its own.
std::vector<uint8_t> pcx_file(const PcxLayout& layout, const std::vector<std::vector<uint8_t>>& lines);
// Appends the marker and 256 triples, entry i being (i, 255 - i, i / 2).
void append_trailer(std::vector<uint8_t>& file, uint8_t marker = 12);

uint16_t word_at(const std::vector<uint8_t>& file, size_t offset);
// Decodes the image of a file as the format describes it: lines of planes x
// bytes per line, runs allowed to cross lines.
std::vector<std::vector<uint8_t>> decode_lines(const std::vector<uint8_t>& file, int line_count);
