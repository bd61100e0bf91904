/*
 * Validates a selection before data is copied or written, and measures how much of it is
 * contiguous from the start. Both test functions first make sure the tables are long enough and
 * then share the mapping and range checks; the copy test goes on to the output array. A failed
 * check ends the run, so later checks may rely on earlier ones.
 */
#include "hardata/har_data_write_methods.h"

#include <cstddef>

#include "core/termination.h"
#include "hardata/har_data_copy.h"
#include "hardata/read_write_error_handler.h"

namespace har_data_write_methods {

namespace {

using counts = std::span<const std::int64_t>;
using codes = std::span<const std::int32_t>;

// Every check names the first member, whichever member called.
constexpr std::string_view check_caller = "copy_Header_r_r";

[[noreturn]] void refuse(std::string_view message) { termination::internal_error(check_caller, message); }

// The product of sizes(0..n-1); 1 for none.
std::int64_t product(counts sizes, std::size_t n)
{
    // Starting from 1 makes a selection without dimensions count as one value.
    std::int64_t p = 1;
    for (std::size_t i = 0; i < n; ++i) p *= sizes[i];
    return p;
}

// Mapping is tested for all dimensions before any range, so a mapping error in dimension 3 is
// reported ahead of a range error in dimension 1.
void test_mapping_and_range(std::size_t n, codes nssmap, counts stposarray,
                            counts dimarray, counts numtousearray)
{
    for (std::size_t i = 0; i < n; ++i)
        if (nssmap[i] > 0 && stposarray[i] != 1) refuse("no mapping allowed with CStPos/=1");
    // Positions are 1-based: start 3 with 4 values ends at 6, which fits a size of 6 but not 5.
    for (std::size_t i = 0; i < n; ++i)
        if (stposarray[i] + numtousearray[i] - 1 > dimarray[i]) refuse("Out of Range input Carray");
}

// The number of dimensions to check; the tables must hold that many entries.
std::size_t dimensions(std::int32_t acdim, std::initializer_list<std::size_t> table_sizes)
{
    // A negative acdim is treated as 0, which leaves the loops nothing to check.
    const std::size_t n = acdim > 0 ? static_cast<std::size_t>(acdim) : 0;
    for (const std::size_t s : table_sizes)
        if (s < n) har_data_copy::refuse(check_caller, "Selection tables shorter than ACDIM");
    return n;
}

}  // namespace

void test_copy_input(std::int32_t acdim, bool copywithgaps, codes nssmap,
                     counts stposarray, counts dimarray,
                     counts numtousearray, counts dimoutarray,
                     std::int64_t stposoutarray, std::int64_t sizeoutarray)
{
    // Without gaps dimoutarray is not used, so it may be short or empty; the size of nssmap merely
    // fills its place in the list.
    const std::size_t n = dimensions(acdim, {nssmap.size(), stposarray.size(), dimarray.size(), numtousearray.size(),
                                             copywithgaps ? dimoutarray.size() : nssmap.size()});
    test_mapping_and_range(n, nssmap, stposarray, dimarray, numtousearray);
    if (copywithgaps) {
        for (std::size_t i = 0; i < n; ++i)
            if (numtousearray[i] > dimoutarray[i]) refuse("Out of range COutarray");
        // A dimension with a single selected index is exempt and may be larger in the output than
        // in the input.
        for (std::size_t i = 0; i < n; ++i)
            if (numtousearray[i] > 1 && dimoutarray[i] > dimarray[i]) refuse("OutArray larger than CInArray in 'gaps'");
    }
    const std::int64_t selected = product(numtousearray, n);
    // An empty selection needs no room, so the output start is not tested.
    if (n >= 1 && selected <= 0) return;
    // With gaps the whole output block must fit: output dimensions 4, 3 starting at 5 need 16
    // entries, though a 2 by 3 selection fills only 6 of them.
    const std::int64_t size = copywithgaps ? product(dimoutarray, n) : selected;
    if (stposoutarray + size - 1 > sizeoutarray) refuse("OutArray to small for Ccopy");
}

void test_write_input(counts stposarray, counts numtousearray,
                      counts dimarray, codes nssmap, std::int32_t acdim)
{
    const std::size_t n = dimensions(acdim, {nssmap.size(), stposarray.size(), dimarray.size(), numtousearray.size()});
    test_mapping_and_range(n, nssmap, stposarray, dimarray, numtousearray);
}

std::int32_t determine_mem_cont_dim(std::int32_t acdim, counts numtousearray,
                                    counts dimarray, codes nssmap,
                                    counts stposarray)
{
    std::int32_t m = 0;
    for (std::int32_t i = 0; i < acdim; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // A table that is too short ends the count here instead of stopping the run.
        if (k >= numtousearray.size() || k >= dimarray.size() || k >= nssmap.size() || k >= stposarray.size()) break;
        // The first partial dimension ends the run of whole ones: taking 3, 2, 5 from sizes 3, 4,
        // 5 gives 1, even though the third is whole.
        if (numtousearray[k] != dimarray[k] || nssmap[k] != 0 || stposarray[k] != 1) break;
        m += 1;
    }
    return m;
}

}  // namespace har_data_write_methods
