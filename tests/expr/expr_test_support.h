// Compiling and evaluating relation texts in tests, with a table of
// variables that each test sets up as it needs.
//
//   Relation r = compile("x^2 < 4");
//   ASSERT_TRUE(r.ok);
//   EXPECT_EQ(r.listing(), "VAR 0; CONST 2; BINARY ^; CONST 4; BINARY <; END");
//   EXPECT_EQ(r.at({{"x", 1.0}}), 1.0);
#pragma once

#include "expr/code_listing.h"
#include "expr/expr.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct Relation {
    bool ok = false;
    int16_t error = 0;
    std::string text;  // as the parser left it (lowercased)
    std::unique_ptr<RelationCode> code = std::make_unique<RelationCode>();
    Variable variables[MAX_VARIABLES] = {};
    uint8_t count = 0;

    std::string listing() const { return code_listing(*code); }

    // The value with the named variables set, or nullopt when undefined.
    std::optional<double> at(std::initializer_list<std::pair<const char*, double>> values = {}) {
        for (const auto& [name, value] : values) {
            const int index = find_variable(variables, count, name);
            if (index >= 0) variables[index].value = value;
        }
        const double v = evaluate_relation(*code, variables);
        if (evaluation_error != 0) return std::nullopt;
        return v;
    }
};

// Compiles text (at most MAX_RELATION_TEXT characters) in a field of the
// settings record's size, on top of the given table.
inline void compile_into(Relation& r, const std::string& text, Notation notation) {
    char field[MAX_RELATION_TEXT + 1] = {};
    std::strncpy(field, text.c_str(), MAX_RELATION_TEXT);
    r.error = compile_relation(notation, field, *r.code, r.variables, r.count);
    r.ok = r.error == COMPILE_OK;
    r.text = field;
}

inline Relation compile(const std::string& text, Notation notation = Notation::ALGEBRAIC) {
    Relation r;
    compile_into(r, text, notation);
    return r;
}

inline Relation compile_rpn(const std::string& text) { return compile(text, Notation::RPN); }
