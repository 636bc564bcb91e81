// The RPN stack words' rearrangements, shared by the cell interpreter (over
// StackValues), the prepared evaluator (over plain doubles) and the exact
// mode (over enclosures).
//
//   int n = 0;
//   if (stack_count(entries, depth, n)) { --depth; roll_entries(entries, depth, n); }
#pragma once

#include "expr/code_checks.h"
#include "expr/expr.h"

#include <algorithm>
#include <cmath>

inline bool count_is_undefined(const StackValue& v) { return v.undefined != 0; }
inline bool count_is_undefined(double v) { return std::isnan(v); }
inline double count_value(const StackValue& v) { return v.value; }
inline double count_value(double v) { return v; }

// The count on top of the stack, truncated, when it is defined and its
// magnitude is below the depth (which counts it). Else false.
template <typename Entry>
bool stack_count(const Entry* entries, int depth, int& n) {
    if (depth < 1 || count_is_undefined(entries[depth - 1])) return false;
    return stack_word_count(count_value(entries[depth - 1]), depth, n);
}

// Roll over the depth entries (the count already removed): for n >= 1 level
// n moves to the top, for n <= -1 the top moves to level -n. Needs |n| <= depth.
template <typename Entry>
void roll_entries(Entry* entries, int depth, int n) {
    if (n >= 1)
        std::rotate(entries + depth - n, entries + depth - n + 1, entries + depth);
    else if (n <= -1)
        std::rotate(entries + depth + n, entries + depth - 1, entries + depth);
}

// rcl with its count n (1 <= n < depth) already taken off: a copy of level n
// is pushed. Needs room for one more entry.
template <typename Entry>
void recall_entry(Entry* entries, int& depth, int n) {
    entries[depth] = entries[depth - n];
    ++depth;
}

// sto with its count n (1 <= n <= depth) already taken off: the top is copied
// over level n.
template <typename Entry>
void store_entry(Entry* entries, int depth, int n) {
    entries[depth - n] = entries[depth - 1];
}
