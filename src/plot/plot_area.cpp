// Which plotting areas the window mapping can show: an axis needs two finite
// bounds whose extent is finite and above zero. An axis that has none is
// mapped as a stand-in, so that the other axis can still be drawn and boxed.
#include "plot/plot.h"

#include "settings/relation_settings.h"

#include <cmath>

bool extent_is_plottable(double min, double max) {
    const double extent = max - min;
    return std::isfinite(min) && std::isfinite(max) && std::isfinite(extent) && extent > 0.0;
}

bool area_is_plottable(const PlotArea& area) {
    return extent_is_plottable(area.x_min, area.x_max) && extent_is_plottable(area.y_min, area.y_max);
}

PlotArea window_area(const PlotArea& area) {
    PlotArea window = area;
    if (!extent_is_plottable(area.x_min, area.x_max)) {
        window.x_min = STAND_IN_MIN;
        window.x_max = STAND_IN_MAX;
    }
    if (!extent_is_plottable(area.y_min, area.y_max)) {
        window.y_min = STAND_IN_MIN;
        window.y_max = STAND_IN_MAX;
    }
    return window;
}
