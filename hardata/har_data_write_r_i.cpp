/*
 * Moves values between 4-byte reals and 4-byte integers, with version-3 blocks in both directions
 * and classic records for reading.
 */
#include "hardata/har_data_write_r_i.h"

#include "hardata/har_data_numeric.h"
#include "hardata/har_data_v1_arrays.h"

namespace har_data_write_r_i {

void write_header_r_i(std::int32_t unitnr, std::span<const float> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse)
{
    har_data_numeric::write_v3<std::int32_t>(unitnr, array, index, nnon_zero, issparse, "r_i");
}

void read_header_r_i(std::int32_t unitnr, std::span<std::int32_t> array, indexing_types::indexer& index, bool issparse)
{
    // Float must match the type on file; the integer type comes from the span, and the conversion
    // turns 0.5 into 1 and -0.5 into -1.
    har_data_numeric::read_v3<float>(unitnr, array, index, issparse, "r_i", "read_Headerr_i");
}

void read_header_r_i_v1(std::int32_t unitnr, std::span<std::int32_t> array, indexing_types::indexer& index, bool issparse)
{
    har_data_v1_arrays::read_v1(unitnr, array, index, issparse, "r_i");
}

}  // namespace har_data_write_r_i
