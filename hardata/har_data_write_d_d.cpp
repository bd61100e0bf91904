/*
 * Ties 8-byte reals in memory to 8-byte reals on file by the type given to the shared version-3
 * templates; every function forwards its arguments unchanged.
 */
#include "hardata/har_data_write_d_d.h"

#include "hardata/har_data_numeric.h"

namespace har_data_write_d_d {

void write_header_d_d(std::int32_t unitnr, std::span<const double> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse)
{
    har_data_numeric::write_v3<double>(unitnr, array, index, nnon_zero, issparse, "d_d");
}

void read_header_d_d(std::int32_t unitnr, std::span<double> array, indexing_types::indexer& index, bool issparse)
{
    har_data_numeric::read_v3<double>(unitnr, array, index, issparse, "d_d", "read_Headerd_d");
}

void compute_sparsity_d(std::span<const double> array, indexing_types::indexer& index, std::int64_t& nnon_zero)
{
    // The count replaces whatever nnon_zero held before; it is not added to it.
    nnon_zero = har_data_numeric::count_nonzero(array, index);
}

}  // namespace har_data_write_d_d
