// Every memory type through every file type it can be written as and read
// back from, full and sparse, over a table of shapes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hardata/har_data_numeric.h"
#include "hardata/har_data_write_c_c.h"
#include "hardata/har_data_write_d_d.h"
#include "hardata/har_data_write_d_i.h"
#include "hardata/har_data_write_d_r.h"
#include "hardata/har_data_write_i_d.h"
#include "hardata/har_data_write_i_i.h"
#include "hardata/har_data_write_i_r.h"
#include "hardata/har_data_write_l_l.h"
#include "hardata/har_data_write_q_q.h"
#include "hardata/har_data_write_r_d.h"
#include "hardata/har_data_write_r_i.h"
#include "hardata/har_data_write_r_r.h"
#include "hardata/har_data_write_s_c.h"
#include "hardata/header_info_types.h"
#include "hardata/putheaders_v1.h"
#include "test_records.h"

namespace {

using namespace test_records;

// Arguments are the unit, the whole array, the selection, the number of nonzero values in that
// selection, and whether to write the sparse form.
template <class M>
using writer = std::function<void(std::int32_t, std::span<const M>, indexing_types::indexer&, std::int64_t, bool)>;
// The reader gets no nonzero count, but it must be told whether the block is sparse, as the caller
// knows which form was written.
template <class M>
using reader = std::function<void(std::int32_t, std::span<M>, indexing_types::indexer&, bool)>;

// {0} and {3, 0, 2} select nothing, the second through a zero between nonzero sizes. {7997} is one
// more than the 7996 limit used in the slicing cases, and {90, 100} reaches 9000 values over two
// dimensions.
const std::vector<std::vector<std::int32_t>> shapes = {{0}, {7}, {3, 4}, {2, 3, 2}, {7997}, {3, 0, 2}, {90, 100}};

std::int64_t element_count(const std::vector<std::int32_t>& dims)
{
    // Starts at 1 so that an array without dimensions counts as one element, and is 64 bits wide
    // so that the product is not formed in 32-bit arithmetic. A zero size makes the whole count 0.
    std::int64_t n = 1;
    for (const auto d : dims) n *= d;
    return n;
}

// Small integral values with runs of zeros, exact in every type.
template <class M>
std::vector<M> sample(std::int64_t n)
{
    std::vector<M> v(static_cast<std::size_t>(n));
    // The values lie between -20 and 29: k = 0 gives 0, k = 1 gives -19, k = 2 gives -18, k = 3
    // gives 0 again. The value at k = 20 is also zero, through the subtraction, so zeros do not
    // come at every third place alone.
    for (std::int64_t k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = k % 3 == 0 ? M{} : static_cast<M>(k % 50 - 20);
    return v;
}

// Where a reader leaves the unit after an empty selection: after the block
// the writer wrote for it (version 3: its one record of no values), or where
// the block starts (the classic arrays read nothing; their data are read
// from the block's recorded place).
enum class empty_block { read, not_read };

// Writes the same block twice in a row, then reads both back. The second copy shows that a reader
// consumes its block exactly: one byte too many or too few would put the next read at a wrong
// place. The stream positions noted while writing serve as the expected positions while reading.
template <class M>
void round_trip(const char* name, const writer<M>& w, const reader<M>& r, empty_block empty = empty_block::read)
{
    for (const auto& dims : shapes)
        for (const bool sparse : {false, true}) {
            SCOPED_TRACE(std::string(name) + (sparse ? " sparse " : " full ") + std::to_string(element_count(dims)));
            const std::vector<M> v = sample<M>(element_count(dims));
            // One indexer serves the count, both writes and both reads, so each of these calls has
            // to work with an indexer that an earlier call has already walked.
            auto ix = indexing_types::whole_array_indexer(dims);
            // The writer takes this count as given. It is passed for the full form as well, so
            // both forms share one call.
            const std::int64_t nnz = har_data_numeric::count_nonzero<M>(v, *ix);
            unit_file f;
            w(test_unit, v, *ix, nnz, sparse);
            // Where the first block ends and the second begins; it is compared with the unit's
            // position after the first read.
            const std::int64_t second = har_records::stream_position(test_unit);
            w(test_unit, v, *ix, nnz, sparse);
            const std::int64_t end = har_records::stream_position(test_unit);
            // False only for an empty selection with a reader that leaves such blocks alone; the
            // unit is then expected to stay where it was.
            const bool moves = !v.empty() || empty == empty_block::read;
            // Stream positions count from 1, so this is the first byte of the file.
            har_records::stream_seek(test_unit, 1);
            // 77 lies outside the sample's range of -20 to 29, so an element the reader leaves
            // untouched shows up. This matters most for sparse blocks, where the zeros are not
            // stored and the reader has to set them itself.
            std::vector<M> back(v.size(), static_cast<M>(77));
            r(test_unit, back, *ix, sparse);
            EXPECT_EQ(back, v);
            EXPECT_EQ(har_records::stream_position(test_unit), moves ? second : 1) << "after the first block";
            std::vector<M> again(v.size(), static_cast<M>(77));
            // A reader that did not move still stands at the first block, so the test steps over
            // that block to reach the second.
            if (!moves) har_records::stream_seek(test_unit, second);
            r(test_unit, again, *ix, sparse);
            EXPECT_EQ(again, v) << "the second block follows the first";
            EXPECT_EQ(har_records::stream_position(test_unit), moves ? end : second) << "after the second block";
        }
}

TEST(round_trip, version_3_numeric_members)
{
    // The letters name the source first and the destination second. A block written by
    // write_header_r_d therefore comes back through read_header_d_r, which is declared in the
    // header of the opposite pair. The template argument is the type in memory on both sides.
    round_trip<float>("r as r", har_data_write_r_r::write_header_r_r, har_data_write_r_r::read_header_r_r);
    round_trip<float>("r as d", har_data_write_r_d::write_header_r_d, har_data_write_d_r::read_header_d_r);
    round_trip<float>("r as i", har_data_write_r_i::write_header_r_i, har_data_write_i_r::read_header_i_r);
    round_trip<double>("d as d", har_data_write_d_d::write_header_d_d, har_data_write_d_d::read_header_d_d);
    round_trip<double>("d as r", har_data_write_d_r::write_header_d_r, har_data_write_r_d::read_header_r_d);
    round_trip<double>("d as i", har_data_write_d_i::write_header_d_i, har_data_write_i_d::read_header_i_d);
    round_trip<std::int32_t>("i as i", har_data_write_i_i::write_header_i_i, har_data_write_i_i::read_header_i_i);
    round_trip<std::int32_t>("i as r", har_data_write_i_r::write_header_i_r, har_data_write_r_i::read_header_r_i);
    round_trip<std::int32_t>("i as d", har_data_write_i_d::write_header_i_d, har_data_write_d_i::read_header_d_i);
    round_trip<std::int64_t>("q as q", har_data_write_q_q::write_header_q_q, har_data_write_q_q::read_header_q_q);
}

TEST(round_trip, version_1_real_arrays)
{
    // These three writers all put 4-byte reals on file, so each memory type has a reader that
    // converts from real. The sample values are small integers, which a 4-byte real holds exactly,
    // and the comparison can be exact.
    round_trip<float>("RE from r", har_data_write_r_r::write_header_r_r_v1, har_data_write_r_r::read_header_r_r_v1,
                      empty_block::not_read);
    round_trip<double>("RE from d", har_data_write_d_r::write_header_d_r_v1, har_data_write_r_d::read_header_r_d_v1,
                       empty_block::not_read);
    round_trip<std::int32_t>("RE from i", har_data_write_i_r::write_header_i_r_v1,
                             har_data_write_r_i::read_header_r_i_v1, empty_block::not_read);
}

TEST(round_trip, logicals_keep_truth)
{
    const std::vector<std::int32_t> v{0, 1, 0, 1, 1};
    auto ix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{5});
    for (const bool sparse : {false, true}) {
        unit_file f;
        // 3 is the number of true values in v.
        har_data_write_l_l::write_header_l_l(test_unit, v, *ix, 3, sparse);
        har_records::stream_seek(test_unit, 1);
        // 9 is neither 0 nor 1, so the reader must set false elements too, and must give true back
        // as 1.
        std::vector<std::int32_t> back(5, 9);
        har_data_write_l_l::read_header_l_l(test_unit, back, *ix, sparse);
        EXPECT_EQ(back, v);
    }
}

// Strings of fixed length and str values, seven of them and none: each
// block read back leaves the unit after it.
TEST(round_trip, strings_fixed_and_str)
{
    // Covers empty strings, a leading blank, a string shorter than the field and one whose
    // trailing blanks fill the field to exactly 6 characters.
    const std::vector<std::string> seven{"alpha", "", " lead", "b", "", "tail  ", "x"};
    for (const auto& texts : {seven, std::vector<std::string>{}}) {
        const auto n = static_cast<std::int32_t>(texts.size());
        std::vector<char> chars;
        for (const auto& t : texts) {
            std::string padded = t;
            // Every string is blank-filled to 6 characters, the fixed length used for the
            // character array. The longest text has 6 characters, so nothing is cut.
            padded.resize(6, ' ');
            chars.insert(chars.end(), padded.begin(), padded.end());
        }
        std::vector<m_str::str> strs;
        for (const auto& t : texts) strs.emplace_back(t);
        for (const bool sparse : {false, true}) {
            SCOPED_TRACE(std::to_string(n) + (sparse ? " sparse" : " full"));
            {
                unit_file f;
                // For characters the string length is the first dimension, so n = 0 gives the
                // shape {6, 0}. The str indexer further down counts whole strings and has a single
                // dimension.
                auto ix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{6, n});
                std::int64_t nnz = 0;
                // Has to run before the write, which takes nnz as an input.
                har_data_write_c_c::compute_sparsity_c(chars, *ix, nnz);
                har_data_write_c_c::write_header_c_c(test_unit, chars, *ix, nnz, sparse);
                const std::int64_t end = har_records::stream_position(test_unit);
                har_records::stream_seek(test_unit, 1);
                std::vector<char> back(chars.size(), '?');
                har_data_write_c_c::read_header_c_c(test_unit, back, *ix, sparse, 6);
                EXPECT_EQ(back, chars);
                EXPECT_EQ(har_records::stream_position(test_unit), end);
            }
            {
                unit_file f;
                auto ix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{n});
                std::int64_t nnz = 0;
                std::int32_t max_len = 0;
                // Fills in both the nonzero count and the longest length; the writer and the
                // reader are then given the same max_len.
                har_data_write_s_c::compute_sparsity_s(strs, *ix, nnz, max_len);
                har_data_write_s_c::write_header_s_c(test_unit, strs, *ix, nnz, sparse, max_len);
                const std::int64_t end = har_records::stream_position(test_unit);
                har_records::stream_seek(test_unit, 1);
                // A "?" left in any place means the reader skipped that string, which would matter
                // for the empty ones.
                std::vector<m_str::str> back(strs.size(), m_str::str("?"));
                har_data_write_s_c::read_header_c_s(test_unit, back, *ix, sparse, max_len);
                // The comparison includes length: "b" must come back as one character without
                // padding, and "tail  " must keep its two trailing blanks.
                for (std::size_t k = 0; k < texts.size(); ++k) EXPECT_EQ(std::string(back[k].view()), texts[k]);
                EXPECT_EQ(har_records::stream_position(test_unit), end);
            }
        }
    }
}

