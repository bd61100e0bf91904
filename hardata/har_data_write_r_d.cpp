/*
 * Moves values between 4-byte and 8-byte reals, with version-3 blocks in both directions and
 * classic records for reading.
 */
#include "hardata/har_data_write_r_d.h"

#include "hardata/har_data_numeric.h"
#include "hardata/har_data_v1_arrays.h"

namespace har_data_write_r_d {

void write_header_r_d(std::int32_t unitnr, std::span<const float> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse)
{
    har_data_numeric::write_v3<double>(unitnr, array, index, nnon_zero, issparse, "r_d");
}

void read_header_r_d(std::int32_t unitnr, std::span<double> array, indexing_types::indexer& index, bool issparse)
{
    // Float describes the file and double the memory; widening keeps the stored value, so a float
    // 0.1 does not become the double nearest to 0.1.
    har_data_numeric::read_v3<float>(unitnr, array, index, issparse, "r_d", "read_Headerr_d");
}

void read_header_r_d_v1(std::int32_t unitnr, std::span<double> array, indexing_types::indexer& index, bool issparse)
{
    har_data_v1_arrays::read_v1(unitnr, array, index, issparse, "r_d");
}

}  // namespace har_data_write_r_d
