/*
 * Runs the array writers on a test unit and compares the file byte for byte with blocks composed
 * by hand. A case sets up an array and an indexer, obtains the count of non-blank or non-zero
 * elements from compute_sparsity or gives it directly, and passes a writer call to written, which
 * returns the file's contents. The expected bytes fix how blocks split into records, how values
 * convert and what counts as empty. The sparse form relies on that count being right, so it has to
 * be known before the write. Failing writes go through run_to_stop instead, so that the code and
 * the report can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "hardata/har_data_write_c_c.h"
#include "hardata/har_data_write_d_d.h"
#include "hardata/har_data_write_d_i.h"
#include "hardata/har_data_write_d_r.h"
#include "hardata/har_data_write_i_i.h"
#include "hardata/har_data_write_l_l.h"
#include "hardata/har_data_write_r_i.h"
#include "hardata/har_data_write_r_r.h"
#include "hardata/har_data_write_s_c.h"
#include "test_records.h"

namespace {

using namespace test_records;
using indexing_types::indexer_ptr;
using indexing_types::whole_array_indexer;

// Takes a vector by value so that a test can write whole({3, 4}); the first dimension varies
// fastest.
indexer_ptr whole(std::vector<std::int32_t> dims) { return whole_array_indexer(dims); }

// The bytes a writer call leaves on a fresh file.
std::string written(const std::function<void(std::int32_t)>& write)
{
    // Each call gets a new empty file, so the result holds just what this one writer call
    // produced.
    unit_file f;
    EXPECT_TRUE(f.connected());
    write(test_unit);
    return f.contents();
}

std::vector<float> iota_reals(std::size_t n)
{
    std::vector<float> v(n);
    // The added half keeps all values non-zero and distinct: 0.5, 1.5, 2.5 and so on.
    for (std::size_t k = 0; k < n; ++k) v[k] = static_cast<float>(k) + 0.5f;
    return v;
}

// A full record of 4-byte reals.
std::string full_reals(std::int64_t nrec, std::int64_t first, const std::vector<float>& vals)
{
    bytes b = v3_head(nrec, static_cast<std::int64_t>(vals.size()), first);
    for (const float v : vals) b.f32(v);
    return record(b);
}

TEST(v3_writers, real_matrix_full_is_one_record)
{
    const auto v = iota_reals(12);
    auto ix = whole({3, 4});
    const auto got = written([&](std::int32_t u) { har_data_write_r_r::write_header_r_r(u, v, *ix, 0, false); });
    // 8 bytes of length words, a 32-byte head and 12 values of 4 bytes make 88. The count passed
    // to the writer is 0, yet all twelve values are expected: the full form does not depend on it.
    EXPECT_EQ(got.size(), 88u);
    EXPECT_EQ(got, full_reals(1, 1, v));
    // The indexer must be back at its start, because callers use the same one for the sparsity
    // count and then for the write.
    EXPECT_EQ(ix->offset, ix->initial_offset);
    EXPECT_FALSE(ix->at_end) << "the writer restarts the indexer";
}

TEST(v3_writers, empty_full_and_empty_sparse_give_one_empty_record)
{
    const std::vector<float> none;
    const std::vector<float> zeros(5, 0.0f);
    auto empty = whole({4, 0});
    auto five = whole({5});
    // A full block of no elements and a sparse block of five zeros give the same bytes: one
    // record, the last of its block, with count 0.
    const std::string one_empty = record(v3_head(1, 0, 1));
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_r_r::write_header_r_r(u, none, *empty, 0, false); }),
              one_empty);
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_r_r::write_header_r_r(u, zeros, *five, 0, true); }),
              one_empty);
}

TEST(v3_writers, full_records_split_at_7996_values)
{
    struct split_case {
        std::size_t n;
        std::vector<std::size_t> counts;
    };
    // 7996 values fill one record, 7997 put a single value in a second, and 15992 fill exactly two
    // with no empty record behind them.
    for (const auto& c : {split_case{7996, {7996}}, split_case{7997, {7996, 1}}, split_case{15992, {7996, 7996}}}) {
        SCOPED_TRACE(c.n);
        const auto v = iota_reals(c.n);
        auto ix = whole({static_cast<std::int32_t>(c.n)});
        std::string want;
        std::size_t first = 0;
        for (std::size_t r = 0; r < c.counts.size(); ++r) {
            // Records to come count down to 1 and the first ordinal moves on by the values
            // written: for 7997 values the heads say 2 and 1, starting at 1 and 7997.
            want += full_reals(static_cast<std::int64_t>(c.counts.size() - r), static_cast<std::int64_t>(first + 1),
                               std::vector<float>(v.begin() + static_cast<std::ptrdiff_t>(first),
                                                  v.begin() + static_cast<std::ptrdiff_t>(first + c.counts[r])));
            first += c.counts[r];
        }
        EXPECT_EQ(written([&](std::int32_t u) { har_data_write_r_r::write_header_r_r(u, v, *ix, 0, false); }), want);
    }
}

TEST(v3_writers, eight_byte_values_take_7996_per_record)
{
    std::vector<double> v(7996, 2.25);
    auto ix = whole({7996});
    const auto got = written([&](std::int32_t u) { har_data_write_d_d::write_header_d_d(u, v, *ix, 0, false); });
    bytes b = v3_head(1, 7996, 1);
    for (const double x : v) b.f64(x);
    EXPECT_EQ(got, record(b));
    // The limit is a number of values, not of bytes: 7996 values of 8 bytes plus the 32-byte head
    // give a length word of 64000, twice the value bytes of a 4-byte record.
    EXPECT_EQ(har_records::get_le<std::int32_t>(reinterpret_cast<const std::byte*>(got.data())), 64000);
}

TEST(v3_writers, sparse_records_split_at_3996_entries)
{
    // 3997 non-zero values among zeros: positions are walking-order ordinals.
    std::vector<float> v(2 * 3997, 0.0f);
    // Puts the values at zero-based offsets 1, 3, 5 and so on, which are the 1-based positions 2,
    // 4, 6 in the file.
    for (std::size_t k = 0; k < 3997; ++k) v[2 * k + 1] = static_cast<float>(k + 1);
    auto ix = whole({static_cast<std::int32_t>(v.size())});
    std::int64_t nnz = 0;
    har_data_write_r_r::compute_sparsity_r(v, *ix, nnz);
    ASSERT_EQ(nnz, 3997);
    const auto got = written([&](std::int32_t u) { har_data_write_r_r::write_header_r_r(u, v, *ix, nnz, true); });
    bytes first = v3_head(2, 3996, 1);
    for (std::int64_t k = 0; k < 3996; ++k) first.i64(2 * k + 2);
    for (std::int64_t k = 0; k < 3996; ++k) first.f32(static_cast<float>(k + 1));
    // The first ordinal counts stored entries, so it is 3997 here, while the entry's position in
    // the array is 7994.
    bytes second = v3_head(1, 1, 3997);
    second.i64(2 * 3997).f32(3997.0f);
    // Each entry takes 8 bytes for its position and 4 for its value: 32 + 3996 * 12 = 47984, and
    // 32 + 12 = 44 for the last one.
    EXPECT_EQ(first.str().size(), 47984u);
    EXPECT_EQ(second.str().size(), 44u);
    EXPECT_EQ(got, record(first) + record(second));
}

TEST(v3_writers, nan_is_kept_and_minus_zero_is_not)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Minus zero compares equal to zero and is dropped, whereas NaN compares unequal to everything
    // and is stored. That leaves positions 2 and 4, and the byte comparison also demands an
    // unchanged NaN.
    const std::vector<float> v{0.0f, nan, -0.0f, 3.0f};
    auto ix = whole({4});
    std::int64_t nnz = 0;
    har_data_write_r_r::compute_sparsity_r(v, *ix, nnz);
    EXPECT_EQ(nnz, 2);
    const auto got = written([&](std::int32_t u) { har_data_write_r_r::write_header_r_r(u, v, *ix, nnz, true); });
    bytes b = v3_head(1, 2, 1);
    b.i64(2).i64(4).f32(nan).f32(3.0f);
    EXPECT_EQ(got, record(b));
}

TEST(v3_writers, conversions_round_as_the_members_say)
{
    const std::vector<float> halves{2.5f, -2.5f, 0.49999997f, 0.3f};
    const std::vector<double> wide{0.1, 16777217.0, -1.5};
    auto four = whole({4});
    auto three = whole({3});
    bytes ints = v3_head(1, 4, 1);
    // Halves go away from zero, so 2.5 and -2.5 become 3 and -3; 0.49999997 and 0.3 fall to 0.
    ints.i32(3).i32(-3).i32(0).i32(0);
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_r_i::write_header_r_i(u, halves, *four, 0, false); }),
              record(ints));
    bytes reals = v3_head(1, 3, 1);
    // 16777217 has no 4-byte form and lies midway between two neighbours; the even one, 16777216,
    // is expected.
    reals.f32(0.1f).f32(16777216.0f).f32(-1.5f);
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_d_r::write_header_d_r(u, wide, *three, 0, false); }),
              record(reals));
    // An 8-byte real written as an integer is rounded directly.
    bytes direct = v3_head(1, 3, 1);
    direct.i32(0).i32(16777217).i32(-2);
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_d_i::write_header_d_i(u, wide, *three, 0, false); }),
              record(direct));
}

TEST(v3_writers, logical_sparse_stores_one)
{
    const std::vector<std::int32_t> v{0, 7, 0, -1};
    auto ix = whole({4});
    bytes b = v3_head(1, 2, 1);
    // Both 7 and -1 count as true and are stored as 1, so the original integers do not survive the
    // write.
    b.i64(2).i64(4).i32(1).i32(1);
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_l_l::write_header_l_l(u, v, *ix, 2, true); }), record(b));
}

TEST(v3_writers, scattered_selection_writes_like_a_packed_one)
{
    std::vector<std::int32_t> big(12);
    for (std::size_t k = 0; k < big.size(); ++k) big[k] = static_cast<std::int32_t>(k + 1);
    indexer_ptr ix;
    indexing_types::indexer_init(ix, std::vector<std::int32_t>{4, 3}, std::vector<std::int32_t>{2, 2},
                                 std::vector<std::int32_t>{2, 2});
    // Rows 2 and 3 of 4 leave gaps between the selected columns. The test goes on only if the
    // indexer reports 0 here, so that it does exercise a selection that is not packed.
    ASSERT_EQ(ix->nmemcontdim, 0);
    // The array holds 1 to 12 column by column, so the selection at offsets 5, 6, 9 and 10 has
    // these values. All four are non-zero, which makes the count of 4 right for the sparse form.
    const std::vector<std::int32_t> packed{6, 7, 10, 11};
    auto pix = whole({2, 2});
    for (const bool sparse : {false, true}) {
        EXPECT_EQ(written([&](std::int32_t u) { har_data_write_i_i::write_header_i_i(u, big, *ix, 4, sparse); }),
                  written([&](std::int32_t u) { har_data_write_i_i::write_header_i_i(u, packed, *pix, 4, sparse); }));
    }
}

TEST(v3_writers, wrong_count_stops_after_the_records)
{
    const std::vector<float> v{1, 2, 3, 4, 5, 6};
    auto ix = whole({6});
    unit_file f;
    // Six non-zero values are announced as five. The stop comes after the writing, and its report
    // names the routine for the sparse form.
    const auto r = run_to_stop([&] { har_data_write_r_r::write_header_r_r(test_unit, v, *ix, 5, true); });
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(r.out.find("Total output /= WriteSize"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("write_header_r_r_sparse"), std::string::npos) << r.out;
    bytes first = v3_head(1, 5, 1);
    for (int k = 1; k <= 5; ++k) first.i64(k);
    for (int k = 1; k <= 5; ++k) first.f32(static_cast<float>(k));
    // The announced five entries fill a record marked as the last, so the sixth goes into one with
    // 0 records to come.
    bytes second = v3_head(0, 1, 6);
    second.i64(6).f32(6.0f);
    EXPECT_EQ(f.contents(), record(first) + record(second));
}

TEST(v3_writers, fixed_length_strings)
{
    const std::string chars = "ab   " "     " "c    ";
    std::vector<char> v(chars.begin(), chars.end());
    auto ix = whole({5, 3});
    std::int64_t nnz = 0;
    // An all-blank string counts as empty, which leaves the first and third.
    har_data_write_c_c::compute_sparsity_c(v, *ix, nnz);
    EXPECT_EQ(nnz, 2);
    bytes full = v3_head(1, 3, 1);
    // Trailing blanks are not stored: "ab   " becomes length 2 and "ab", and the blank string a
    // length of 0 with no text.
    full.i32(2).text("ab").i32(0).i32(1).text("c");
    EXPECT_EQ(full.str().size(), 47u);
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_c_c::write_header_c_c(u, v, *ix, nnz, false); }),
              record(full));
    bytes sparse = v3_head(1, 2, 1);
    sparse.i64(1).i64(3).i32(2).text("ab").i32(1).text("c");
    EXPECT_EQ(sparse.str().size(), 59u);
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_c_c::write_header_c_c(u, v, *ix, nnz, true); }),
              record(sparse));
    const std::vector<char> blank(10, ' ');
    auto two = whole({5, 2});
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_c_c::write_header_c_c(u, blank, *two, 0, true); }),
              record(v3_head(1, 0, 1)));
}

TEST(v3_writers, many_sparse_strings_split_with_matching_lengths)
{
    // 6000 strings of length 10, every other one blank: 3000 stored, at most
    // 29996 / (10 + 12) = 1363 to a sparse record.
    const std::size_t n = 6000;
    std::vector<char> v(n * 10, ' ');
    // Each stored string has a letter, two blanks and a z, so its text is four characters long:
    // inner blanks stay and the trailing six go.
    for (std::size_t s = 0; s < n; s += 2) v[s * 10] = static_cast<char>('a' + s % 26), v[s * 10 + 3] = 'z';
    auto ix = whole({10, static_cast<std::int32_t>(n)});
    std::int64_t nnz = 0;
    har_data_write_c_c::compute_sparsity_c(v, *ix, nnz);
    ASSERT_EQ(nnz, 3000);
    const auto got = written([&](std::int32_t u) { har_data_write_c_c::write_header_c_c(u, v, *ix, nnz, true); });
    std::string want;
    std::int64_t stored = 0;
    std::int64_t nrec = 3;
    // The split follows the declared length of 10, although just 4 characters are stored. The 12
    // added to it are an 8-byte position and a 4-byte length, and 1363 + 1363 + 274 gives the 3000
    // entries.
    for (const std::int64_t count : {1363, 1363, 274}) {
        bytes b = v3_head(nrec--, count, stored + 1);
        // The non-blank strings have even zero-based indexes, hence odd positions 1, 3, 5 that run
        // on across the records.
        for (std::int64_t e = 0; e < count; ++e) b.i64(2 * (stored + e) + 1);
        for (std::int64_t e = 0; e < count; ++e) {
            const auto s = static_cast<std::size_t>(2 * (stored + e));
            b.i32(4).text(std::string_view(v.data() + s * 10, 4));
        }
        want += record(b);
        stored += count;
    }
    EXPECT_EQ(got, want);
}

TEST(v3_writers, str_values_full_and_sparse)
{
    std::vector<m_str::str> v{m_str::str(""), m_str::str("   "), m_str::str("x")};
    auto ix = whole({3});
    std::int64_t nnz = 0;
    std::int32_t max_len = 0;
    har_data_write_s_c::compute_sparsity_s(v, *ix, nnz, max_len);
    // Unlike fixed-length strings, three blanks are a value here: they are counted, set the
    // longest length to 3 and are written in full. Only the string of length zero is left out in
    // sparse form.
    EXPECT_EQ(nnz, 2);
    EXPECT_EQ(max_len, 3);
    bytes full = v3_head(1, 3, 1);
    full.i32(0).i32(3).text("   ").i32(1).text("x");
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_s_c::write_header_s_c(u, v, *ix, nnz, false, max_len); }),
              record(full));
    bytes sparse = v3_head(1, 2, 1);
    sparse.i64(2).i64(3).i32(3).text("   ").i32(1).text("x");
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_s_c::write_header_s_c(u, v, *ix, nnz, true, max_len); }),
              record(sparse));
}

TEST(v3_writers, failed_write_is_a_write_error_on_the_unit)
{
    // More than the unit's buffer, so that the full disk is met while writing.
    const std::vector<float> v(1 << 19, 1.0f);
    auto ix = whole({1 << 19});
    // On Linux, writes to /dev/full fail for lack of space, although opening it succeeds.
    ASSERT_TRUE(open_stream(test_unit, "/dev/full", false));
    auto full_disk = run_to_stop([&] { har_data_write_r_r::write_header_r_r(test_unit, v, *ix, 0, false); });
    // Must come before the second run, which needs the unit to have no file; both failures are
    // then held to the same code and report.
    platform::units::close(test_unit);
    // A unit without a file.
    auto closed = run_to_stop([&] { har_data_write_r_r::write_header_r_r(test_unit, v, *ix, 0, false); });
    for (const auto* r : {&full_disk, &closed}) {
        EXPECT_EQ(r->code, 1) << "a write error, not an internal error";
        EXPECT_NE(r->out.find("ERROR during write to unit number 61"), std::string::npos) << r->out;
        EXPECT_NE(r->out.find("This happened in routine write_header_r_r_full"), std::string::npos) << r->out;
    }
}

}  // namespace
