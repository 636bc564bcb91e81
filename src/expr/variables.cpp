// The variable table rules shared by both parsers: names in order of first
// appearance, entries never removed or reordered, values left in their slots.

#include "expr/variables.h"

#include <cstring>

int find_variable(const Variable* variables, uint8_t count, std::string_view name) {
    if (name.size() > size_t(MAX_VARIABLE_NAME)) return -1;
    for (int i = 0; i < count && i < MAX_VARIABLES; ++i) {
        const char* entry = variables[i].name;
        if (std::strncmp(entry, name.data(), name.size()) == 0 && entry[name.size()] == '\0')
            return i;
    }
    return -1;
}

int add_variable(Variable* variables, uint8_t& count, std::string_view name) {
    if (count >= MAX_VARIABLES || name.size() > size_t(MAX_VARIABLE_NAME)) return -1;
    Variable& entry = variables[count];
    // The whole name field is rewritten so that no bytes of an older name remain.
    std::memset(entry.name, 0, sizeof entry.name);
    std::memcpy(entry.name, name.data(), name.size());
    return count++;
}
