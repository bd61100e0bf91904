// Transfers of 4-byte integers kept as they are in memory and on file:
//  - write_header_i_i: 4-byte integers in memory written as a version-3 block of file
//    letter i, each value unchanged;
//  - read_header_i_i: a version-3 block of file letter i read into 4-byte integers,
//    each value unchanged; sparse gaps become zero.
//  - compute_sparsity_i: the number of non-zero 4-byte integers in a selection.
// The selection and its order are the indexer's; writers and readers restart it.
#pragma once

#include <cstdint>
#include <span>

#include "hardata/indexing_types.h"

namespace har_data_write_i_i {

void write_header_i_i(std::int32_t unitnr, std::span<const std::int32_t> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse);
void read_header_i_i(std::int32_t unitnr, std::span<std::int32_t> array, indexing_types::indexer& index, bool issparse);
void compute_sparsity_i(std::span<const std::int32_t> array, indexing_types::indexer& index, std::int64_t& nnon_zero);

}  // namespace har_data_write_i_i
