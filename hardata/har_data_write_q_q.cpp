/*
 * Ties 8-byte integers in memory to 8-byte integers on file by the type given to the shared
 * version-3 templates; every function forwards its arguments unchanged.
 */
#include "hardata/har_data_write_q_q.h"

#include "hardata/har_data_numeric.h"

namespace har_data_write_q_q {

void write_header_q_q(std::int32_t unitnr, std::span<const std::int64_t> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse)
{
    har_data_numeric::write_v3<std::int64_t>(unitnr, array, index, nnon_zero, issparse, "q_q");
}

void read_header_q_q(std::int32_t unitnr, std::span<std::int64_t> array, indexing_types::indexer& index, bool issparse)
{
    har_data_numeric::read_v3<std::int64_t>(unitnr, array, index, issparse, "q_q", "read_Headerq_q");
}

void compute_sparsity_q(std::span<const std::int64_t> array, indexing_types::indexer& index, std::int64_t& nnon_zero)
{
    // The indexer decides which elements are counted, and the result overwrites the old nnon_zero.
    nnon_zero = har_data_numeric::count_nonzero(array, index);
}

}  // namespace har_data_write_q_q
