/*
 * Ties 4-byte reals in memory to 4-byte reals on file. Version-3 blocks go through the numeric
 * templates and classic records through the v1 routines, both in either direction, and the counter
 * serves the same selections.
 */
#include "hardata/har_data_write_r_r.h"

#include "hardata/har_data_numeric.h"
#include "hardata/har_data_v1_arrays.h"

namespace har_data_write_r_r {

void write_header_r_r(std::int32_t unitnr, std::span<const float> array, indexing_types::indexer& index,
                      std::int64_t nnon_zero, bool issparse)
{
    har_data_numeric::write_v3<float>(unitnr, array, index, nnon_zero, issparse, "r_r");
}

void read_header_r_r(std::int32_t unitnr, std::span<float> array, indexing_types::indexer& index, bool issparse)
{
    har_data_numeric::read_v3<float>(unitnr, array, index, issparse, "r_r", "read_Headerr_r");
}

void compute_sparsity_r(std::span<const float> array, indexing_types::indexer& index, std::int64_t& nnon_zero)
{
    // The indexer decides which elements are counted, and the result overwrites the old nnon_zero.
    nnon_zero = har_data_numeric::count_nonzero(array, index);
}

void write_header_r_r_v1(std::int32_t unitnr, std::span<const float> array, indexing_types::indexer& index,
                         std::int64_t nnon_zero, bool issparse)
{
    har_data_v1_arrays::write_v1(unitnr, array, index, nnon_zero, issparse, "r_r");
}

void read_header_r_r_v1(std::int32_t unitnr, std::span<float> array, indexing_types::indexer& index, bool issparse)
{
    // The caller must know the record format beforehand: nothing here chooses between this reader
    // and the version-3 one.
    har_data_v1_arrays::read_v1(unitnr, array, index, issparse, "r_r");
}

}  // namespace har_data_write_r_r
