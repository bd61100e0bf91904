/*
 * Feeds hand-built record blocks to the array readers and checks the values they deliver, the
 * position they leave the unit at, or the message they stop with. Helpers compose each block as a
 * string whose heads give the records to come, the count and the first ordinal; unit_file puts it
 * on test_unit, and a reader takes it from there into an array through an indexer. Blocks that
 * must be refused are read under run_to_stop, which hands back the code and the printed output.
 * The unit_file has to stay in scope during the read, and set_error_info comes before a read whose
 * report is checked for the header name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hardata/har_data_write_c_c.h"
#include "hardata/har_data_write_d_i.h"
#include "hardata/har_data_write_r_i.h"
#include "hardata/har_data_write_r_r.h"
#include "hardata/har_data_write_s_c.h"
#include "hardata/read_write_error_handler.h"
#include "test_records.h"

namespace {

using namespace test_records;
using indexing_types::whole_array_indexer;

// The stop message as the error report prints it.
std::string stop_text(std::string_view message)
{
    // Trailing blanks go, and a message that does not begin with E gets its prefix: "Nrec /= 0 at
    // end of write" becomes "(E-Nrec /= 0 at end of write)", while "E-Record length mismatch "
    // just loses its blank. The message needs at least one non-blank character, because front()
    // requires a non-empty string.
    const std::string text(platform::ftext::trim_right(message));
    return "(" + (text.front() == 'E' ? text : "E-" + text) + ")";
}

// One record of a full block. nrec counts the records to come including this one, so the last
// record carries 1; first is the 1-based ordinal of vals[0] within the whole block. Neither is
// checked here, so a test can also build heads that contradict the block.
std::string full_reals(std::int64_t nrec, std::int64_t first, const std::vector<float>& vals)
{
    bytes b = v3_head(nrec, static_cast<std::int64_t>(vals.size()), first);
    for (const float v : vals) b.f32(v);
    return record(b);
}

// One record of a sparse block: all positions as 8-byte integers, then all values. Positions are
// 1-based and refer to the whole selection, not to the record. The head's count comes from vals
// alone, so pos must have the same length.
std::string sparse_reals(std::int64_t nrec, std::int64_t first, const std::vector<std::int64_t>& pos,
                         const std::vector<float>& vals)
{
    bytes b = v3_head(nrec, static_cast<std::int64_t>(vals.size()), first);
    for (const auto p : pos) b.i64(p);
    for (const float v : vals) b.f32(v);
    return record(b);
}

// Eight bytes of content, four blanks and "END ". Placed behind a block, it shows whether a reader
// asks for one record too many, since it is refused as a data record.
std::string end_record()
{
    bytes b;
    b.blanks(4).text("END ");
    return record(b);
}

// The file, the array and the indexer belong to this one call, so each check starts at the first
// record of a newly opened unit.
std::vector<float> read_reals(const std::string& file, std::size_t n, bool sparse)
{
    unit_file f(file);
    // The fill is a value no caller expects, so an element the reader leaves unset shows up. In
    // sparse form this covers the zeros between the entries too.
    std::vector<float> out(n, -9.0f);
    auto ix = whole_array_indexer(std::vector<std::int32_t>{static_cast<std::int32_t>(n)});
    har_data_write_r_r::read_header_r_r(test_unit, out, *ix, sparse);
    EXPECT_FALSE(ix->at_end) << "the reader restarts the indexer";
    return out;
}

TEST(v3_readers, full_values_in_order)
{
    const std::vector<float> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(read_reals(full_reals(1, 1, ten), 5, false), (std::vector<float>{1, 2, 3, 4, 5}))
        << "surplus values of the last record are ignored";
    // The records to come run 2, 1 and the first ordinals 1, 4: three values from the first record
    // and two from the second fill the five elements.
    const std::string two = full_reals(2, 1, {1, 2, 3}) + full_reals(1, 4, {4, 5});
    EXPECT_EQ(read_reals(two, 5, false), (std::vector<float>{1, 2, 3, 4, 5}));
}

TEST(v3_readers, sparse_entries_by_position)
{
    EXPECT_EQ(read_reals(sparse_reals(1, 1, {2, 4}, {7.5f, -1.0f}), 5, true),
              (std::vector<float>{0, 7.5f, 0, -1.0f, 0}));
    // A block without entries is valid and still has to set all four elements to zero.
    EXPECT_EQ(read_reals(sparse_reals(1, 1, {}, {}), 4, true), (std::vector<float>(4, 0.0f)));
    // Positions run on across records: the second record's 4 and 6 are elements 4 and 6 of the
    // selection. Its first ordinal is 3 because two entries, not two elements, went before it.
    const std::string two = sparse_reals(2, 1, {1, 3}, {1, 3}) + sparse_reals(1, 3, {4, 6}, {4, 6});
    EXPECT_EQ(read_reals(two, 7, true), (std::vector<float>{1, 0, 3, 4, 0, 6, 0}));
}

TEST(v3_readers, conversions_to_integers)
{
    {
        // Halves round away from zero, so 2.5 gives 3 and -0.5 gives -1. 0.49999997 is just below
        // a half: adding 0.5 to it in single precision yields 1.0, so rounding done that way would
        // give 1 where 0 is expected.
        unit_file f(full_reals(1, 1, {2.5f, -2.5f, 0.49999997f, -0.5f}));
        std::vector<std::int32_t> out(4);
        auto ix = whole_array_indexer(std::vector<std::int32_t>{4});
        har_data_write_r_i::read_header_r_i(test_unit, out, *ix, false);
        EXPECT_EQ(out, (std::vector<std::int32_t>{3, -3, 0, -1}));
    }
    {
        bytes b = v3_head(1, 2, 1);
        // 16777217 is 2^24 + 1, which a 4-byte real cannot hold; a detour through one would give
        // 16777216.
        b.f64(16777217.0).f64(-2.5);
        unit_file f(record(b));
        std::vector<std::int32_t> out(2);
        auto ix = whole_array_indexer(std::vector<std::int32_t>{2});
        har_data_write_d_i::read_header_d_i(test_unit, out, *ix, false);
        EXPECT_EQ(out, (std::vector<std::int32_t>{16777217, -3})) << "rounded directly, not through a 4-byte real";
    }
}

// One record holding a whole string block: in sparse form the 8-byte positions come first, then
// each string as a 4-byte length and its text. pos is ignored in full form and must be as long as
// s in sparse form.
std::string stored_strings(bool sparse, const std::vector<std::int64_t>& pos, const std::vector<std::string>& s)
{
    bytes b = v3_head(1, static_cast<std::int64_t>(s.size()), 1);
    if (sparse)
        for (const auto p : pos) b.i64(p);
    for (const auto& t : s) b.i32(static_cast<std::int32_t>(t.size())).text(t);
    return record(b);
}

TEST(v3_readers, strings_fixed_and_str)
{
    const std::string file = stored_strings(false, {}, {"abcdefg", "", "ab"});
    {
        unit_file f(file);
        std::vector<char> out(15, '?');
        auto ix = whole_array_indexer(std::vector<std::int32_t>{5, 3});
        // The first dimension is the string length, so the target holds three strings of five
        // characters: "abcdefg" is cut to "abcde" and the shorter ones are padded with blanks. The
        // last argument, 7, is the length of the longest stored string, not that of the target.
        har_data_write_c_c::read_header_c_c(test_unit, out, *ix, false, 7);
        EXPECT_EQ(std::string(out.begin(), out.end()), "abcde" "     " "ab   ");
    }
    {
        unit_file f(file);
        std::vector<m_str::str> out(3, m_str::str("?"));
        auto ix = whole_array_indexer(std::vector<std::int32_t>{3});
        // Here the indexer has no character dimension and each element takes the stored length, so
        // nothing is cut or padded.
        har_data_write_s_c::read_header_c_s(test_unit, out, *ix, false, 7);
        EXPECT_EQ(std::string(out[0].view()), "abcdefg");
        EXPECT_EQ(out[1].view().size(), 0u);
        EXPECT_EQ(std::string(out[2].view()), "ab");
    }
    // Position 2 has no entry. It must still be overwritten, with blanks in the fixed-length
    // target and with an empty string in the other.
    const std::string sparse = stored_strings(true, {1, 3}, {"x", "yz"});
    {
        unit_file f(sparse);
        std::vector<char> out(9, '?');
        auto ix = whole_array_indexer(std::vector<std::int32_t>{3, 3});
        har_data_write_c_c::read_header_c_c(test_unit, out, *ix, true, 2);
        EXPECT_EQ(std::string(out.begin(), out.end()), "x  " "   " "yz ");
    }
    {
        unit_file f(sparse);
        std::vector<m_str::str> out(3, m_str::str("?"));
        auto ix = whole_array_indexer(std::vector<std::int32_t>{3});
        har_data_write_s_c::read_header_c_s(test_unit, out, *ix, true, 2);
        EXPECT_EQ(std::string(out[0].view()), "x");
        EXPECT_TRUE(out[1].view().empty());
        EXPECT_EQ(std::string(out[2].view()), "yz");
    }
}

TEST(v3_readers, scattered_selection_reads_like_a_packed_one)
{
    unit_file f(full_reals(1, 1, {1, 2, 3, 4}));
    std::vector<float> big(12, 0.0f);
    indexing_types::indexer_ptr ix;
    // Selects rows 2 and 3 of columns 2 and 3 in a 4 by 3 array stored column by column. Their
    // zero-based offsets are 5, 6, 9 and 10, and the elements around them must keep their zeros.
    indexing_types::indexer_init(ix, std::vector<std::int32_t>{4, 3}, std::vector<std::int32_t>{2, 2},
                                 std::vector<std::int32_t>{2, 2});
    har_data_write_r_r::read_header_r_r(test_unit, big, *ix, false);
    EXPECT_EQ(big, (std::vector<float>{0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0}));
}

struct stop_case {
    const char* name;
    std::string file;
    bool sparse;
    // Size of the one-dimensional target. The tests on empty selections set it to 0 and do not use
    // it.
    std::size_t elements;
    // Compared after stop_text has put it in printed form, so it may end in blanks or lack the E-
    // prefix.
    const char* message;
};

TEST(v3_readers, end_checks_and_refused_records)
{
    // In the first case the selection is full while the head still announces a record. In the next
    // two the head marks the last record but elements are still missing, so the reader goes on and
    // meets the end record or the end of the file.
    const std::vector<stop_case> cases = {
        {"more records than the selection needs", full_reals(2, 1, {1, 2, 3, 4, 5}) + full_reals(1, 6, {6}), false, 5,
         "Nrec /= 0 at end of write"},
        {"fewer values than elements, then the end record", full_reals(1, 1, {1, 2, 3, 4, 5}) + end_record(), false, 6,
         "E-Nonblank at start of record "},
        {"fewer values than elements at the end of the file", full_reals(1, 1, {1, 2}), false, 3,
         "E-End of file during read"},
        {"count beyond the buffer", [] {
             // Count and length words agree here, so the refusal is due to the size alone.
             bytes b = v3_head(1, 10001, 1);
             for (int k = 0; k < 10001; ++k) b.f32(1.0f);
             return record(b);
         }(), false, 3, "E-Record length mismatch "},
        {"negative count", record(v3_head(1, -1, 1)), false, 3, "E-Record count out of range "},
        {"count that disagrees with the length word", [] {
             // The head claims three values and two follow: 40 bytes of content where the count
             // calls for 44.
             bytes b = v3_head(1, 3, 1);
             b.f32(1).f32(2);
             return record(b);
         }(), false, 3, "E-Record length mismatch "},
        {"records to come below one", full_reals(0, 1, {1, 2, 3}), false, 3, "E-Record count out of range "},
        {"length words that differ", [] {
             // The last four bytes are the trailing length word. Both words hold 44, the 32-byte
             // head plus three 4-byte values, until the low byte of this one becomes 9.
             std::string r = full_reals(1, 1, {1, 2, 3});
             r[r.size() - 4] = 9;
             return r;
         }(), false, 3, "E-Record length mismatch "},
        {"truncated block", full_reals(1, 1, {1, 2, 3}).substr(0, 30), false, 3, "E-End of file during read"},
        {"huge length word", [] {
             // The length word announces 2147483647 bytes and eight follow, which must end as an
             // ordinary end of file.
             bytes b;
             b.i32(0x7fffffff).blanks(8);
             return b.str();
         }(), false, 3, "E-End of file during read"},
        {"non-blank prefix", [] {
             // Bytes 0 to 3 are the length word and 4 to 7 the prefix, so index 6 falls within the
             // prefix.
             std::string r = full_reals(1, 1, {1, 2, 3});
             r[6] = 'X';
             return r;
         }(), false, 3, "E-Nonblank at start of record "},
        {"sparse position beyond the array", sparse_reals(1, 1, {9}, {1}), true, 5, "E-Record count out of range "},
        {"sparse position zero", sparse_reals(1, 1, {0}, {1}), true, 5, "E-Record count out of range "},
        {"sparse count beyond the buffer", [] {
             // The positions 1 to 5001 all lie within the 6000 elements, which leaves the count as
             // the reason for the refusal.
             std::vector<std::int64_t> p(5001);
             std::vector<float> v(5001, 1.0f);
             for (std::size_t k = 0; k < p.size(); ++k) p[k] = static_cast<std::int64_t>(k + 1);
             return sparse_reals(1, 1, p, v);
         }(), true, 6000, "E-Record length mismatch "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unit_file f(c.file);
        read_write_error_handler::set_error_info(test_unit, "ABCD");
        std::vector<float> out(c.elements);
        auto ix = whole_array_indexer(std::vector<std::int32_t>{static_cast<std::int32_t>(c.elements)});
        const auto r = run_to_stop([&] { har_data_write_r_r::read_header_r_r(test_unit, out, *ix, c.sparse); });
        EXPECT_EQ(r.code, 4);
        EXPECT_NE(r.out.find(stop_text(c.message)), std::string::npos) << r.out;
    }
}

TEST(v3_readers, record_report_names_file_header_and_routine)
{
    // One value for two elements sends the reader on into the end record, and that error produces
    // the report.
    unit_file f(full_reals(1, 1, {1}) + end_record());
    read_write_error_handler::set_error_info(test_unit, "To be identified");
    std::vector<float> out(2);
    auto ix = whole_array_indexer(std::vector<std::int32_t>{2});
    const auto r = run_to_stop([&] { har_data_write_r_r::read_header_r_r(test_unit, out, *ix, false); });
    EXPECT_NE(r.out.find(" %%Error-Encountered error while reading file \"" + f.path() + "\" at header \"To be identified\""),
              std::string::npos)
        << r.out;
    // The call goes to read_header_r_r, but the report names the routine that handles the full
    // form.
    EXPECT_NE(r.out.find("         This happened in routine read_header_r_r_full at line 1"), std::string::npos)
        << r.out;
}

// The report names the file on the unit when it was set: the same file
// after writes to it, another file after the unit is opened again.
TEST(v3_readers, record_report_names_the_file_on_the_unit_when_set)
{
    const std::string bad = full_reals(1, 1, {1}) + end_record();
    const auto report_of = [](const std::string& path) {
        return " %%Error-Encountered error while reading file \"" + path + "\" at header \"ABCD\"";
    };
    // Sets the header anew and reads from wherever the unit stands, so the caller must have it at
    // the start of the block.
    const auto refused = [] {
        read_write_error_handler::set_error_info(test_unit, "ABCD");
        std::vector<float> out(2);
        auto ix = whole_array_indexer(std::vector<std::int32_t>{2});
        return run_to_stop([&] { har_data_write_r_r::read_header_r_r(test_unit, out, *ix, false); }).out;
    };
    {
        unit_file first(bad);
        // An earlier header under another name; the report must show ABCD, which refused() sets
        // later.
        read_write_error_handler::set_error_info(test_unit, "WXYZ");
        // Stream positions count from 1, so size + 1 is the first byte behind the file and the
        // write appends without touching the block.
        har_records::stream_seek(test_unit, har_records::stream_size(test_unit) + 1);
        const std::byte word[4]{};
        ASSERT_EQ(har_records::stream_write(test_unit, word), 0);
        // The write leaves the unit at the end of the file, and the read needs it back at the
        // first record.
        har_records::stream_seek(test_unit, 1);
        const std::string out = refused();
        EXPECT_NE(out.find(report_of(first.path())), std::string::npos) << out;
    }
    // The first file is out of scope by now, so the same unit holds a different path, and the
    // report must not repeat the old one.
    unit_file second(bad);
    const std::string out = refused();
    EXPECT_NE(out.find(report_of(second.path())), std::string::npos) << out;
}

// Each public reader on an empty selection (one size 0), full or sparse.
using empty_read = void (*)(bool sparse);

struct empty_reader {
    const char* name;
    empty_read read;
    std::string entry;  // a sparse block of one entry, at position 1, of the reader's file type
};

// The lambdas capture nothing, which lets them convert to plain function pointers. Each builds its
// own empty target and reads test_unit, so the caller must have a file on it. The r_r entry has to
// stay first, because a test below picks it by index for a block of 4-byte reals.
const empty_reader empty_readers[] = {
    {"r_r", [](bool sparse) {
         std::vector<float> out;
         auto ix = whole_array_indexer(std::vector<std::int32_t>{3, 0});
         har_data_write_r_r::read_header_r_r(test_unit, out, *ix, sparse);
     },
     sparse_reals(1, 1, {1}, {5.0f})},
    {"d_i", [](bool sparse) {
         std::vector<std::int32_t> out;
         auto ix = whole_array_indexer(std::vector<std::int32_t>{0});
         har_data_write_d_i::read_header_d_i(test_unit, out, *ix, sparse);
     },
     record(v3_head(1, 1, 1).i64(1).f64(5.0))},
    {"c_c no strings", [](bool sparse) {
         std::vector<char> out;
         auto ix = whole_array_indexer(std::vector<std::int32_t>{4, 0});
         har_data_write_c_c::read_header_c_c(test_unit, out, *ix, sparse, 4);
     },
     stored_strings(true, {1}, {"a"})},
    {"c_s", [](bool sparse) {
         std::vector<m_str::str> out;
         auto ix = whole_array_indexer(std::vector<std::int32_t>{0});
         har_data_write_s_c::read_header_c_s(test_unit, out, *ix, sparse, 0);
     },
     stored_strings(true, {1}, {"a"})},
};

// The writers write a block of no values as one record of count 0: an empty
// selection reads that record, and the unit stands after the block.
TEST(v3_readers, empty_selection_reads_the_one_record_of_its_block)
{
    const std::string file = record(v3_head(1, 0, 1)) + end_record();
    for (const empty_reader& r : empty_readers) {
        for (const bool sparse : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (sparse ? " sparse" : " full"));
            unit_file f(file);
            r.read(sparse);
            // From position 1, the two length words take 8 bytes and the head 32, so the unit
            // stands at 41, the start of the end record.
            EXPECT_EQ(har_records::stream_position(test_unit), 1 + 8 + 32);
        }
    }
}

// What an empty selection's record must be: a data record, the block's last,
// and without entries in sparse form (no position lies in the selection).
// Values in a full record are surplus and ignored, as in any full read.
TEST(v3_readers, empty_selection_refuses_what_is_not_its_block)
{
    for (const empty_reader& r : empty_readers) {
        // Built anew for each reader because the block with a sparse entry must have that reader's
        // own value type.
        const std::vector<stop_case> cases = {
            {"the end record in its place", end_record(), false, 0, "E-Nonblank at start of record "},
            {"the end of the file", "", true, 0, "E-End of file during read"},
            {"more records announced", record(v3_head(2, 0, 1)) + record(v3_head(1, 0, 1)), false, 0,
             "Nrec /= 0 at end of write"},
            {"a sparse entry", r.entry, true, 0, "E-Record count out of range "},
        };
        for (const stop_case& c : cases) {
            SCOPED_TRACE(std::string(r.name) + ": " + c.name);
            unit_file f(c.file);
            read_write_error_handler::set_error_info(test_unit, "ABCD");
            const auto stop = run_to_stop([&] { r.read(c.sparse); });
            EXPECT_EQ(stop.code, 4);
            EXPECT_NE(stop.out.find(stop_text(c.message)), std::string::npos) << stop.out;
        }
    }
    // Two surplus values add 8 bytes to the 32-byte head. They are passed over, and the unit again
    // stands at the end record.
    unit_file f(full_reals(1, 1, {1, 2}) + end_record());
    empty_readers[0].read(false);
    EXPECT_EQ(har_records::stream_position(test_unit), 1 + 8 + 40);
}

// Has no element count, since the target is fixed at three strings of two characters.
struct char_stop_case {
    const char* name;
    std::string file;
    bool sparse;
    const char* message;
};

TEST(v3_readers, character_blocks_refused_or_unfinished)
{
    // In the first case positions 3 and 2 are both in range but run backwards, so the stop reports
    // unused data, not a bad position. The 20000 strings are empty, so it is their number that is
    // refused and not their text.
    const std::vector<char_stop_case> cases = {
        {"entry never placed", stored_strings(true, {3, 2}, {"a", "b"}) + end_record(), true, "Not all data_used"},
        {"string longer than the record", [] {
             // The string claims 50 characters where the record has three left.
             bytes b = v3_head(1, 1, 1);
             b.i32(50).text("abc");
             return record(b);
         }(), false, "E-Record length mismatch "},
        {"bytes left after the strings", [] {
             // The string takes one of the three characters, and the other two belong to nothing.
             bytes b = v3_head(1, 1, 1);
             b.i32(1).text("abc");
             return record(b);
         }(), false, "E-Record length mismatch "},
        {"more strings than slots", stored_strings(false, {}, std::vector<std::string>(20000, "")), false,
         "E-Record count out of range "},
        {"position beyond the strings", stored_strings(true, {4}, {"a"}), true, "E-Record count out of range "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unit_file f(c.file);
        std::vector<char> out(6);
        auto ix = whole_array_indexer(std::vector<std::int32_t>{2, 3});
        const auto r = run_to_stop([&] { har_data_write_c_c::read_header_c_c(test_unit, out, *ix, c.sparse, 2); });
        EXPECT_EQ(r.code, 4);
        EXPECT_NE(r.out.find(stop_text(c.message)), std::string::npos) << r.out;
    }
}

}  // namespace
