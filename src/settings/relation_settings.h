// RelationSettings: the one record of the relation being plotted and how to
// plot it. The settings screen edits `settings`, the parsers fill its
// variables, the plot reads it and the view writes its area; a relation data
// file stores it field by field (524 bytes, see files/relation_file.h).
#pragma once

#include "expr/expr.h"
#include "expr/relation_code.h"
#include "expr/variables.h"

#include <cstdint>

inline constexpr int MAX_FUNCTION_LENGTH = 201;
inline constexpr uint8_t RELATION_SIGNATURE = 0x52;  // 'R'

inline constexpr uint16_t FLAG_SHOW_AXIS = 0x0001;
inline constexpr uint16_t FLAG_GRID = 0x0002;
inline constexpr uint16_t FLAG_RPN = 0x0004;
// Blocks are filled whole only when proven for every pixel (exact/).
inline constexpr uint16_t FLAG_EXACT = 0x0008;
// Each = (and <>) also holds on a pixel whose square holds a proven solution.
inline constexpr uint16_t FLAG_CURVES = 0x0010;

// The default resolutions are a fortieth of the screen's sides; a resolution
// is a byte of the record.
inline constexpr int SETTINGS_RESOLUTION_DIVISOR = 40;
inline constexpr int MAX_RESOLUTION_PX = 255;

// The plotting area: the lower-left corner, then the upper-right corner.
struct PlotArea {
    double x_min = 0.0;
    double y_min = 0.0;
    double x_max = 0.0;
    double y_max = 0.0;
};

struct RelationSettings {
    uint8_t signature[2] = {RELATION_SIGNATURE, 0};
    PlotArea area{};
    uint8_t horizontal_resolution = 0;
    uint8_t vertical_resolution = 0;
    uint8_t caption_line = 0;
    uint8_t variable_count = 0;
    uint8_t horizontal_variable = 0;
    uint8_t vertical_variable = 0;
    char function_text[MAX_FUNCTION_LENGTH + 1] = {};
    uint16_t flags = FLAG_SHOW_AXIS;
    Variable variables[MAX_VARIABLES] = {};
};

// The working record and the defaults (resolutions stored at start-up).
extern thread_local RelationSettings settings;
extern RelationSettings default_settings;
// The next plot is drawn over the saved picture; never saved in a file.
extern int16_t overlay_graph;

// The one compiled relation: filled by the settings screen, run by the plot.
extern RelationCode relation_code;

// The notation of the record's text: RPN when FLAG_RPN is set.
inline Notation relation_notation(const RelationSettings& s) {
    return (s.flags & FLAG_RPN) != 0 ? Notation::RPN : Notation::ALGEBRAIC;
}

// x from -10 to 10, y from -7.5 to 7.5.
void reset_plot_area(RelationSettings& s);
// Swaps x min/x max and y min/y max where they are out of order.
void normalise_plot_area(PlotArea& area);
// Every bound equal to its counterpart, or both not a number: an area left
// as it was, whatever it holds.
bool same_plot_area(const PlotArea& a, const PlotArea& b);
// Brings the two axis indexes into line with variable_count after a compile.
void repair_axis_variables(RelationSettings& s);
