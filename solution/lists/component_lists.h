// A component list as one argument: the form in which the file holds it and
// the readers, the list routines and the choice pass it on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace component_lists {

// A component list as the file holds it: counts(v) components of variable v,
// the numbers of the variables with only some components chosen in
// list(1..total), variable by variable.
struct list_view {
    std::span<const std::int32_t> counts;
    std::int32_t total;
    std::span<const std::int32_t> list;
};

// Whether the k entries from entries are strictly increasing and within
// 1..n, as the entries of one variable on a list should be: one pass, in
// blocks without a branch per entry so that it vectorises, for the long
// lists of large models that are checked before they are walked.
bool increasing_within(const std::int32_t* entries, std::size_t k, std::int32_t n);

}  // namespace component_lists
