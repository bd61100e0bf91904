// The shared machinery of the classic RE and RL data records: real arrays of
// up to seven dimensions, always 4-byte reals on file, in full storage
// (dimension record, then a slice record and a data record per slice) or
// sparse storage (count record, then records of positions and values). Used
// by the har_data_write_<x>_<y> modules for 4-byte reals, 4-byte integers
// and 8-byte reals (instantiated for these only).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "hardata/indexing_types.h"

namespace har_data_v1_arrays {

// Writes the selection of array, converted to 4-byte reals; pair names the
// member in the record checks ("r_r" gives "write_header_r_r_v1_full", ...).
// nnon_zero is read in sparse storage only. Restarts the indexer.
template <class M>
void write_v1(std::int32_t unit, std::span<const M> array, indexing_types::indexer& ix, std::int64_t nnon_zero,
              bool issparse, std::string_view pair);

// Fills the selection of array from the records; nothing is read for an
// empty selection. Restarts the indexer.
template <class M>
void read_v1(std::int32_t unit, std::span<M> array, indexing_types::indexer& ix, bool issparse,
             std::string_view pair);

}  // namespace har_data_v1_arrays
