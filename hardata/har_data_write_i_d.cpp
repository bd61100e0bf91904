/*
 * Joins 4-byte integers and 8-byte reals through the shared version-3 templates.
 */
#include "hardata/har_data_write_i_d.h"

#include "hardata/har_data_numeric.h"

namespace har_data_write_i_d {

void write_header_i_d(std::int32_t unitnr, std::span<const std::int32_t> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse)
{
    // Double as the file type loses nothing: its 53-bit significand holds every 32-bit integer
    // exactly.
    har_data_numeric::write_v3<double>(unitnr, array, index, nnon_zero, issparse, "i_d");
}

void read_header_i_d(std::int32_t unitnr, std::span<double> array, indexing_types::indexer& index, bool issparse)
{
    har_data_numeric::read_v3<std::int32_t>(unitnr, array, index, issparse, "i_d", "read_Headeri_d");
}

}  // namespace har_data_write_i_d
