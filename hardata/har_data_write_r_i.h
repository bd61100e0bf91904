// Transfers between 4-byte reals and 4-byte integers:
//  - write_header_r_i: 4-byte reals in memory written as a version-3 block of file
//    letter i, each value rounded to the nearest integer, halves away from zero;
//  - read_header_r_i: a version-3 block of file letter r read into 4-byte integers,
//    each value rounded to the nearest integer, halves away from zero; sparse gaps become zero.
// The selection and its order are the indexer's; writers and readers restart it.
#pragma once

#include <cstdint>
#include <span>

#include "hardata/indexing_types.h"

namespace har_data_write_r_i {

void write_header_r_i(std::int32_t unitnr, std::span<const float> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse);
void read_header_r_i(std::int32_t unitnr, std::span<std::int32_t> array, indexing_types::indexer& index, bool issparse);

// Classic RE and RL data records read into 4-byte integers (halves rounded away
// from zero); sparse gaps become zero.
void read_header_r_i_v1(std::int32_t unitnr, std::span<std::int32_t> array, indexing_types::indexer& index, bool issparse);

}  // namespace har_data_write_r_i