TEST(round_trip, selection_of_a_larger_array)
{
    // A 3 x 2 block of a 5 x 4 array written, then read into the same block
    // of a zero array: the block comes back, the rest stays zero.
    std::vector<float> big = sample<float>(20);
    // Rows 2 to 4 of columns 3 and 4. Built once and used for both the full and the sparse pass.
    indexing_types::indexer_ptr ix;
    indexing_types::indexer_init(ix, std::vector<std::int32_t>{5, 4}, std::vector<std::int32_t>{2, 3},
                                 std::vector<std::int32_t>{3, 2});
    for (const bool sparse : {false, true}) {
        unit_file f;
        // Counts within the selection only. The block holds -9, 0, -7 and -4, -3, 0, so the count
        // is 4, whatever the rest of big contains.
        const std::int64_t nnz = har_data_numeric::count_nonzero<float>(big, *ix);
        har_data_write_r_r::write_header_r_r(test_unit, big, *ix, nnz, sparse);
        har_records::stream_seek(test_unit, 1);
        std::vector<float> back(20, 0.0f);
        har_data_write_r_r::read_header_r_r(test_unit, back, *ix, sparse);
        for (std::size_t k = 0; k < 20; ++k) {
            // Zero-based row and column of element k, while the indexer's offsets count from 1:
            // offsets {2, 3} become row 1 and column 2. For example, k = 11 is row 1, column 2,
            // the first element of the block.
            const std::size_t row = k % 5, col = k / 5;
            const bool inside = row >= 1 && row <= 3 && col >= 2 && col <= 3;
            EXPECT_EQ(back[k], inside ? big[k] : 0.0f) << k;
        }
    }
}

