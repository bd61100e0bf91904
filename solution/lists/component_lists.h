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

// Whether the k entries from entries (k of at least 2, the first at least
// 1) are strictly increasing: in blocks without a branch per entry, so that
// it vectorises.
bool increasing_blocks(const std::int32_t* entries, std::size_t k);

// Whether the k entries from entries are strictly increasing and within
// 1..n, as the entries of one variable on a list should be: one pass, for
// the long lists of large models that are checked before they are walked,
// and the few entries of a small variable's list at the cost of a plain
// loop, since a model of many small variables checks one such list each.
inline bool increasing_within(const std::int32_t* entries, std::size_t k, std::int32_t n)
{
    if (k == 0) return true;
    if (entries[0] < 1 || entries[k - 1] > n) return false;
    if (k > 8) return increasing_blocks(entries, k);
    for (std::size_t i = 1; i < k; ++i)
        if (entries[i] <= entries[i - 1]) return false;
    return true;
}

}  // namespace component_lists
