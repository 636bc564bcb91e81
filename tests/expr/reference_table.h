// Reading the reference tables of tests/data/expr/: lines of
// "relation;x;value", comments starting with #.
//
//   for (const ReferenceRow& row : read_reference_table("bessel_reference.csv")) ...
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Loads expected values for tests: each data line is cut at its semicolons into a relation text
// and two numbers, and the rows keep the order of the file.
struct ReferenceRow {
    std::string relation;
    double x = 0.0;
    double value = 0.0;
};

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<ReferenceRow> read_reference_table(const std::string& file_name) {
    std::ifstream in(std::string(VELMORA_TEST_DATA_DIR) + "/expr/" + file_name);
    std::vector<ReferenceRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        ReferenceRow row;
        std::string x;
        std::string value;
        std::getline(fields, row.relation, ';');
        std::getline(fields, x, ';');
        std::getline(fields, value, ';');
        // strtod turns a missing or non-numeric field into 0.0.
        row.x = std::strtod(x.c_str(), nullptr);
        row.value = std::strtod(value.c_str(), nullptr);
        rows.push_back(row);
    }
    return rows;
}
