/*
 * Defines the state shared by setup and plotting, with helpers that keep it usable. Area helpers
 * reset, order and compare bounds. Axis repair clamps each index to the variable count, then
 * separates equal ones.
 */
#include "settings/relation_settings.h"

#include <cmath>
#include <utility>

// Each thread's copy starts from the member initialisers, so tile workers assign the job's record
// before sampling.
thread_local RelationSettings settings;
RelationSettings default_settings;
int16_t overlay_graph = 0;
RelationCode relation_code;

namespace {

// The double nearest to 4/3 gives exactly 7.5 for 10.
constexpr double ASPECT_DIVISOR = 1.3333333333333333;

void pull_index_into_range(RelationSettings& s, uint8_t& index) {
    int last = int(s.variable_count) - 1;
    if (last < int(index)) index = uint8_t(last);
    // With a count of 0, last is -1 and the index has wrapped to 255.
    if (index == 255) {
        index = 0;
        s.variables[0].name[0] = '\0';
    }
}

}  // namespace

void reset_plot_area(RelationSettings& s) {
    s.area.x_min = -10.0;
    s.area.x_max = 10.0;
    s.area.y_min = s.area.x_min / ASPECT_DIVISOR;
    s.area.y_max = s.area.x_max / ASPECT_DIVISOR;
}

void normalise_plot_area(PlotArea& area) {
    if (area.x_min > area.x_max) std::swap(area.x_min, area.x_max);
    if (area.y_min > area.y_max) std::swap(area.y_min, area.y_max);
}

namespace {

bool same_bound(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

bool same_plot_area(const PlotArea& a, const PlotArea& b) {
    return same_bound(a.x_min, b.x_min) && same_bound(a.y_min, b.y_min) &&
           same_bound(a.x_max, b.x_max) && same_bound(a.y_max, b.y_max);
}

void repair_axis_variables(RelationSettings& s) {
    pull_index_into_range(s, s.horizontal_variable);
    pull_index_into_range(s, s.vertical_variable);
    // Clamping can make the indexes equal, so this runs last: 2 and 2 become 2 and 0.
    if (s.vertical_variable == s.horizontal_variable)
        s.vertical_variable = s.horizontal_variable == 0 ? 1 : 0;
}
