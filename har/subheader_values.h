// The small values a sub-header holds in memory: its strings (as `str`
// values or fixed-length characters) and its first integer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/m_str.h"
#include "hardata/header_info_types.h"

namespace subheader_values {

// The strings of the data, trailing blanks of fixed-length characters
// removed; none when no data are in memory.
std::vector<m_str::str> strings_of(const header_info_types::header_info& h);
// The first of them, or an empty `str`.
m_str::str first_string(const header_info_types::header_info& h);
// The first 4- or 8-byte integer of the data, when there is one.
std::optional<std::int64_t> first_integer(const header_info_types::header_info& h);

}  // namespace subheader_values
