// The one promise of exact plotting, checked at points: wherever an
// enclosure of a relation over a box says something, every point of the box
// agrees with it. Shared by the property test, the fuzz target and the
// replay of its corpus.
//
//   EnclosureCheck c = check_enclosure(code, variables, 0, 1, box, points, n);
//   if (!c.holds) report(c.point_x, c.point_y);
#pragma once

#include "exact/exact_relation.h"
#include "expr/expr.h"

#include <cstddef>
#include <cstring>

struct BoxPoint {
    double x = 0.0;
    double y = 0.0;
};

struct EnclosureCheck {
    bool holds = true;
    Enclosure enclosure{};
    BoxPoint point{};    // the first point that disagrees
    double value = 0.0;  // what evaluate_relation gave there
    bool defined = false;
};

// Encloses the relation over the box, then evaluates it at each point (each
// inside the box) and compares: a defined value must lie in the bounds of a
// possibly defined enclosure, an undefined one needs a possibly undefined
// enclosure.
inline EnclosureCheck check_enclosure(const RelationCode& code, Variable* variables,
                                      uint8_t horizontal, uint8_t vertical, const AxisBox& box,
                                      const BoxPoint* points, size_t count) {
    EnclosureCheck c;
    c.enclosure = enclose_relation(code, variables, horizontal, vertical, box);
    for (size_t i = 0; i < count; ++i) {
        variables[horizontal].value = points[i].x;
        variables[vertical].value = points[i].y;
        const double v = evaluate_relation(code, variables);
        const bool defined = evaluation_error == 0;
        const bool agrees = defined ? c.enclosure.defined && v >= c.enclosure.lo && v <= c.enclosure.hi
                                    : c.enclosure.undefined;
        if (!agrees) {
            c.holds = false;
            c.point = points[i];
            c.value = v;
            c.defined = defined;
            return c;
        }
    }
    return c;
}
