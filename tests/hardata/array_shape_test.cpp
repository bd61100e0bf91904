#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

#include "hardata/array_shape.h"

namespace {

using array_shape::shape;

std::vector<std::int32_t> sizes_up_to(std::size_t rank)
{
    std::vector<std::int32_t> v(rank);
    std::iota(v.begin(), v.end(), 2);
    return v;
}

// Shapes below, at and above the seven sizes held in the value: built from a
// vector and one size at a time, copied and moved, each keeps its sizes.
TEST(array_shape, keeps_its_sizes_on_either_side_of_seven)
{
    for (const std::size_t rank : {0u, 1u, 6u, 7u, 8u, 12u, 15u, 30u}) {
        SCOPED_TRACE(rank);
        const std::vector<std::int32_t> sizes = sizes_up_to(rank);
        const shape built(sizes);
        shape pushed;
        for (const std::int32_t s : sizes) pushed.push_back(s);
        EXPECT_EQ(built, sizes);
        EXPECT_EQ(pushed, sizes);
        EXPECT_EQ(built, pushed);
        EXPECT_EQ(built.size(), rank);
        EXPECT_EQ(built.empty(), rank == 0);
        EXPECT_EQ(built.to_vector(), sizes);

        shape copy = built;
        EXPECT_EQ(copy, sizes);
        shape moved = std::move(copy);
        EXPECT_EQ(moved, sizes);
        EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from shape is empty

        shape target{1, 2, 3, 4, 5, 6, 7, 8, 9};
        target = built;
        EXPECT_EQ(target, sizes);
        target = shape{5};
        EXPECT_EQ(target, std::vector<std::int32_t>{5});
        target = built;
        target = *&target;
        target.assign(target);
        EXPECT_EQ(target, sizes);  // assigned its own sizes
    }
}

TEST(array_shape, equal_only_with_the_same_sizes_in_order)
{
    const shape s{3, 4};
    EXPECT_FALSE(s == (std::vector<std::int32_t>{4, 3}));
    EXPECT_FALSE(s == (std::vector<std::int32_t>{3, 4, 1}));
    EXPECT_FALSE(s == shape{});
    shape changed = s;
    changed[1] = 5;
    EXPECT_EQ(changed, (std::vector<std::int32_t>{3, 5}));
    EXPECT_EQ(changed.front(), 3);
    EXPECT_EQ(changed.back(), 5);
}

}  // namespace
