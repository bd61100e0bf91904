// Transfers between 8-byte reals and 4-byte integers:
//  - write_header_d_i: 8-byte reals in memory written as a version-3 block of file
//    letter i, each value rounded to the nearest integer, halves away from zero;
//  - read_header_d_i: a version-3 block of file letter d read into 4-byte integers,
//    each value rounded to the nearest integer, halves away from zero; sparse gaps become zero.
// The selection and its order are the indexer's; writers and readers restart it.
#pragma once

#include <cstdint>
#include <span>

#include "hardata/indexing_types.h"

namespace har_data_write_d_i {

void write_header_d_i(std::int32_t unitnr, std::span<const double> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse);
void read_header_d_i(std::int32_t unitnr, std::span<std::int32_t> array, indexing_types::indexer& index, bool issparse);

}  // namespace har_data_write_d_i
