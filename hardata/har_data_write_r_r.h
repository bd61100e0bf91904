// Transfers of 4-byte reals kept as they are in memory and on file:
//  - write_header_r_r: 4-byte reals in memory written as a version-3 block of file
//    letter r, each value unchanged;
//  - read_header_r_r: a version-3 block of file letter r read into 4-byte reals,
//    each value unchanged; sparse gaps become zero.
//  - compute_sparsity_r: the number of non-zero 4-byte reals in a selection.
// The selection and its order are the indexer's; writers and readers restart it.
#pragma once

#include <cstdint>
#include <span>

#include "hardata/indexing_types.h"

namespace har_data_write_r_r {

void write_header_r_r(std::int32_t unitnr, std::span<const float> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse);
void read_header_r_r(std::int32_t unitnr, std::span<float> array, indexing_types::indexer& index, bool issparse);
void compute_sparsity_r(std::span<const float> array, indexing_types::indexer& index, std::int64_t& nnon_zero);

// Classic RE and RL data records (4-byte reals on file), full or sparse.
void write_header_r_r_v1(std::int32_t unitnr, std::span<const float> array, indexing_types::indexer& index,
                         std::int64_t nnon_zero, bool issparse);
// Classic RE and RL data records read into 4-byte reals; sparse gaps become zero.
void read_header_r_r_v1(std::int32_t unitnr, std::span<float> array, indexing_types::indexer& index, bool issparse);

}  // namespace har_data_write_r_r
