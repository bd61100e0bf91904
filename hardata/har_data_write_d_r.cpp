/*
 * Moves values between 8-byte and 4-byte reals: version-3 blocks go both ways through the numeric
 * templates, while classic records are written here but not read.
 */
#include "hardata/har_data_write_d_r.h"

#include "hardata/har_data_numeric.h"
#include "hardata/har_data_v1_arrays.h"

namespace har_data_write_d_r {

void write_header_d_r(std::int32_t unitnr, std::span<const double> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse)
{
    har_data_numeric::write_v3<float>(unitnr, array, index, nnon_zero, issparse, "d_r");
}

void read_header_d_r(std::int32_t unitnr, std::span<float> array, indexing_types::indexer& index, bool issparse)
{
    har_data_numeric::read_v3<double>(unitnr, array, index, issparse, "d_r", "read_Headerd_r");
}

void write_header_d_r_v1(std::int32_t unitnr, std::span<const double> array, indexing_types::indexer& index,
                         std::int64_t nnon_zero, bool issparse)
{
    // No file type is chosen here, because classic records hold 4-byte reals whatever the type in
    // memory.
    har_data_v1_arrays::write_v1(unitnr, array, index, nnon_zero, issparse, "d_r");
}

}  // namespace har_data_write_d_r
