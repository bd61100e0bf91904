// A selection made of short runs of a larger array crosses record boundaries
// in the middle of runs. The file must hold exactly the bytes that the same
// values give when written from a contiguous array, and reading it back
// through the selection must fill the selected elements only.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "hardata/har_data_numeric.h"
#include "hardata/har_data_write_d_r.h"
#include "hardata/har_data_write_i_r.h"
#include "hardata/har_data_write_r_d.h"
#include "hardata/har_data_write_r_i.h"
#include "hardata/har_data_write_r_r.h"
#include "hardata/indexing_types.h"
#include "test_records.h"

namespace {

using namespace test_records;

template <class M>
using writer = std::function<void(std::int32_t, std::span<const M>, indexing_types::indexer&, std::int64_t, bool)>;
template <class M>
using reader = std::function<void(std::int32_t, std::span<M>, indexing_types::indexer&, bool)>;

// Columns 2..8 of each 7 x 10 layer of a 7 x 10 x 300 array: 14700 values
// in runs of 7.
constexpr std::int32_t rows = 7;
// Dimensions count from 1 with the first varying fastest, so picking 7 of 10 columns leaves a gap
// of three columns between layers.
constexpr std::int32_t cols = 10;
constexpr std::int32_t layers = 300;
constexpr std::int32_t first_col = 2;
constexpr std::int32_t picked_cols = 7;

// Tells from the zero-based position whether an element belongs to the selection, independently of
// the indexer under test. Position 7 is column 2 and is picked; position 56 is column 9 and is
// not.
bool picked(std::size_t k)
{
    const auto col = static_cast<std::int32_t>(k / rows % cols) + 1;
    return col >= first_col && col < first_col + picked_cols;
}

template <class M>
std::string written(const writer<M>& w, std::span<const M> array, indexing_types::indexer& ix, bool sparse)
{
    // Counted through the same indexer that the write uses, so the count covers the selection and
    // not the whole array.
    const std::int64_t nnz = har_data_numeric::count_nonzero<M>(array, ix);
    unit_file f;
    w(test_unit, array, ix, nnz, sparse);
    // The temporary file goes away on return, which frees the unit for the next file.
    return f.contents();
}

template <class M>
void strided_as_contiguous(const char* name, const writer<M>& w, const reader<M>& r)
{
    std::vector<M> big(static_cast<std::size_t>(rows * cols * layers));
    std::vector<M> gathered;
    for (std::size_t k = 0; k < big.size(); ++k) {
        // Values run from -50 to about 318 in steps of 0.37, so most are not exact in a 4-byte
        // real. Every fifth is zero, which gives the sparse form something to leave out.
        big[k] = k % 5 == 0 ? M{} : static_cast<M>(static_cast<double>(k % 997) * 0.37 - 50.0);
        // Walking k upwards visits the picked elements in the order the indexer does, so gathered
        // is the contiguous twin of the selection.
        if (picked(k)) gathered.push_back(big[k]);
    }
    indexing_types::indexer_ptr strided;
    indexing_types::indexer_init(strided, std::vector<std::int32_t>{rows, cols, layers},
                                 std::vector<std::int32_t>{1, first_col, 1},
                                 std::vector<std::int32_t>{rows, picked_cols, layers});
    // Same shape as the selection, but over the 14700 gathered values, so the two files must agree
    // in their recorded sizes as well.
    auto whole = indexing_types::whole_array_indexer(std::vector<std::int32_t>{rows, picked_cols, layers});
    for (const bool sparse : {false, true}) {
        SCOPED_TRACE(std::string(name) + (sparse ? " sparse" : " full"));
        const std::string from_runs = written<M>(w, big, *strided, sparse);
        EXPECT_EQ(from_runs, written<M>(w, gathered, *whole, sparse));
        // Reads the bytes written from the strided selection, starting at the beginning of the
        // file.
        unit_file f(from_runs);
        std::vector<M> back(big.size(), M{});
        r(test_unit, back, *strided, sparse);
        for (std::size_t k = 0; k < big.size(); ++k) {
            // The file holds 4-byte reals, so a double comes back rounded to that precision.
            // Elements outside the selection must keep the zero they started with.
            const M expected = picked(k) ? static_cast<M>(static_cast<float>(big[k])) : M{};
            // An ASSERT, so a misplaced run reports its first wrong element instead of thousands.
            ASSERT_EQ(back[k], expected) << k;
        }
    }
}

TEST(strided_runs, give_the_bytes_of_a_contiguous_array)
{
    strided_as_contiguous<float>("r as r", har_data_write_r_r::write_header_r_r, har_data_write_r_r::read_header_r_r);
    strided_as_contiguous<double>("d as r", har_data_write_d_r::write_header_d_r, har_data_write_r_d::read_header_r_d);
    strided_as_contiguous<std::int32_t>("i as r", har_data_write_i_r::write_header_i_r,
                                        har_data_write_r_i::read_header_r_i);
    // The classic layout cuts the data into records differently, so the same check is repeated for
    // its writers and readers.
    strided_as_contiguous<float>("RE from r", har_data_write_r_r::write_header_r_r_v1,
                                 har_data_write_r_r::read_header_r_r_v1);
    strided_as_contiguous<double>("RE from d", har_data_write_d_r::write_header_d_r_v1,
                                  har_data_write_r_d::read_header_r_d_v1);
    strided_as_contiguous<std::int32_t>("RE from i", har_data_write_i_r::write_header_i_r_v1,
                                        har_data_write_r_i::read_header_r_i_v1);
}

}  // namespace
