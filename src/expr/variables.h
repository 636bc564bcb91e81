// The named quantities of a relation: at most MAX_VARIABLES names of up to 19
// characters, each with a double value. The array lives in the settings
// record; the parsers enter names, the evaluator reads values.
//
//   int index = find_variable(variables, count, "rate");
//   if (index < 0 && count < MAX_VARIABLES) index = add_variable(variables, count, "rate");
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int MAX_VARIABLES = 10;
inline constexpr int VARIABLE_NAME_SIZE = 20;  // 19 characters and the terminator
inline constexpr int MAX_VARIABLE_NAME = VARIABLE_NAME_SIZE - 1;

struct Variable {
    char name[VARIABLE_NAME_SIZE] = {};
    double value = 0.0;
};

// Index of the entry among the first count whose name is exactly name, or -1.
// Names are compared byte for byte.
int find_variable(const Variable* variables, uint8_t count, std::string_view name);

// Writes name into entry count (its value stays as the slot held it) and
// raises count. Needs count < MAX_VARIABLES and name.size() <= MAX_VARIABLE_NAME.
int add_variable(Variable* variables, uint8_t& count, std::string_view name);
