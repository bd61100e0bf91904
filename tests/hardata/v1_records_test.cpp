/*
 * Compares the bytes of the classic (version 1) records with expected bytes assembled field by
 * field, for integer and real matrices, strings and RE arrays in full and sparse form. The write
 * tests build a header or an indexer, run a writer on a temporary file through written(), and
 * compare the whole content. The later tests go the other way: they hand the readers damaged
 * files, or an array too small for the data, and require the run to stop with a given message.
 * Records carry a count of those still to come, the record itself included, which ends at 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "hardata/har_data_write_d_r.h"
#include "hardata/har_data_write_i_r.h"
#include "hardata/har_data_write_r_d.h"
#include "hardata/har_data_write_r_i.h"
#include "hardata/har_data_write_r_r.h"
#include "hardata/header_info_types.h"
#include "hardata/putheaders_v1.h"
#include "test_records.h"

namespace {

using namespace test_records;
using data_container_types::data_array;
using data_container_types::set_data_args;
using header_info_types::header_info_ptr;

// Runs one writer on an empty file and returns all the bytes. contents() closes the unit before
// reading the file, so nothing can be written after it.
std::string written(const std::function<void(std::int32_t)>& write)
{
    unit_file f;
    EXPECT_TRUE(f.connected());
    write(test_unit);
    return f.contents();
}

// The factory is passed as a pointer because it differs by element type while the other steps are
// the same. It gets a span over v with an empty owner, so the caller keeps v alive while the
// header is in use.
template <class T>
header_info_ptr header_with(std::vector<T>& v, std::vector<std::int32_t> dims, data_array (*make)(std::span<T>, std::shared_ptr<void>))
{
    header_info_ptr h;
    header_info_types::header_info_init(h);
    set_data_args a;
    a.array = make(v, {});
    a.data_dim = std::move(dims);
    header_info_types::set_header_data(*h, true, a);
    return h;
}

header_info_ptr chars_header(std::vector<char>& v, std::int32_t len, std::int32_t count)
{
    header_info_ptr h;
    header_info_types::header_info_init(h);
    set_data_args a;
    a.array = data_array::chars(v);
    // The dimension counts strings, not characters; v holds len * count characters.
    a.data_dim = std::vector<std::int32_t>{count};
    a.c_len = len;
    header_info_types::set_header_data(*h, true, a);
    return h;
}

// A 2I or 2R record.
bytes matrix_record(std::int32_t nrec, std::int32_t d1, std::int32_t d2, std::vector<std::int32_t> ranges)
{
    // Ranges are first and last index of dimension 1, then of dimension 2. The values follow,
    // added by the caller.
    bytes b;
    b.blanks(4).i32(nrec).i32(d1).i32(d2);
    for (const auto r : ranges) b.i32(r);
    return b;
}

TEST(v1_records, integer_one_by_one)
{
    std::vector<std::int32_t> v{42};
    auto h = header_with(v, {1, 1}, &data_array::int4);
    auto want = matrix_record(1, 1, 1, {1, 1, 1, 1});
    want.i32(42);
    EXPECT_EQ(written([&](std::int32_t u) { putheaders_v1::write_header_2i(u, *h); }), record(want));
    // 4 blanks, three integers, four range integers and one value: 4 + 12 + 16 + 4 = 36 bytes.
    EXPECT_EQ(want.str().size(), 36u);
}

TEST(v1_records, real_matrix_empty_and_without_dimensions)
{
    // An empty matrix still gets one record. Its empty dimension appears as the range 1 to 0, and
    // no values follow.
    std::vector<float> none;
    auto empty = header_with(none, {0, 5}, &data_array::real4);
    EXPECT_EQ(written([&](std::int32_t u) { putheaders_v1::write_header_2r(u, *empty); }),
              record(matrix_record(1, 0, 5, {1, 0, 1, 5})));
    std::vector<float> one{2.5f};
    auto plain = header_with(one, {1}, &data_array::real4);
    // With the dimensions for the file removed, the single value is written as a 1 x 1 matrix.
    plain->onfile_dim.reset();
    auto want = matrix_record(1, 1, 1, {1, 1, 1, 1});
    want.f32(2.5f);
    EXPECT_EQ(written([&](std::int32_t u) { putheaders_v1::write_header_2r(u, *plain); }), record(want));
}

TEST(v1_records, real_matrix_splits_into_slices)
{
    std::vector<float> v(10000);
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k);
    auto h = header_with(v, {5000, 2}, &data_array::real4);
    std::string want;
    const std::vector<std::vector<std::int32_t>> ranges{
        {1, 3996, 1, 1}, {3997, 5000, 1, 1}, {1, 3996, 2, 2}, {3997, 5000, 2, 2}};
    // Runs on through all four records, since the slices follow each other in memory order: 3996 +
    // 1004 values make up one column of 5000.
    std::size_t at = 0;
    for (std::size_t r = 0; r < 4; ++r) {
        // The count falls from 4 to 1 over the records, while every record repeats the full size
        // 5000 x 2.
        auto b = matrix_record(static_cast<std::int32_t>(4 - r), 5000, 2, ranges[r]);
        const std::size_t n = r % 2 == 0 ? 3996 : 1004;
        for (std::size_t k = 0; k < n; ++k) b.f32(v[at++]);
        want += record(b);
    }
    EXPECT_EQ(written([&](std::int32_t u) { putheaders_v1::write_header_2r(u, *h); }), want);
}

// 8-byte reals and 4-byte integers in memory go to file as the nearest
// 4-byte real, a tie to the even one.
TEST(v1_records, real_matrix_from_wider_or_integer_memory_values)
{
    const double tiny = std::ldexp(1.0, -24);  // half a unit in the last place of 1.0f
    // The first value is a tie between 1 and 1 + 2^-23 and goes down to the even 1. The second, 1
    // + 3 * 2^-24, is a tie that goes up to 1 + 2^-22. The third lies just above a tie, so it
    // rounds up to 1 + 2^-23. The last is too small for a 4-byte real and becomes 0.
    std::vector<double> d{1.0 + tiny, 1.0 + 3 * tiny, 1.0 + tiny + std::ldexp(1.0, -40), 0.1, -2.5, 1e-50};
    const std::vector<float> d_on_file{1.0f, 1.0f + std::ldexp(1.0f, -22), 1.0f + std::ldexp(1.0f, -23), 0.1f,
                                       -2.5f, 0.0f};
    // Above 2^24 a 4-byte real holds only even integers. 16777217 ties down to 16777216, and
    // 16777219 ties up to 16777220.
    std::vector<std::int32_t> i{16777217, 16777219, -7};
    const std::vector<float> i_on_file{16777216.0f, 16777220.0f, -7.0f};
    struct wide_case {
        const char* what;
        header_info_ptr h;
        std::int32_t d1, d2;
        // A reference, so the vectors must outlive the table; they are declared before it.
        const std::vector<float>& on_file;
    };
    const std::vector<wide_case> cases{
        {"8-byte reals", header_with(d, {3, 2}, &data_array::real8), 3, 2, d_on_file},
        {"4-byte integers", header_with(i, {3, 1}, &data_array::int4), 3, 1, i_on_file},
    };
    for (const auto& c : cases) {
        auto want = matrix_record(1, c.d1, c.d2, {1, c.d1, 1, c.d2});
        for (const float x : c.on_file) want.f32(x);
        EXPECT_EQ(written([&](std::int32_t u) { putheaders_v1::write_header_2r(u, *c.h); }), record(want)) << c.what;
    }
}

bytes string_record(std::int32_t nrec, std::int32_t total, std::int32_t count)
{
    // total is the number of strings over all records, count the number in this one. The
    // characters follow without separators.
    bytes b;
    b.blanks(4).i32(nrec).i32(total).i32(count);
    return b;
}

TEST(v1_records, strings_split_at_29996_characters)
{
    std::vector<char> v(5000 * 12);
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<char>('A' + k % 26);
    auto h = chars_header(v, 12, 5000);
    std::string want;
    std::size_t at = 0;
    std::int32_t nrec = 3;
    // At most 29996 characters go in a record and a string is not split, so 29996 / 12 gives 2499
    // strings, or 29988 characters. The 5000 strings become 2499, 2499 and 2.
    for (const std::int32_t count : {2499, 2499, 2}) {
        auto b = string_record(nrec--, 5000, count);
        b.text(std::string_view(v.data() + at, static_cast<std::size_t>(count) * 12));
        // Counts characters, so each record continues where the previous one ended.
        at += static_cast<std::size_t>(count) * 12;
        want += record(b);
    }
    EXPECT_EQ(written([&](std::int32_t u) { putheaders_v1::write_header_1c(u, *h); }), want);

    std::vector<char> none;
    // No strings still means one record, with total and count both 0.
    auto empty = chars_header(none, 12, 0);
    EXPECT_EQ(written([&](std::int32_t u) { putheaders_v1::write_header_1c(u, *empty); }),
              record(string_record(1, 0, 0)));
}

TEST(v1_records, str_values_are_cut_or_padded)
{
    // One string longer than the field of 5, one shorter and one empty.
    std::vector<m_str::str> v{m_str::str("abcdefgh"), m_str::str("ab"), m_str::str("")};
    auto h = header_with(v, {3}, &data_array::strings);
    auto want = string_record(1, 3, 3);
    want.text("abcde").text("ab   ").text("     ");
    unit_file f;
    putheaders_v1::write_header_1c_s(test_unit, *h, 5);
    har_records::stream_seek(test_unit, 1);
    std::vector<m_str::str> back(3);
    // One dimension for the three strings; the field length goes to the reader as a separate
    // argument.
    auto ix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{3});
    putheaders_v1::read_header_1c_s(test_unit, back, *ix, 5);
    EXPECT_EQ(std::string(back[0].view()), "abcde");
    // The padding blanks are on file but are dropped on reading, so "ab" comes back with two
    // characters.
    EXPECT_EQ(std::string(back[1].view()), "ab");
    EXPECT_EQ(std::string(back[2].view()), "");
    // Comes after the reads because contents() closes the unit.
    EXPECT_EQ(f.contents(), record(want));
}

bytes dimension_record(std::int32_t nrec, std::vector<std::int32_t> sizes)
{
    bytes b;
    b.blanks(4).i32(nrec).i32(7);
    // The record lists seven sizes; those the array does not have are 1.
    sizes.resize(7, 1);
    for (const auto s : sizes) b.i32(s);
    return b;
}

bytes slice_record(std::int32_t nrec, std::vector<std::int32_t> pairs)
{
    bytes b;
    b.blanks(4).i32(nrec);
    // Seven (first, last) pairs, with 1 to 1 for the dimensions not given.
    pairs.resize(14, 1);
    for (const auto p : pairs) b.i32(p);
    return b;
}

TEST(v1_records, re_full_and_empty)
{
    std::vector<float> v(200);
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k) * 0.5f;
    auto ix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{10, 20});
    bytes data;
    data.blanks(4).i32(1);
    for (const float x : v) data.f32(x);
    // One slice takes three records: the dimensions, the slice's ranges and its data. The counts
    // run 3, 2, 1.
    const std::string want = record(dimension_record(3, {10, 20})) + record(slice_record(2, {1, 10, 1, 20})) + record(data);
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_r_r::write_header_r_r_v1(u, v, *ix, 0, false); }), want);

    std::vector<float> none;
    auto eix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{3, 0});
    bytes empty_data;
    empty_data.blanks(4).i32(1);
    // An empty array keeps the same three records. The slice shows 1 to 0 in the first dimension
    // although the zero size is in the second, and the data record holds only its blanks and its
    // count.
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_r_r::write_header_r_r_v1(u, none, *eix, 0, false); }),
              record(dimension_record(3, {3, 0})) + record(slice_record(2, {1, 0})) + record(empty_data));
}

TEST(v1_records, re_full_counts_down_over_six_slices)
{
    // 30000 values in slices of two whole columns or fewer, three for each of the two layers.
    std::vector<double> v(3000 * 5 * 2, 1.0);
    auto ix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{3000, 5, 2});
    const std::string got =
        written([&](std::int32_t u) { har_data_write_d_r::write_header_d_r_v1(u, v, *ix, 0, false); });
    // Records to come: 13 on the dimension record, then 12, 11, ... 1.
    std::size_t at = 0;
    std::vector<std::int32_t> counts;
    while (at < got.size()) {
        const auto len = har_records::get_le<std::int32_t>(reinterpret_cast<const std::byte*>(got.data() + at));
        // Skips the 4-byte length word and the 4 blanks to reach the count, which stands in the
        // same place in dimension, slice and data records.
        counts.push_back(har_records::get_le<std::int32_t>(reinterpret_cast<const std::byte*>(got.data() + at + 8)));
        // The length covers the payload only, so the step to the next record adds the two 4-byte
        // length words around it.
        at += static_cast<std::size_t>(len) + 8;
    }
    std::vector<std::int32_t> want{13};
    for (std::int32_t k = 12; k >= 1; --k) want.push_back(k);
    EXPECT_EQ(counts, want);
}

TEST(v1_records, re_sparse_splits_at_3996_entries)
{
    std::vector<std::int32_t> v(20000, 0);
    // Entry k stands at the zero-based position 2k, which is 2k + 1 on file, and has the value k +
    // 1. Position and value differ, so mixing them up would show.
    for (std::size_t k = 0; k < 10000; ++k) v[2 * k] = static_cast<std::int32_t>(k + 1);
    auto ix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{100, 200});
    bytes first;
    first.blanks(4).i32(10000).i32(4).i32(4).blanks(80);
    std::string want = record(first);
    std::int32_t done = 0;
    // The count covers the three entry records only; the first record has the number of nonzeros
    // in that place.
    std::int32_t nrec = 3;
    for (const std::int32_t count : {3996, 3996, 2008}) {
        bytes b;
        b.blanks(4).i32(nrec--).i32(10000).i32(count);
        // All positions of a record come first, then all its values in the same order.
        for (std::int32_t e = 0; e < count; ++e) b.i32(2 * (done + e) + 1);
        // The integers in memory are expected as 4-byte reals; values up to 10000 are exact.
        for (std::int32_t e = 0; e < count; ++e) b.f32(static_cast<float>(done + e + 1));
        want += record(b);
        done += count;
    }
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_i_r::write_header_i_r_v1(u, v, *ix, 10000, true); }), want);

    std::vector<float> zeros(6, 0.0f);
    auto zix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{6});
    bytes zfirst;
    zfirst.blanks(4).i32(0).i32(4).i32(4).blanks(80);
    // With no nonzeros an entry record is still written, saying one record to come, 0 entries in
    // all and 0 in this one.
    bytes zentries;
    zentries.blanks(4).i32(1).i32(0).i32(0);
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_r_r::write_header_r_r_v1(u, zeros, *zix, 0, true); }),
              record(zfirst) + record(zentries));
}

TEST(v1_records, tiny_wide_value_is_still_a_sparse_entry)
{
    // 1e-300 is nonzero in memory but becomes 0 as a 4-byte real. It has to be stored all the
    // same: leaving it out would put fewer entries in the file than the count of 1 in the first
    // record.
    std::vector<double> v{0.0, 1e-300};
    auto ix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{2});
    bytes first;
    first.blanks(4).i32(1).i32(4).i32(4).blanks(80);
    bytes entries;
    entries.blanks(4).i32(1).i32(1).i32(1).i32(2).f32(0.0f);
    EXPECT_EQ(written([&](std::int32_t u) { har_data_write_d_r::write_header_d_r_v1(u, v, *ix, 1, true); }),
              record(first) + record(entries));
}

TEST(v1_records, integers_round_the_same_from_full_and_sparse)
{
    // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. 0.49999997f must give 0: adding
    // 0.5f to it in 4-byte arithmetic yields exactly 1, so rounding by adding a half and cutting
    // would give 1.
    const std::vector<float> v{2.5f, -2.5f, 0.0f, 0.49999997f, 7.0f};
    for (const bool sparse : {false, true}) {
        SCOPED_TRACE(sparse);
        unit_file f;
        auto ix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{5});
        // Four of the five values are nonzero; 0.49999997f counts although it is read back as 0.
        har_data_write_r_r::write_header_r_r_v1(test_unit, v, *ix, 4, sparse);
        har_records::stream_seek(test_unit, 1);
        // 99 is not an expected result, so the third element shows whether the sparse reader sets
        // its zero.
        std::vector<std::int32_t> back(5, 99);
        har_data_write_r_i::read_header_r_i_v1(test_unit, back, *ix, sparse);
        EXPECT_EQ(back, (std::vector<std::int32_t>{3, -3, 0, 0, 7}));
    }
}

}  // namespace

namespace {

// The stop message as the error report prints it.
std::string stop_text(std::string_view message)
{
    // Trailing blanks are dropped and "E-" is put in front unless the text already begins with
    // 'E': "Not fully processed" becomes "(E-Not fully processed)". The message must not be blank,
    // because its first character is examined.
    const std::string text(platform::ftext::trim_right(message));
    return "(" + (text.front() == 'E' ? text : "E-" + text) + ")";
}

// One damaged file, the read that must refuse it, and the message expected when it stops.
struct corrupt_case {
    const char* name;
    std::string file;
    std::function<void()> read;
    const char* message;
};

std::string matrix_file(std::vector<std::int32_t> ranges, std::size_t values)
{
    // The sizes are fixed at 3 x 2, while ranges and number of values are chosen apart, so a
    // record can contradict itself. record() frames the payload with its real length, which leaves
    // the content as the only thing that is wrong.
    auto b = matrix_record(1, 3, 2, std::move(ranges));
    for (std::size_t k = 0; k < values; ++k) b.f32(1.0f);
    return record(b);
}

std::string re_full_file(std::int32_t ndim, std::vector<std::int32_t> pairs, std::size_t values)
{
    bytes dim;
    dim.blanks(4).i32(3).i32(ndim);
    // Writes exactly ndim sizes instead of filling up to seven, so 9 makes the record longer and
    // -1 writes none.
    for (std::int32_t k = 0; k < ndim; ++k) dim.i32(k < 2 ? 3 : 1);
    bytes data;
    data.blanks(4).i32(1);
    for (std::size_t k = 0; k < values; ++k) data.f32(1.0f);
    return record(dim) + record(slice_record(2, std::move(pairs))) + record(data);
}

std::string re_sparse_file(std::int32_t nnz, std::vector<std::int32_t> positions)
{
    bytes first;
    first.blanks(4).i32(nnz).i32(4).i32(4).blanks(80);
    bytes entries;
    // nnz is given by the caller but the count in this record comes from the positions, so the two
    // can be made to disagree.
    entries.blanks(4).i32(1).i32(nnz).i32(static_cast<std::int32_t>(positions.size()));
    for (const auto p : positions) entries.i32(p);
    for (std::size_t k = 0; k < positions.size(); ++k) entries.f32(1.0f);
    return record(first) + record(entries);
}

TEST(v1_records, corrupt_records_are_refused)
{
    // Six reals for the 3 x 2 indexer and 12 characters for three strings of 4. The readers below
    // refer to these buffers, so they are declared before the table and shared by its cases.
    std::vector<float> reals(6);
    std::vector<char> chars(12);
    auto ix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{3, 2});
    auto cix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{4, 3});
    auto read_2r = [&] { putheaders_v1::read_header_2r(test_unit, reals, *ix); };
    auto read_1c = [&] { putheaders_v1::read_header_1c(test_unit, chars, *cix); };
    auto read_re = [&] { har_data_write_r_r::read_header_r_r_v1(test_unit, reals, *ix, false); };
    auto read_rs = [&] { har_data_write_r_r::read_header_r_r_v1(test_unit, reals, *ix, true); };
    // Each case breaks one rule. The ranges 1 to 200 and 1 to 100 claim 20000 values; 5 to 1 has a
    // negative extent; five values cannot fill a 3 x 2 slice; position 7 lies beyond six elements.
    // In the truncated file the dimension record takes 28 bytes, so a cut at 60 falls inside the
    // slice record.
    const std::vector<corrupt_case> cases = {
        {"2R slice beyond the buffer", matrix_file({1, 200, 1, 100}, 6), read_2r, "E-Record count out of range "},
        {"2R slice with a negative extent", matrix_file({5, 1, 1, 2}, 0), read_2r, "E-Record count out of range "},
        {"2R slice that disagrees with the length word", matrix_file({1, 3, 1, 2}, 5), read_2r,
         "E-Record length mismatch "},
        {"2R non-blank prefix", [] {
             std::string f = matrix_file({1, 3, 1, 2}, 6);
             // Bytes 0 to 3 are the length word, so byte 5 is the second of the four blanks.
             f[5] = 'Q';
             return f;
         }(), read_2r, "E-Nonblank at start of record "},
        {"1C more strings than the array holds", [] {
             // Four strings of the right length for an array of three.
             auto b = string_record(1, 4, 4);
             b.text(std::string(16, 'a'));
             return record(b);
         }(), read_1c, "E-Record length mismatch "},
        {"1C negative count", record(string_record(1, 4, -2)), read_1c, "E-Record count out of range "},
        {"1C strings of another length", [] {
             auto b = string_record(1, 3, 3);
             // Three strings as expected, but 15 characters make them 5 long where the array has
             // 4.
             b.text(std::string(15, 'a'));
             return record(b);
         }(), read_1c, "E-Record length mismatch "},
        {"1C strings left over", [] {
             // Two sound records of two strings each; the array of three is full before the second
             // record is used up.
             auto b = string_record(2, 4, 2);
             b.text(std::string(8, 'a'));
             auto c = string_record(1, 4, 2);
             c.text(std::string(8, 'b'));
             return record(b) + record(c);
         }(), read_1c, "Not fully processed"},
        {"RE more than 7 dimensions", re_full_file(9, {1, 3, 1, 2}, 6), read_re, "E-Record length mismatch "},
        {"RE negative dimension count", re_full_file(-1, {1, 3, 1, 2}, 6), read_re, "E-Record count out of range "},
        {"RE slice beyond the buffer", re_full_file(2, {1, 300, 1, 100}, 6), read_re, "E-Record count out of range "},
        {"RE data record shorter than its slice", re_full_file(2, {1, 3, 1, 2}, 4), read_re,
         "E-Record length mismatch "},
        {"RE sparse entries beyond the count", re_sparse_file(1, {1, 2}), read_rs, "E-Record length mismatch "},
        {"RE sparse position beyond the array", re_sparse_file(2, {1, 7}), read_rs, "E-Record count out of range "},
        {"RE sparse negative count", re_sparse_file(-3, {}), read_rs, "E-Record count out of range "},
        {"RE full truncated", re_full_file(2, {1, 3, 1, 2}, 6).substr(0, 60), read_re, "E-End of file during read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh file per case, so a read that stopped halfway leaves no stream position behind
        // for the next one.
        unit_file f(c.file);
        const auto r = run_to_stop(c.read);
        // run_to_stop gives -1 when the read returns normally, so accepting the damaged file fails
        // here.
        EXPECT_EQ(r.code, 4);
        EXPECT_NE(r.out.find(stop_text(c.message)), std::string::npos) << r.out;
    }
}

TEST(v1_records, reading_fewer_values_than_the_file_holds_stops)
{
    std::vector<float> v(10000, 1.0f);
    std::vector<std::int32_t> dims{5000, 2};
    header_info_ptr h = header_with(v, dims, &data_array::real4);
    unit_file f;
    putheaders_v1::write_header_2r(test_unit, *h);
    har_records::stream_seek(test_unit, 1);
    // 3996 values are exactly the first slice of the 5000 x 2 matrix. The array is full after one
    // record, whose count of 4 says that three more follow, and that must stop the run instead of
    // dropping the rest silently.
    std::vector<float> part(3996);
    auto ix = indexing_types::whole_array_indexer(std::vector<std::int32_t>{3996});
    const auto r = run_to_stop([&] { putheaders_v1::read_header_2r(test_unit, part, *ix); });
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(r.out.find("(E-Nrec /= 0 at end of write)"), std::string::npos) << r.out;
    // The report must also name the routine that stopped.
    EXPECT_NE(r.out.find("read_Header_2R"), std::string::npos) << r.out;
}

}  // namespace
