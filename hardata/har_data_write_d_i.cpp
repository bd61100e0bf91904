/*
 * Joins 8-byte reals and 4-byte integers through the shared version-3 templates.
 */
#include "hardata/har_data_write_d_i.h"

#include "hardata/har_data_numeric.h"

namespace har_data_write_d_i {

void write_header_d_i(std::int32_t unitnr, std::span<const double> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse)
{
    // The template argument is the type on file and the span gives the type in memory, so 2.5 is
    // stored as 3 and -2.5 as -3.
    har_data_numeric::write_v3<std::int32_t>(unitnr, array, index, nnon_zero, issparse, "d_i");
}

void read_header_d_i(std::int32_t unitnr, std::span<std::int32_t> array, indexing_types::indexer& index, bool issparse)
{
    har_data_numeric::read_v3<double>(unitnr, array, index, issparse, "d_i", "read_Headerd_i");
}

}  // namespace har_data_write_d_i
