// Transfers of 4-byte logicals kept as they are in memory and on file:
//  - write_header_l_l: 4-byte logicals in memory written as a version-3 block of file
//    letter l, each value the 4-byte word unchanged (a sparse write stores 1 for every true value);
//  - read_header_l_l: a version-3 block of file letter l read into 4-byte logicals,
//    each value the 4-byte word unchanged; sparse gaps become zero.
//  - compute_sparsity_l: the number of non-zero 4-byte logicals in a selection.
// The selection and its order are the indexer's; writers and readers restart it.
#pragma once

#include <cstdint>
#include <span>

#include "hardata/indexing_types.h"

namespace har_data_write_l_l {

void write_header_l_l(std::int32_t unitnr, std::span<const std::int32_t> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse);
void read_header_l_l(std::int32_t unitnr, std::span<std::int32_t> array, indexing_types::indexer& index, bool issparse);
void compute_sparsity_l(std::span<const std::int32_t> array, indexing_types::indexer& index, std::int64_t& nnon_zero);

}  // namespace har_data_write_l_l
