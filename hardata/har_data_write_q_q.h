// Transfers of 8-byte integers kept as they are in memory and on file:
//  - write_header_q_q: 8-byte integers in memory written as a version-3 block of file
//    letter q, each value unchanged;
//  - read_header_q_q: a version-3 block of file letter q read into 8-byte integers,
//    each value unchanged; sparse gaps become zero.
//  - compute_sparsity_q: the number of non-zero 8-byte integers in a selection.
// The selection and its order are the indexer's; writers and readers restart it.
#pragma once

#include <cstdint>
#include <span>

#include "hardata/indexing_types.h"

namespace har_data_write_q_q {

void write_header_q_q(std::int32_t unitnr, std::span<const std::int64_t> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse);
void read_header_q_q(std::int32_t unitnr, std::span<std::int64_t> array, indexing_types::indexer& index, bool issparse);
void compute_sparsity_q(std::span<const std::int64_t> array, indexing_types::indexer& index, std::int64_t& nnon_zero);

}  // namespace har_data_write_q_q