// Builds a header around an array that the caller made from its own vector. Callers keep that
// vector alive for as long as they use the header.
header_info_types::header_info_ptr matrix_header(std::vector<std::int32_t> dims, data_container_types::data_array array)
{
    header_info_types::header_info_ptr h;
    header_info_types::header_info_init(h);
    data_container_types::set_data_args a;
    a.array = std::move(array);
    a.data_dim = std::move(dims);
    header_info_types::set_header_data(*h, true, a);
    return h;
}

TEST(round_trip, classic_matrices_and_strings)
{
    // {5000, 2} is too long for one column per record and {100, 100} groups whole columns, so both
    // need several records. {3, 1} fits in one.
    for (const auto& dims : std::vector<std::vector<std::int32_t>>{{5000, 2}, {100, 100}, {3, 1}, {0, 5}}) {
        SCOPED_TRACE(element_count(dims));
        std::vector<float> r = sample<float>(element_count(dims));
        std::vector<std::int32_t> i = sample<std::int32_t>(element_count(dims));
        auto hr = matrix_header(dims, data_container_types::data_array::real4(r));
        auto hi = matrix_header(dims, data_container_types::data_array::int4(i));
        unit_file f;
        putheaders_v1::write_header_2r(test_unit, *hr);
        putheaders_v1::write_header_2i(test_unit, *hi);
        // A third block behind the integer one, so that each read has to stop exactly where the
        // next block starts.
        putheaders_v1::write_header_2r(test_unit, *hr);
        har_records::stream_seek(test_unit, 1);
        auto ix = indexing_types::whole_array_indexer(dims);
        std::vector<float> r_back(r.size(), 9.0f);
        std::vector<std::int32_t> i_back(i.size(), 9);
        std::vector<double> d_back(r.size(), 9.0);
        // For {0, 5} only the three writes are exercised.
        if (element_count(dims) == 0) continue;   // an empty matrix reads no record
        putheaders_v1::read_header_2r(test_unit, r_back, *ix);
        putheaders_v1::read_header_2i(test_unit, i_back, *ix);
        putheaders_v1::read_header_2r_d(test_unit, d_back, *ix);
        EXPECT_EQ(r_back, r);
        EXPECT_EQ(i_back, i);
        // Widening a 4-byte real to 8 bytes is exact, so the double result can be compared with
        // the widened original.
        EXPECT_EQ(std::vector<double>(r.begin(), r.end()), d_back);
    }
    // 36000 characters do not fit in one string record. With at most 29996 characters and 12 per
    // string, a record takes 2499 strings, leaving 501 for the second.
    std::vector<char> chars(3000 * 12);
    // 26 letters do not divide evenly into strings of 12, so neighbouring strings differ: they
    // start with 'a', 'm', 'y' and so on, and a shifted string is noticed.
    for (std::size_t k = 0; k < chars.size(); ++k) chars[k] = static_cast<char>('a' + k % 26);
    header_info_types::header_info_ptr h;
    header_info_types::header_info_init(h);
    data_container_types::set_data_args a;
    a.array = data_container_types::data_array::chars(chars);
    // The header counts strings here and gives the length apart in c_len, while the indexer for
    // reading takes both as dimensions, {12, 3000}.
    a.data_dim = std::vector<std::int32_t>{3000};
    a.c_len = 12;
    header_info_types::set_header_data(*h, true, a);
    unit_file f;
    putheaders_v1::write_header_1c(test_unit, *h);
    har_records::stream_seek(test_unit, 1);
    std::vector<char> back(chars.size(), ' ');
    auto ix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{12, 3000});
    putheaders_v1::read_header_1c(test_unit, back, *ix);
    EXPECT_EQ(back, chars);
}

}  // namespace
