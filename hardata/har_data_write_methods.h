// Cutting a full array into the slices of classic data records: every slice
// spans whole leading dimensions, a run of indices of one cut dimension and
// one index of each dimension above it, so that writing slices 1..nrec in
// order writes every value once, in column-major order. And the checks of a
// copy's selection (har_data_copy.h) before anything is copied.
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

// The checks made before a copy, in order; the first that fails stops the
// run naming "copy_Header_r_r". copywithgaps: copy style "gaps".
void test_copy_input(std::int32_t acdim, bool copywithgaps, std::span<const std::int32_t> nssmap,
                     std::span<const std::int64_t> stposarray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimoutarray,
                     std::int64_t stposoutarray, std::int64_t sizeoutarray);
// The first two of those checks alone (mapped dimensions start at 1; the
// selection lies inside the input array).
void test_write_input(std::span<const std::int64_t> stposarray, std::span<const std::int64_t> numtousearray,
                      std::span<const std::int64_t> dimarray, std::span<const std::int32_t> nssmap,
                      std::int32_t acdim);
// The number of leading dimensions that the selection covers whole, from
// position 1 and without mapping (0 when acdim is 0 or less).
std::int32_t determine_mem_cont_dim(std::int32_t acdim, std::span<const std::int64_t> numtousearray,
                                    std::span<const std::int64_t> dimarray, std::span<const std::int32_t> nssmap,
                                    std::span<const std::int64_t> stposarray);

}  // namespace har_data_write_methods
