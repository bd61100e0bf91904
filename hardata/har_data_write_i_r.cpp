/*
 * Moves values between 4-byte integers and 4-byte reals, with version-3 blocks in both directions
 * and classic records for writing.
 */
#include "hardata/har_data_write_i_r.h"

#include "hardata/har_data_numeric.h"
#include "hardata/har_data_v1_arrays.h"

namespace har_data_write_i_r {

void write_header_i_r(std::int32_t unitnr, std::span<const std::int32_t> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse)
{
    // Float has a 24-bit significand, so integers beyond 16777216 in size may change: 16777217 is
    // stored as 16777216.
    har_data_numeric::write_v3<float>(unitnr, array, index, nnon_zero, issparse, "i_r");
}

void read_header_i_r(std::int32_t unitnr, std::span<float> array, indexing_types::indexer& index, bool issparse)
{
    har_data_numeric::read_v3<std::int32_t>(unitnr, array, index, issparse, "i_r", "read_Headeri_r");
}

void write_header_i_r_v1(std::int32_t unitnr, std::span<const std::int32_t> array, indexing_types::indexer& index,
                         std::int64_t nnon_zero, bool issparse)
{
    har_data_v1_arrays::write_v1(unitnr, array, index, nnon_zero, issparse, "i_r");
}

}  // namespace har_data_write_i_r
