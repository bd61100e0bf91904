// Transfers between 4-byte integers and 4-byte reals:
//  - write_header_i_r: 4-byte integers in memory written as a version-3 block of file
//    letter r, each value rounded to the nearest 4-byte real, ties to even;
//  - read_header_i_r: a version-3 block of file letter i read into 4-byte reals,
//    each value rounded to the nearest 4-byte real, ties to even; sparse gaps become zero.
// The selection and its order are the indexer's; writers and readers restart it.
#pragma once

#include <cstdint>
#include <span>

#include "hardata/indexing_types.h"

namespace har_data_write_i_r {

void write_header_i_r(std::int32_t unitnr, std::span<const std::int32_t> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse);
void read_header_i_r(std::int32_t unitnr, std::span<float> array, indexing_types::indexer& index, bool issparse);

// Classic RE and RL data records (4-byte reals on file), full or sparse.
void write_header_i_r_v1(std::int32_t unitnr, std::span<const std::int32_t> array, indexing_types::indexer& index,
                         std::int64_t nnon_zero, bool issparse);

}  // namespace har_data_write_i_r
