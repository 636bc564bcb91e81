// The named quantities of a relation: at most MAX_VARIABLES names of up to 19
// characters, each with a double value. The array lives in the settings
// record; the parsers enter names, the evaluator reads values.
#pragma once

#include <cstdint>

inline constexpr int MAX_VARIABLES = 10;
inline constexpr int VARIABLE_NAME_SIZE = 20;  // 19 characters and the terminator

struct Variable {
    char name[VARIABLE_NAME_SIZE] = {};
    double value = 0.0;
};
