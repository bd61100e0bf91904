// Cutting a full array into the slices of classic data records: every slice
// spans whole leading dimensions, a run of indices of one cut dimension and
// one index of each dimension above it, so that writing slices 1..nrec in
// order writes every value once, in column-major order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace har_data_write_methods {

// acdim: dimensions used (0..7); numtousearray: the size of each (at least
// acdim entries, sizes at least 1); maxwrt: the most values of one slice,
// between 1 and the array's size. Out: nrec slices, nwrites(i) values in
// slice i (slice 1 is never smaller than another), and st_end_pos with 14
// entries per slice: first and last index (1-based) of dimensions 1..7, both
// 1 above acdim.
void compute_appropriate_slice(std::int32_t acdim, std::span<const std::int64_t> numtousearray, std::int64_t maxwrt,
                               std::vector<std::int32_t>& st_end_pos, std::vector<std::int32_t>& nwrites,
                               std::int32_t& nrec);

}  // namespace har_data_write_methods
