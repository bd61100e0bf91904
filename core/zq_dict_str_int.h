// Unordered hash dictionary from a `str` key, compared without regard to the
// case of ASCII letters, to a 4-byte integer. 25 buckets and the name
// "UNKNOWN" unless given.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/m_str.h"
#include "core/zq_dict_common.h"

namespace zq_dict_str_int {

using dict_str_int = zq_dict_common::hash_dict<m_str::str, std::int32_t>;

struct str_int_key_val {
    m_str::str key;
    std::int32_t val = 0;
};

dict_str_int create_dict(std::int32_t volume = 25, std::string_view dname = "UNKNOWN");
void dict_str_int_set(dict_str_int& dict, const m_str::str& key, std::int32_t val);
// The value of the key; default_val when it is missing; without default_val
// a missing key writes "KEY ERROR: " and the key, and stops.
std::int32_t dict_str_int_get(const dict_str_int& dict, const m_str::str& key,
                              std::optional<std::int32_t> default_val = std::nullopt);
bool dict_str_int_haskey(const dict_str_int& dict, const m_str::str& key);
void dict_str_int_del(dict_str_int& dict, const m_str::str& key);
std::int32_t dict_str_int_size(const dict_str_int& dict);
// Every entry, in bucket order.
void dict_str_int_items(const dict_str_int& dict, std::vector<str_int_key_val>& ki_pairs);
void dict_str_int_destroy(dict_str_int& dict);

}  // namespace zq_dict_str_int
