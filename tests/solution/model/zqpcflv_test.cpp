// The column form of the levels change against the value-by-value one: the
// same bits and the same floating-point flags, over columns longer than its
// blocks with a tail, with values that leave the range, infinities and NaNs
// in some blocks only, written apart and in place.
#include "solution/model/zqpcflv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/fp_flags.h"

namespace {

struct placed_value {
    std::size_t place;
    float pre, post;
};

struct column_case {
    const char* name;
    std::vector<placed_value> placed;
};

// Values of every size from subnormals to 2^109, of both signs, with zeros.
void fill_column(std::vector<float>& pre, std::vector<float>& post)
{
    for (std::size_t k = 0; k < pre.size(); ++k) {
        const float scale = std::ldexp(1.0F, static_cast<int>(k % 250) - 140);
        pre[k] = scale * static_cast<float>(k % 7) * (k % 2 == 0 ? 1.0F : -1.0F);
        post[k] = scale * 1.3F * static_cast<float>(k % 5);
    }
}

TEST(levels_changes, match_value_by_value_in_bits_and_flags)
{
    const float big = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const column_case cases[] = {
        {"ordinary", {}},
        {"edges of range", {{70, -3.0E38F, 3.0E38F}, {140, 0x1p127F, 0x1p127F}, {141, big, -big}, {299, -big, 0}}},
        {"infinities and NaNs", {{5, inf, 1}, {200, 1, -inf}, {201, inf, inf}, {260, nan, 2}, {298, 3, nan}}},
    };
    for (const column_case& c : cases) {
        constexpr std::size_t n = 301;
        std::vector<float> pre(n), post(n);
        fill_column(pre, post);
        for (const placed_value& v : c.placed) std::tie(pre[v.place], post[v.place]) = std::pair(v.pre, v.post);

        std::vector<float> expected(n);
        platform::fp::clear_flags();
        for (std::size_t k = 0; k < n; ++k) expected[k] = levels_change(pre[k], post[k]);
        const platform::fp::flags one_by_one = platform::fp::read_flags();

        std::vector<float> apart(n, -1);
        std::vector<float> in_place = pre;
        platform::fp::clear_flags();
        levels_changes(pre.data(), post.data(), apart.data(), n);
        levels_changes(in_place.data(), post.data(), in_place.data(), n);
        const platform::fp::flags column = platform::fp::read_flags();
        platform::fp::clear_flags();

        EXPECT_EQ(std::memcmp(apart.data(), expected.data(), n * sizeof(float)), 0) << c.name;
        EXPECT_EQ(std::memcmp(in_place.data(), expected.data(), n * sizeof(float)), 0) << c.name;
        EXPECT_EQ(column.overflow, one_by_one.overflow) << c.name;
        EXPECT_EQ(column.invalid, one_by_one.invalid) << c.name;
        EXPECT_EQ(column.divide_by_zero, one_by_one.divide_by_zero) << c.name;
    }
}

}  // namespace
