// The open header-array units, keyed by the unit number as decimal text:
// 25 buckets, "UNKNOWN", not ordered.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "har/header_dict.h"
#include "har/m_dict_str_header_index.h"

namespace m_dict_str_dict_str_header_index {

using dict_str_dict_str_header_index = header_dict::dict<m_dict_str_header_index::dict_str_header_index>;
using dict_str_dict_str_header_index_ptr = std::shared_ptr<dict_str_dict_str_header_index>;
using str_dict_str_header_index_key_val = dict_str_dict_str_header_index::key_val;

void dict_str_dict_str_header_index_init(dict_str_dict_str_header_index_ptr& dict,
                                         std::optional<std::int32_t> volume = std::nullopt,
                                         std::optional<std::string_view> dname = std::nullopt,
                                         std::optional<bool> ordered = std::nullopt);

}  // namespace m_dict_str_dict_str_header_index
