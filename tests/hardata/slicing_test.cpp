/*
 * Checks how an array is cut into slices of at most maxwrt values. Leading dimensions that fit
 * stay whole, the next one is cut into ranges, and the slices repeat for each index of the
 * dimensions above it. Each case gives sizes and a limit and compares the slice count, the values
 * per slice and the index ranges, stored as seven (first, last) pairs per slice.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hardata/har_data_write_methods.h"

namespace {

struct slice_case {
    const char* name;
    std::int32_t acdim;
    std::vector<std::int64_t> sizes;
    std::int64_t maxwrt;
    std::vector<std::int32_t> nwrites;
    // Expected (first, last) pairs of each slice for dimensions 1..acdim.
    std::vector<std::vector<std::int32_t>> ranges;
};

TEST(compute_appropriate_slice, cuts_the_arrays)
{
    // With 100 x 100 and a limit of 3996, 39 whole columns fit (3900 values), so the slices end at
    // columns 39, 78 and 100, the last with 22 columns. With 3000 x 5 x 2 and 7996, two columns
    // fit; the fifth column goes alone, and slices do not run on into the next layer.
    const std::vector<slice_case> cases = {
        {"5000 x 2", 2, {5000, 2}, 3996, {3996, 1004, 3996, 1004},
         {{1, 3996, 1, 1}, {3997, 5000, 1, 1}, {1, 3996, 2, 2}, {3997, 5000, 2, 2}}},
        {"100 x 100", 2, {100, 100}, 3996, {3900, 3900, 2200},
         {{1, 100, 1, 39}, {1, 100, 40, 78}, {1, 100, 79, 100}}},
        {"50 x 40 x 10", 3, {50, 40, 10}, 7996, {6000, 6000, 6000, 2000},
         {{1, 50, 1, 40, 1, 3}, {1, 50, 1, 40, 4, 6}, {1, 50, 1, 40, 7, 9}, {1, 50, 1, 40, 10, 10}}},
        {"3000 x 5 x 2", 3, {3000, 5, 2}, 7996, {6000, 6000, 3000, 6000, 6000, 3000},
         {{1, 3000, 1, 2, 1, 1}, {1, 3000, 3, 4, 1, 1}, {1, 3000, 5, 5, 1, 1},
          {1, 3000, 1, 2, 2, 2}, {1, 3000, 3, 4, 2, 2}, {1, 3000, 5, 5, 2, 2}}},
        {"2 x 3 x 4 x 5 whole", 4, {2, 3, 4, 5}, 120, {120}, {{1, 2, 1, 3, 1, 4, 1, 5}}},
        {"no dimensions", 0, {1}, 1, {1}, {{}}},
        {"size-1 dimensions above the cut", 3, {10, 20, 1}, 200, {200}, {{1, 10, 1, 20, 1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The function is given seven sizes, so unused dimensions are filled with 1.
        std::vector<std::int64_t> seven(7, 1);
        std::copy(c.sizes.begin(), c.sizes.end(), seven.begin());
        std::vector<std::int32_t> st_end_pos, nwrites;
        std::int32_t nrec = 0;
        har_data_write_methods::compute_appropriate_slice(c.acdim, seven, c.maxwrt, st_end_pos, nwrites, nrec);
        EXPECT_EQ(nrec, static_cast<std::int32_t>(c.nwrites.size()));
        EXPECT_EQ(nwrites, c.nwrites);
        // An ASSERT, because the loop below takes iterators from this array at fixed distances.
        ASSERT_EQ(st_end_pos.size(), 14 * c.nwrites.size());
        for (std::size_t i = 0; i < c.ranges.size(); ++i) {
            std::vector<std::int32_t> want = c.ranges[i];
            // Dimensions beyond acdim are expected to hold the range 1 to 1.
            want.resize(14, 1);
            EXPECT_EQ(std::vector<std::int32_t>(st_end_pos.begin() + static_cast<std::ptrdiff_t>(14 * i),
                                                st_end_pos.begin() + static_cast<std::ptrdiff_t>(14 * i + 14)),
                      want)
                << "slice " << i + 1;
        }
    }
}

TEST(compute_appropriate_slice, prefix_product_gives_one_slice_per_column)
{
    std::vector<std::int64_t> seven{10, 20, 1, 1, 1, 1, 1};
    std::vector<std::int32_t> st_end_pos, nwrites;
    std::int32_t nrec = 0;
    // The limit equals the first size, so exactly one column fits in a slice.
    har_data_write_methods::compute_appropriate_slice(2, seven, 10, st_end_pos, nwrites, nrec);
    EXPECT_EQ(nrec, 20);
    EXPECT_EQ(nwrites, std::vector<std::int32_t>(20, 10));
    // Slice 20 starts at element 14 * 19 = 266; the two values after its first pair are the range
    // of dimension 2.
    EXPECT_EQ(st_end_pos[14 * 19 + 2], 20);
    EXPECT_EQ(st_end_pos[14 * 19 + 3], 20);
}

}  // namespace
