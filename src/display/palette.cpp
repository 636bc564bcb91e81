// Colour remapping: colour values 0x00BBGGRR with 6-bit components, written
// into the DAC entry through which a colour index is shown.
#include "display/display.h"
#include "display/display_state.h"

using namespace display_internal;

namespace {

constexpr int PALETTE_REGISTER_COUNT = 16;
constexpr uint32_t COMPONENT_MASK = 0x3F;

// The colour indexes below 16 pass through the palette registers first.
size_t dac_index_of(const pc::VideoAdapter& v, int index) {
    if (index < PALETTE_REGISTER_COUNT) return v.palette_registers[static_cast<size_t>(index)];
    return static_cast<size_t>(index);
}

int colour_count(const DisplayState& s) { return s.info.colours > 0 ? s.info.colours : PALETTE_REGISTER_COUNT; }

}  // namespace

int32_t remap_palette(int16_t index, int32_t colour) {
    const DisplayState& s = state();
    if (index < 0 || index >= colour_count(s) || index > 255) return -1;
    pc::VideoAdapter& v = video();
    auto& entry = v.dac[dac_index_of(v, index)];
    const auto previous = static_cast<int32_t>(entry[0] | (entry[1] << 8) | (entry[2] << 16));
    const auto value = static_cast<uint32_t>(colour);
    entry[0] = static_cast<uint8_t>(value & COMPONENT_MASK);
    entry[1] = static_cast<uint8_t>((value >> 8) & COMPONENT_MASK);
    entry[2] = static_cast<uint8_t>((value >> 16) & COMPONENT_MASK);
    v.changed = true;
    return previous;
}

int16_t remap_all_palette(const int32_t* colours) {
    if (colours == nullptr) return 0;
    const DisplayState& s = state();
    const int count = colour_count(s) > 256 ? 256 : colour_count(s);
    for (int i = 0; i < count; ++i) remap_palette(static_cast<int16_t>(i), colours[i]);
    return 1;
}
