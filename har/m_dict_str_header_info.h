// The sub-headers of one header, keyed by sub-header name: 14 buckets to
// start, not ordered (keys come in bucket order, which is the on-file order
// of version-3 sub-headers).
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "har/header_dict.h"
#include "hardata/header_info_types.h"

namespace m_dict_str_header_info {

using dict_str_header_info = header_dict::dict<header_info_types::header_info>;
using dict_str_header_info_ptr = std::shared_ptr<dict_str_header_info>;
using str_header_info_key_val = dict_str_header_info::key_val;

// Replaces what dict held by a new dictionary (25 buckets and "UNKNOWN"
// unless given; unordered unless asked).
void dict_str_header_info_init(dict_str_header_info_ptr& dict, std::optional<std::int32_t> volume = std::nullopt,
                               std::optional<std::string_view> dname = std::nullopt,
                               std::optional<bool> ordered = std::nullopt);

}  // namespace m_dict_str_header_info
