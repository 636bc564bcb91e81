/*
 * Turns raw bytes into a box, a value for the other variables and a relation text, then tests the
 * enclosure at a grid of points. Input that is too short, has a NaN bound or does not compile
 * counts as agreement. The random points derive from the input alone, so a replay tries the same
 * ones.
 */
#include "exact_fuzz_entry.h"

#include "enclosure_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

double read_double(const uint8_t* data) {
    double v = 0.0;
    std::memcpy(&v, data, sizeof v);
    return v;
}

// The points of one side of the box that the check tries.
std::vector<double> sides(double lo, double hi, uint64_t& seed) {
    // Two midpoints, because hi - lo overflows to infinity for -1e308 to 1e308 while halving first
    // gives 0.
    std::vector<double> at = {lo, hi, lo + (hi - lo) / 2, lo / 2 + hi / 2, std::nextafter(lo, hi),
                              std::nextafter(hi, lo), std::ceil(lo), std::floor(hi), 0.0};
    for (int i = 0; i < 3; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits scaled by 2^-53 put t in [0, 1).
        const double t = double(seed >> 11) * 0x1p-53;
        at.push_back(lo + (hi - lo) * t);
    }
    // Drops candidates outside the box, such as ceil 1 and floor 0 for 0.2 to 0.7, and NaN, which
    // fails both comparisons.
    std::vector<double> inside;
    for (double v : at)
        if (v >= lo && v <= hi) inside.push_back(v);
    return inside;
}

}  // namespace

int fuzz_exact_input(const uint8_t* data, size_t size) {
    constexpr size_t HEADER = 1 + 5 * sizeof(double);
    if (size < HEADER) return 0;
    const bool rpn = (data[0] & 1) != 0;
    AxisBox box{read_double(data + 1), read_double(data + 9), read_double(data + 17), read_double(data + 25)};
    const double others = read_double(data + 33);
    if (std::isnan(box.x_lo) || std::isnan(box.x_hi) || std::isnan(box.y_lo) || std::isnan(box.y_hi)) return 0;
    if (box.x_lo > box.x_hi) std::swap(box.x_lo, box.x_hi);
    if (box.y_lo > box.y_hi) std::swap(box.y_lo, box.y_hi);

    char text[MAX_RELATION_TEXT + 1] = {};
    const size_t length = std::min(size - HEADER, size_t(MAX_RELATION_TEXT));
    std::memcpy(text, data + HEADER, length);
    static RelationCode code;
    Variable variables[MAX_VARIABLES] = {};
    std::strcpy(variables[0].name, "x");
    std::strcpy(variables[1].name, "y");
    uint8_t count = 2;
    const bool ok = compile_relation(rpn ? Notation::RPN : Notation::ALGEBRAIC, text, code, variables, count) == COMPILE_OK;
    if (!ok) return 0;
    for (int i = 2; i < MAX_VARIABLES; ++i) variables[i].value = others;

    uint64_t seed = size;
    for (size_t i = 0; i < size; ++i) seed = seed * 31 + data[i];
    std::vector<BoxPoint> points;
    // The seed advances through each call, so every x gets fresh random y values.
    for (double x : sides(box.x_lo, box.x_hi, seed))
        for (double y : sides(box.y_lo, box.y_hi, seed)) points.push_back(BoxPoint{x, y});
    const EnclosureCheck c = check_enclosure(code, variables, 0, 1, box, points.data(), points.size());
    return c.holds ? 0 : 1;
}
