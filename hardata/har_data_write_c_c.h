// Fixed-length character arrays in memory and as version-3 character blocks
// (file letter c). The array holds single characters: its first dimension is
// the character position within a string, the further dimensions number the
// strings; the indexer runs over all of them and steps string by string with
// its level 2.
//  - write_header_c_c: each string written at its length without trailing
//    blanks; the sparse form keeps strings with a non-blank character.
//  - read_header_c_c: each stored string padded with blanks or cut to the
//    memory string length; sparse gaps become blank strings.
//  - compute_sparsity_c: the number of strings with a non-blank character.
// Writers, readers and the counter restart the indexer.
#pragma once

#include <cstdint>
#include <span>

#include "hardata/indexing_types.h"

namespace har_data_write_c_c {

void write_header_c_c(std::int32_t unitnr, std::span<const char> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse);
// max_len: the string length on file.
void read_header_c_c(std::int32_t unitnr, std::span<char> array, indexing_types::indexer& index, bool issparse,
                     std::int32_t max_len);
void compute_sparsity_c(std::span<const char> array, indexing_types::indexer& index, std::int64_t& nnon_zero);

}  // namespace har_data_write_c_c
