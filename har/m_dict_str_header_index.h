// The headers of one open header-array unit, keyed by the header name as the
// caller gave it (trailing blanks removed): 20 buckets, "HINDEX", ordered, so
// keys and items come in the order in which headers were first set.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "har/header_dict.h"
#include "har/header_index_types.h"

namespace m_dict_str_header_index {

using dict_str_header_index = header_dict::dict<header_index_types::header_index>;
using dict_str_header_index_ptr = std::shared_ptr<dict_str_header_index>;
using str_header_index_key_val = dict_str_header_index::key_val;

// Replaces what dict held by a new dictionary (25 buckets and "UNKNOWN"
// unless given; unordered unless asked).
void dict_str_header_index_init(dict_str_header_index_ptr& dict, std::optional<std::int32_t> volume = std::nullopt,
                                std::optional<std::string_view> dname = std::nullopt,
                                std::optional<bool> ordered = std::nullopt);

}  // namespace m_dict_str_header_index
