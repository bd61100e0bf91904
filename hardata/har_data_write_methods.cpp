/*
 * Plans how a full array is split into records. It picks the dimension to cut, derives how many of
 * its indices fit into one slice, and then walks the slices in column-major order, turning running
 * element offsets into index ranges.
 */
#include "hardata/har_data_write_methods.h"

namespace har_data_write_methods {

void compute_appropriate_slice(std::int32_t acdim, std::span<const std::int64_t> numtousearray, std::int64_t maxwrt,
                               std::vector<std::int32_t>& st_end_pos, std::vector<std::int32_t>& nwrites,
                               std::int32_t& nrec)
{
    const auto n = static_cast<std::size_t>(acdim);
    std::vector<std::int64_t> dim_sizes(n > 0 ? n : 1, 1);
    std::vector<std::int64_t> increments(n > 0 ? n : 1, 1);
    std::int64_t product = 1;
    for (std::size_t k = 0; k < n; ++k) {
        // An increment is the distance in elements between neighbours in a dimension: sizes 3, 5
        // give increments 1, 3 and cumulative sizes 3, 15.
        increments[k] = product;
        product *= numtousearray[k];
        dim_sizes[k] = product;
    }
    std::size_t idim = n > 0 ? n - 1 : 0;
    // The cut falls in the first dimension whose cumulative size reaches maxwrt; all dimensions
    // below it stay whole.
    for (std::size_t k = 0; k < n; ++k)
        if (dim_sizes[k] >= maxwrt) {
            idim = k;
            break;
        }
    const std::int64_t cut_size = n > 0 ? numtousearray[idim] : 1;
    std::int64_t istep = maxwrt / increments[idim];
    if (istep < 1) istep = 1;
    // Rounded up, so a shorter last run gets its own slice: with sizes 3, 5 and maxwrt 6, steps of
    // 2 indices give 3 slices of 6, 6 and 3 values.
    const std::int64_t ncyc = (cut_size + istep - 1) / istep;
    std::int64_t above = 1;
    for (std::size_t k = idim + 1; k < n; ++k) above *= numtousearray[k];
    if (above < 1) above = 1;
    nrec = static_cast<std::int32_t>(ncyc * above);
    nwrites.assign(static_cast<std::size_t>(nrec), 0);
    for (std::int64_t i = 0; i < nrec; ++i) {
        const std::int64_t c = i % ncyc + 1;
        const std::int64_t indices = c < ncyc ? istep : cut_size - (ncyc - 1) * istep;
        nwrites[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(indices * increments[idim]);
    }
    st_end_pos.assign(static_cast<std::size_t>(nrec) * 14, 1);
    std::int64_t icount = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(nrec); ++i) {
        const std::int64_t last = icount + nwrites[i] - 1;
        for (std::size_t j = 0; j < n; ++j) {
            // The remainder drops the dimensions above and the division those below: in that
            // example slice 2 starts at offset 6, giving index 1 and index 3.
            st_end_pos[i * 14 + 2 * j] = static_cast<std::int32_t>((icount % dim_sizes[j]) / increments[j] + 1);
            st_end_pos[i * 14 + 2 * j + 1] = static_cast<std::int32_t>((last % dim_sizes[j]) / increments[j] + 1);
        }
        icount += nwrites[i];
    }
}

}  // namespace har_data_write_methods
