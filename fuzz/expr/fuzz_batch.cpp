// The batch evaluator against the single-point evaluator and the cell
// interpreter: byte 0 picks the notation (bit 0), the axis variables (bits
// 1-3 and 4-6, the same one twice allowed), byte 1 the number of points (up
// to 140, past two passes of lanes), then up to four doubles that the points'
// coordinates cycle through; the rest is the text.
#include "fuzz_support.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool rpn = (data[0] & 1) != 0;
    const uint8_t horizontal = uint8_t((data[0] >> 1) & 7);
    const uint8_t vertical = uint8_t((data[0] >> 4) & 7);
    const int points = 1 + data[1] % 140;
    static const double FIXED[] = {0.0, -1.0, 0.5, 2.0, 1e308, -1e-310, -0.0};
    double values[4] = {};
    size_t used = 2;
    size_t value_count = 0;
    for (; value_count < 4 && used + sizeof(double) <= size && value_count < size_t(data[1] >> 6) + 1;
         ++value_count, used += sizeof(double))
        std::memcpy(&values[value_count], data + used, sizeof(double));

    char field[MAX_RELATION_TEXT + 1] = {};
    std::memcpy(field, data + used, std::min(size - used, size_t(MAX_RELATION_TEXT)));
    static RelationCode code;
    Variable variables[MAX_VARIABLES] = {};
    uint8_t count = 0;
    const bool ok = compile_relation(rpn ? Notation::RPN : Notation::ALGEBRAIC, field, code, variables, count) == COMPILE_OK;
    check_compile(code, variables, count, ok);
    if (!ok) return 0;
    for (int v = 0; v < MAX_VARIABLES; ++v) variables[v].value = FIXED[size_t(v) % 7];

    double xs[140];
    double ys[140];
    for (int p = 0; p < points; ++p) {
        const size_t pick = size_t(p);
        xs[p] = value_count > 0 ? values[pick % value_count] : FIXED[pick % 7];
        ys[p] = value_count > 0 ? values[(pick / value_count + pick) % value_count] : FIXED[(pick * 3 + 1) % 7];
    }
    double batch_values[140];
    uint8_t batch_undefined[140];
    evaluate_relation_batch(code, variables, horizontal, vertical, xs, ys, points, batch_values, batch_undefined);
    for (int p = 0; p < points; ++p) {
        variables[horizontal].value = xs[p];
        variables[vertical].value = ys[p];
        const double slow = interpret_relation(code, variables);
        const bool slow_defined = evaluation_error == 0;
        const double fast = evaluate_relation(code, variables);
        fuzz_require(slow_defined == (evaluation_error == 0));
        fuzz_require(slow_defined == (batch_undefined[p] == 0));
        if (slow_defined) {
            fuzz_require(std::memcmp(&slow, &fast, sizeof slow) == 0);
            fuzz_require(std::memcmp(&slow, &batch_values[p], sizeof slow) == 0);
        }
    }
    return 0;
}
