// Bound checks shared by the solution readers and the list routines: sizes,
// products and positions are compared in 64 bits, so that a count read from
// a file can never wrap round into an index that passes a check.
#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "platform/ftext.h"

namespace bounds {

// A table's size (a span's, a vector's) as a checkable count.
template <class Table>
std::int64_t size_of(const Table& table)
{
    return static_cast<std::int64_t>(std::size(table));
}

// The reports of a failed check, out of line: the checks below are made
// per variable and per list entry, and a passing one costs one comparison.
[[gnu::cold]] void le_failed(std::int64_t n1, std::int64_t n2, std::string_view errval, platform::ftext& errmes);
[[gnu::cold]] void room_failed(std::int64_t need, std::int64_t capacity, std::string_view parnam,
                               platform::ftext& errmes);

// Asserts n1 <= n2 as tstlei does (the code is an assertion code such as
// "E 1 110"; a failure stops the run as an internal error).
inline void le(std::int64_t n1, std::int64_t n2, std::string_view errval, platform::ftext& errmes)
{
    if (n1 > n2) [[unlikely]] le_failed(n1, n2, errval, errmes);
}
// Asserts need <= capacity for the capacity named parnam, as incpar does.
inline void room(std::int64_t need, std::int64_t capacity, std::string_view parnam, platform::ftext& errmes)
{
    if (need > capacity) [[unlikely]] room_failed(need, capacity, parnam, errmes);
}

}  // namespace bounds
