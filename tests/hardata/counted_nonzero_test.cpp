#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "hardata/header_info_types.h"

namespace {

using data_container_types::data_array;
using data_container_types::set_data_args;
using header_info_types::header_info_ptr;

// The data of a header of v's 10 values, with the caller's non-zero count
// when given.
header_info_ptr header_of(std::vector<float>& v, std::optional<std::int64_t> nonzero)
{
    header_info_ptr h;
    header_info_types::header_info_init(h);
    set_data_args a;
    a.array = data_array::real4(v);
    a.data_dim = std::vector<std::int32_t>{10};
    a.nnon_zero = nonzero;
    header_info_types::set_header_data(*h, true, a);
    return h;
}

// A count the caller gives is taken as it stands (the values are not
// scanned again) and decides the storage as a count of the values would;
// without one the values are counted.
TEST(counted_nonzero, caller_count_is_taken_instead_of_a_scan)
{
    std::vector<float> v(10, 2.0f);
    for (std::size_t k = 0; k < 6; ++k) v[k] = 0.0f;
    const auto counted = header_of(v, std::nullopt);
    EXPECT_EQ(counted->in_data.nnon_zero, 4);
    const auto same = header_of(v, 4);
    EXPECT_EQ(same->in_data.nnon_zero, 4);
    EXPECT_FLOAT_EQ(same->in_data.sparsity, counted->in_data.sparsity);
    EXPECT_EQ(same->issparse, counted->issparse);
    const auto given = header_of(v, 7);
    EXPECT_EQ(given->in_data.nnon_zero, 7);
    EXPECT_FLOAT_EQ(given->in_data.sparsity, 0.3f);
    EXPECT_FALSE(given->issparse);
}

}  // namespace
