// Arrays of `str` values in memory and as version-3 character blocks (file
// letter c). One `str` per element; the indexer walks them like numbers.
//  - write_header_s_c: each string written whole at its own length; the
//    sparse form keeps strings of length above 0. max_len sizes the records:
//    the greatest length among the strings (a longer string in the selection
//    raises it, so that no record passes the capacity).
//  - read_header_c_s: each stored string becomes a `str` of exactly its
//    characters; sparse gaps become empty strings.
//  - compute_sparsity_s: the number of strings of length above 0, and their
//    greatest length in max_len (0 when none).
// Writers, readers and the counter restart the indexer.
#pragma once

#include <cstdint>
#include <span>

#include "core/m_str.h"
#include "hardata/indexing_types.h"

namespace har_data_write_s_c {

void write_header_s_c(std::int32_t unitnr, std::span<const m_str::str> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse, std::int32_t max_len);
// max_len: the string length on file.
void read_header_c_s(std::int32_t unitnr, std::span<m_str::str> array, indexing_types::indexer& index,
                     bool issparse, std::int32_t max_len);
void compute_sparsity_s(std::span<const m_str::str> array, indexing_types::indexer& index, std::int64_t& nnon_zero,
                        std::int32_t& max_len);

}  // namespace har_data_write_s_c
