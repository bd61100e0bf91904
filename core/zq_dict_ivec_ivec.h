// Unordered hash dictionary from a vector of 4-byte integers to a vector of
// 4-byte integers; keys hold key_dim integers and values val_dim.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/zq_dict_common.h"

namespace zq_dict_ivec_ivec {

using ivec = std::vector<std::int32_t>;

struct dict_ivec_ivec : zq_dict_common::hash_dict<ivec, ivec> {
    std::int32_t key_dim = 0;
    std::int32_t val_dim = 0;
};

struct ivec_ivec_key_val {
    ivec key;
    ivec val;
};

dict_ivec_ivec create_dict(std::int32_t keydim, std::int32_t valdim, std::int32_t volume = 25,
                           std::string_view dname = "UNKNOWN");
void dict_ivec_ivec_set(dict_ivec_ivec& dict, const ivec& key, const ivec& val);
// The stored value; val_dim copies of default_val when the key is missing;
// without default_val a missing key writes "KEY ERROR: " and the key, and stops.
ivec dict_ivec_ivec_get(const dict_ivec_ivec& dict, const ivec& key,
                        std::optional<std::int32_t> default_val = std::nullopt);
bool dict_ivec_ivec_haskey(const dict_ivec_ivec& dict, const ivec& key);
void dict_ivec_ivec_del(dict_ivec_ivec& dict, const ivec& key);
std::int32_t dict_ivec_ivec_size(const dict_ivec_ivec& dict);
// Writes the entry count on the terminal, then gives every entry in bucket order.
void dict_ivec_ivec_items(const dict_ivec_ivec& dict, std::vector<ivec_ivec_key_val>& ki_pairs);
void dict_ivec_ivec_destroy(dict_ivec_ivec& dict);

}  // namespace zq_dict_ivec_ivec
