// Transfers between 4-byte reals and 8-byte reals:
//  - write_header_r_d: 4-byte reals in memory written as a version-3 block of file
//    letter d, each value widened exactly;
//  - read_header_r_d: a version-3 block of file letter r read into 8-byte reals,
//    each value widened exactly; sparse gaps become zero.
// The selection and its order are the indexer's; writers and readers restart it.
#pragma once

#include <cstdint>
#include <span>

#include "hardata/indexing_types.h"

namespace har_data_write_r_d {

void write_header_r_d(std::int32_t unitnr, std::span<const float> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse);
void read_header_r_d(std::int32_t unitnr, std::span<double> array, indexing_types::indexer& index, bool issparse);

// Classic RE and RL data records read into 8-byte reals (widened exactly); sparse
// gaps become zero.
void read_header_r_d_v1(std::int32_t unitnr, std::span<double> array, indexing_types::indexer& index, bool issparse);

}  // namespace har_data_write_r_d
