/*
 * Carries logicals as 4-byte integer words through the shared version-3 templates.
 */
#include "hardata/har_data_write_l_l.h"

#include "hardata/har_data_numeric.h"

namespace har_data_write_l_l {

void write_header_l_l(std::int32_t unitnr, std::span<const std::int32_t> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse)
{
    // The extra true argument and the label are all that separate this call from the plain integer
    // writer, whose memory and file types are the same.
    har_data_numeric::write_v3<std::int32_t, true>(unitnr, array, index, nnon_zero, issparse, "l_l");
}

void read_header_l_l(std::int32_t unitnr, std::span<std::int32_t> array, indexing_types::indexer& index, bool issparse)
{
    har_data_numeric::read_v3<std::int32_t>(unitnr, array, index, issparse, "l_l", "read_Headerl_l");
}

void compute_sparsity_l(std::span<const std::int32_t> array, indexing_types::indexer& index, std::int64_t& nnon_zero)
{
    // Any non-zero word counts as true, not just 1.
    nnon_zero = har_data_numeric::count_nonzero(array, index);
}

}  // namespace har_data_write_l_l
