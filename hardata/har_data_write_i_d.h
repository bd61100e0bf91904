// Transfers between 4-byte integers and 8-byte reals:
//  - write_header_i_d: 4-byte integers in memory written as a version-3 block of file
//    letter d, each value converted exactly;
//  - read_header_i_d: a version-3 block of file letter i read into 8-byte reals,
//    each value converted exactly; sparse gaps become zero.
// The selection and its order are the indexer's; writers and readers restart it.
#pragma once

#include <cstdint>
#include <span>

#include "hardata/indexing_types.h"

namespace har_data_write_i_d {

void write_header_i_d(std::int32_t unitnr, std::span<const std::int32_t> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse);
void read_header_i_d(std::int32_t unitnr, std::span<double> array, indexing_types::indexer& index, bool issparse);

}  // namespace har_data_write_i_d
