// Which plotting areas the window mapping can show: an axis needs two finite
// bounds whose extent is finite and above zero.
#include "plot/plot.h"

#include "shell/relation_settings.h"

#include <cmath>

bool extent_is_plottable(double min, double max) {
    const double extent = max - min;
    return std::isfinite(min) && std::isfinite(max) && std::isfinite(extent) && extent > 0.0;
}

bool area_is_plottable(const PlotArea& area) {
    return extent_is_plottable(area.x_min, area.x_max) && extent_is_plottable(area.y_min, area.y_max);
}
