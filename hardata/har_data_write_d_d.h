// Transfers of 8-byte reals kept as they are in memory and on file:
//  - write_header_d_d: 8-byte reals in memory written as a version-3 block of file
//    letter d, each value unchanged;
//  - read_header_d_d: a version-3 block of file letter d read into 8-byte reals,
//    each value unchanged; sparse gaps become zero.
//  - compute_sparsity_d: the number of non-zero 8-byte reals in a selection.
// The selection and its order are the indexer's; writers and readers restart it.
#pragma once

#include <cstdint>
#include <span>

#include "hardata/indexing_types.h"

namespace har_data_write_d_d {

void write_header_d_d(std::int32_t unitnr, std::span<const double> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse);
void read_header_d_d(std::int32_t unitnr, std::span<double> array, indexing_types::indexer& index, bool issparse);
void compute_sparsity_d(std::span<const double> array, indexing_types::indexer& index, std::int64_t& nnon_zero);

}  // namespace har_data_write_d_d
