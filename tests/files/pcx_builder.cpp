/*
 * Builds PCX files in memory from a layout and reads saved ones back. The header fields are
 * written exactly as given, with no check that they agree with each other or with the lines, so a
 * test can describe an impossible picture. The reading half is a separate decoder that takes its
 * line size from the file's own header.
 */
#include "pcx_builder.h"

#include "files/pcx_format.h"

std::vector<uint8_t> pcx_header(const PcxLayout& s) {
    std::vector<uint8_t> h(128, 0);
    h[0] = s.manufacturer;
    h[1] = s.version;
    h[2] = s.encoding;
    h[3] = s.bits;
    pcx_put_word(&h[4], s.x_min);
    pcx_put_word(&h[6], s.y_min);
    pcx_put_word(&h[8], s.x_max);
    pcx_put_word(&h[10], s.y_max);
    std::copy(s.palette.begin(), s.palette.end(), h.begin() + 16);
    h[65] = s.planes;
    pcx_put_word(&h[66], s.bytes_per_line);
    pcx_put_word(&h[68], 1);
    return h;
}

std::vector<uint8_t> pcx_file(const PcxLayout& layout, const std::vector<std::vector<uint8_t>>& lines) {
    std::vector<uint8_t> file = pcx_header(layout);
    for (const std::vector<uint8_t>& line : lines) {
        // Run-length coding at worst spends a count byte on every data byte, hence twice the size;
        // the returned length then trims the buffer.
        std::vector<uint8_t> coded(2 * line.size());
        coded.resize(pcx_encode(line.data(), line.size(), coded.data()));
        file.insert(file.end(), coded.begin(), coded.end());
    }
    return file;
}

void append_trailer(std::vector<uint8_t>& file, uint8_t marker) {
    file.push_back(marker);
    for (int i = 0; i < 256; ++i) {
        file.push_back(uint8_t(i));
        file.push_back(uint8_t(255 - i));
        file.push_back(uint8_t(i / 2));
    }
}

uint16_t word_at(const std::vector<uint8_t>& file, size_t offset) {
    return uint16_t(file.at(offset) | (file.at(offset + 1) << 8));
}

std::vector<std::vector<uint8_t>> decode_lines(const std::vector<uint8_t>& file, int line_count) {
    const size_t line_size = size_t(file.at(65)) * word_at(file, 66);
    std::vector<std::vector<uint8_t>> lines;
    size_t at = 128;
    std::vector<uint8_t> line;
    while (int(lines.size()) < line_count && at < file.size()) {
        uint8_t byte = file[at++];
        size_t count = 1;
        // Two set top bits mark a run and the low six hold its length: C3 F0 gives three F0 bytes.
        // A count byte at the very end of the file repeats FF.
        if ((byte & 0xC0) == 0xC0) {
            count = byte & 0x3F;
            byte = at < file.size() ? file[at++] : 0xFF;
        }
        for (size_t i = 0; i < count; ++i) {
            line.push_back(byte);
            if (line.size() == line_size) {
                lines.push_back(line);
                line.clear();
            }
        }
    }
    // A last line that was not filled is dropped, and a long final run can add more lines than
    // line_count.
    return lines;
}
