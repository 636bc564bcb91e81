// The fuzz inputs go through the same entry as real files: the PCX reader on
// an open stream; for a relation file, the whole Retrieve path: the record
// decoded from the bytes a retrieve reads into the settings, the function
// compiled as the settings screen compiles it, and a small area plotted as
// the main loop plots it, as the file asks and with the exact flag flipped.

#include "fuzz_entries.h"

#include "display/display.h"
#include "expr/expr.h"
#include "files/pcx.h"
#include "files/relation_file.h"
#include "pc/machine.h"
#include "plot/plot.h"
#include "settings/relation_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct ScreenCase {
    int16_t mode;
    pc::Adapter adapter;
};
// Packed 1, 2 and 8 bits, planar 16 colours and monochrome, a DAC, an EGA and a CGA.
constexpr ScreenCase SCREENS[] = {
    {17, pc::Adapter::VGA}, {18, pc::Adapter::VGA}, {19, pc::Adapter::VGA},
    {4, pc::Adapter::CGA},  {15, pc::Adapter::EGA}, {13, pc::Adapter::EGA},
};

void require(bool promise) {
    if (!promise) std::abort();
}

bool terminated(const char* text, size_t size) { return std::memchr(text, '\0', size) != nullptr; }

}  // namespace

int fuzz_pcx_input(const uint8_t* data, size_t size) {
    // One screen per input, picked by its size, and the picture placed near
    // the bottom so that at most LOADED_ROWS rows are decoded: every row is
    // decoded alike, and the fuzzer runs many more inputs.
    constexpr int LOADED_ROWS = 16;
    const ScreenCase& screen = SCREENS[size % std::size(SCREENS)];
    pc::Machine& m = pc::machine();
    m.video.adapter = screen.adapter;
    if (set_video_mode(screen.mode) == 0) return 0;
    VideoConfig config;
    get_video_config(&config);
    std::vector<uint8_t> bytes(data, data + size);
    // fmemopen takes no empty buffer.
    std::FILE* file = size == 0 ? std::fopen("/dev/null", "rb") : fmemopen(bytes.data(), size, "rb");
    if (file == nullptr) return 0;
    uint8_t block[PCX_BLOCK_SIZE_MAX + 8] = {};
    const int16_t result =
        load_pcx_stream(file, 0, int16_t(config.pixels_down - LOADED_ROWS), IMAGE_COPY, block, sizeof block);
    std::fclose(file);
    require(result == PCX_OK || result == PCX_ERR_NOT_PCX || result == PCX_ERR_ENCODING || result == PCX_ERR_LAYOUT);
    m.video.adapter = pc::Adapter::VGA;
    return 0;
}

namespace {

// The plot of a retrieved record: small, so that every block size is cut
// at the edges and each input plots quickly.
constexpr int16_t PLOT_WIDTH_PX = 40;
constexpr int16_t PLOT_HEIGHT_PX = 24;

// The settings screen's compile: the parser of the notation flag, then the
// axis variables brought into range.
bool compile_settings() {
    auto* parse = (settings.flags & FLAG_RPN) != 0 ? parse_rpn : parse_algebraic;
    if (parse(settings.function_text, relation_code, settings.variables, settings.variable_count) == nullptr)
        return false;
    repair_axis_variables(settings);
    return true;
}

// One pass of the main loop's plot on a memory surface.
void plot_settings() {
    require(set_memory_surface(PLOT_WIDTH_PX, PLOT_HEIGHT_PX) != 0);
    normalise_plot_area(settings.area);
    draw_axes();
    if (area_is_plottable(settings.area)) plot_relation();
}

}  // namespace

int fuzz_relation_file_input(const uint8_t* data, size_t size) {
    RelationSettings record;
    std::strcpy(record.function_text, "untouched");
    const RelationDecode result = decode_relation_record(data, size, &record);
    if (result != RelationDecode::OK) {
        require(std::strcmp(record.function_text, "untouched") == 0);
        return 0;
    }
    require(record.variable_count <= MAX_VARIABLES);
    require(record.horizontal_variable < MAX_VARIABLES && record.vertical_variable < MAX_VARIABLES);
    require(terminated(record.function_text, sizeof record.function_text));
    for (const Variable& v : record.variables) require(terminated(v.name, sizeof v.name));
    // A record within its limits is taken exactly as its image.
    const RelationImage image = encode_relation_record(record);
    RelationSettings again;
    require(decode_relation_record(image.data(), image.size(), &again) == RelationDecode::OK);
    require(encode_relation_record(again) == image);

    // Retrieve takes the record as the settings; the plot follows a compile.
    overlay_graph = 0;
    for (const bool flip_exact : {false, true}) {
        settings = record;
        if (flip_exact) settings.flags ^= FLAG_EXACT;
        if (!compile_settings()) return 0;
        plot_settings();
    }
    return 0;
}
