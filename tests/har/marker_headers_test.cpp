// The marker headers XXWT and XXNB: written in both forms, found among the
// first six headers, and refused when their value is not one of the two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "har/har_classic_put.h"
#include "har/har_files.h"
#include "runctl/zqbasopt.h"
#include "har/marker_headers.h"
#include "har/read_header_methods.h"
#include "har/seq_records.h"
#include "seq_fixture.h"

namespace {

using platform::ftext;
using seq_fixture::bytes;
using seq_fixture::connected_file;
using seq_fixture::contains;
using seq_fixture::run_to_stop;
using seq_fixture::seq_writer;
using seq_fixture::unit;

// A classic character header: name, meta record, one data record.
seq_writer& put_1c(seq_writer& w, std::string_view name, const std::vector<std::string>& strings,
                   std::string_view lname = "")
{
    const auto n = static_cast<std::int32_t>(strings.size());
    // The length is taken from the first string alone, so the strings of one header must share it;
    // a header without strings gets 0 for both count and length.
    const auto len = static_cast<std::int32_t>(strings.empty() ? 0 : strings[0].size());
    // The long name is padded to 70 characters, which makes the meta record 4 + 6 + 70 + 3 x 4 =
    // 92 bytes. The last two integers are the count and the length, so {"abc"} ends with 2, 1, 3.
    w.name(name).raw(bytes().blanks(4).text("1CFULL").text(std::string(ftext(70, lname).full())).i32(2).i32(n).i32(len));
    return w.strings(strings);
}

// Puts position - 1 ordinary headers before the marker and one after it: position 3 gives H001,
// H002, XXWT, LAST. The position counts from 1 and must stay at 10 or below, or the filler names
// outgrow four characters.
std::string stream_file_with_marker_at(int position, std::string_view value = "ha")
{
    seq_writer w;
    for (int k = 1; k < position; ++k) put_1c(w, "H00" + std::to_string(k), {"abc"});
    put_1c(w, "XXWT", {std::string(value)}, "How this file is written - ha or 4b");
    return put_1c(w, "LAST", {"z"}).str();
}

// Returns both characters of the value, padding included, so a comparison with "ha" or "4b" is
// exact. A refused marker does not return here but stops the run.
std::string read_write_type(std::int32_t unit_nr)
{
    ftext value(2);
    ftext errmes(70);
    zqflwt("rd", unit_nr, value, errmes);
    return std::string(value.full());
}

TEST(zqflwt, finds_the_marker_among_the_first_six_headers)
{
    struct marker_case {
        std::string name;
        std::string file;
        bool stream;
        std::string expected;
    };
    // Five headers before the marker still leave it within reach, six do not, and then the answer
    // is the default 4b, as for a file without a marker or an empty one. A marker in record form
    // is found with or without a meta record between its name and its value.
    const std::vector<marker_case> cases{
        {"first", stream_file_with_marker_at(1), true, "ha"},
        {"sixth", stream_file_with_marker_at(6), true, "ha"},
        {"seventh", stream_file_with_marker_at(7), true, "4b"},
        {"none", put_1c(seq_writer().name("AAAA").ints({1}), "BBBB", {"x"}).str(), true, "4b"},
        {"empty file", "", true, "4b"},
        {"4b form", seq_writer().name("AAAA").ints({1}).name("XXWT").strings({"ha"}).str(), false, "ha"},
        // The opener reads every old unformatted file as a stream first.
        {"4b form read as a stream", seq_writer().name("AAAA").ints({1}).name("XXWT").strings({"4b"}).str(), true, "4b"},
        {"4b form with a meta record", stream_file_with_marker_at(2), false, "ha"},
        {"4b form, seventh", stream_file_with_marker_at(7), false, "4b"},
    };
    for (const marker_case& c : cases) {
        connected_file f(c.file, c.stream);
        EXPECT_EQ(read_write_type(unit), c.expected) << c.name;
        // The unit is back at the start.
        if (c.stream) {
            EXPECT_EQ(seq_records::stream_position(unit), 1) << c.name;
        } else if (!c.file.empty()) {
            // In record form the check is on content: bytes 0 to 3 hold the length word of the
            // first record and bytes 4 to 7 its header name. The guard on empty files matters
            // because substr(4, 4) throws on them.
            EXPECT_EQ(seq_fixture::next_record_start(unit), c.file.substr(4, 4)) << c.name;
        }
    }
}

TEST(zqflwt, refusals_when_reading)
{
    std::string mismatched = stream_file_with_marker_at(3);
    // Bytes 0 to 3 are the leading length word, 4 to 7 the name H001, and 8 is the low byte of the
    // trailing word. The record then claims 4 at its head and 5 at its tail, and the scan stops
    // there, before it reaches the marker.
    mismatched[8] = 5;  // the trailing length word of the first name record
    struct bad_case {
        std::string name;
        std::string file;
        bool stream;
        std::string message;
        int code;
    };
    // A bad value or a broken record gives code 4, whereas a file that ends right after the
    // marker's name gives code 1 from the failed read.
    const std::vector<bad_case> cases{
        {"stored xy", stream_file_with_marker_at(2, "xy"), true, "E-Unexpected WriteType:xy", 4},
        {"stored xy, 4b form", seq_writer().name("XXWT").strings({"xy"}).str(), false, "E-Unexpected WriteType:xy", 4},
        {"length words differ", mismatched, true, "Mismatch in records length", 4},
        {"marker without its records", seq_writer().name("XXWT").str(), true, "(E-Read error)", 1},
        {"marker without its records, 4b form", seq_writer().name("XXWT").str(), false, "(E-Read error)", 1},
    };
    for (const bad_case& c : cases) {
        connected_file f(c.file, c.stream);
        const auto r = run_to_stop([&] { read_write_type(unit); });
        EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, c.message)) << c.name << "\n" << r.out;
    }
}

TEST(zqflwt, writes_the_4b_form_as_a_name_record_and_one_array_record)
{
    connected_file f("", false, true);
    ftext value(2, "4b");
    ftext errmes(70);
    // Set beforehand so that the check after the call shows the writer leaves this global switch
    // on.
    zqbas1_variables::putcv_write_log_report = true;
    zqflwt("wr", unit, value, errmes);
    EXPECT_TRUE(zqbas1_variables::putcv_write_log_report);
    const std::string file = f.close_and_read();
    EXPECT_EQ(file, seq_writer().name("XXWT").strings({"4b"}).str());
    // The first connection has to be closed before this one, since both work on the same unit.
    connected_file back(file);
    EXPECT_EQ(read_write_type(unit), "4b");
}

TEST(zqflwt, writes_the_ha_form_through_the_header_writer_and_reads_it_back)
{
    connected_file f("", true, true);
    // The ha form is entered in the unit's file index, which must therefore exist before the write
    // and is what file_has_header consults afterwards.
    read_header_methods::create_har_file_index(unit);
    ftext value(2, "ha");
    ftext errmes(70);
    // Written in the classic layout even when every header is to be version 3,
    // so that the scan of the opener reads it.
    zqbas1_variables::writehav3char = 'a';
    zqflwt("wr", unit, value, errmes);
    // The setting is global; moving it off 'a' here keeps that value from reaching later tests.
    zqbas1_variables::writehav3char = 'y';
    EXPECT_TRUE(har_files::file_has_header(unit, "XXWT"));
    EXPECT_EQ(read_write_type(unit), "ha");
    har_files::remove_har_file_index(unit);
    const std::string file = f.close_and_read();
    seq_writer expected;
    EXPECT_EQ(file, put_1c(expected, "XXWT", {"ha"}, "How this file is written - ha or 4b").str());
}

TEST(zqflwt, an_unexpected_value_or_action_is_refused_before_writing)
{
    connected_file f("", true, true);
    read_header_methods::create_har_file_index(unit);
    ftext value(2, "xy");
    ftext errmes(70);
    auto r = run_to_stop([&] { zqflwt("wr", unit, value, errmes); });
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(contains(r.out, "E-Unexpected WriteType:xy")) << r.out;
    EXPECT_FALSE(har_files::file_has_header(unit, "XXWT"));
    // Actions are case-sensitive, so WR is not wr. The value is still xy, yet the message names
    // the action, which shows that the action is judged first.
    r = run_to_stop([&] { zqflwt("WR", unit, value, errmes); });
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(contains(r.out, "E-Unexpected ACTION:WR")) << r.out;
    har_files::remove_har_file_index(unit);
    EXPECT_EQ(f.close_and_read(), "");
}

TEST(zqflnb, gives_4_without_the_marker_and_reads_back_what_it_wrote)
{
    connected_file f("", true, true);
    read_header_methods::create_har_file_index(unit);
    ftext errmes(70);
    // No valid answer is -1, so the 4 below must have been set by the call.
    std::int32_t blanks = -1;
    zqflnb("rd", unit, blanks, errmes);
    EXPECT_EQ(blanks, 4);
    // The failed search leaves the unit at its first byte, so the write that follows starts the
    // file.
    EXPECT_EQ(seq_records::stream_position(unit), 1);
    blanks = 8;
    zqflnb("wr", unit, blanks, errmes);
    // Cleared so that the 8 can only come from the file, not from the variable that was written.
    blanks = 0;
    zqflnb("rd", unit, blanks, errmes);
    EXPECT_EQ(blanks, 8);
    const auto r = run_to_stop([&] { zqflnb("xx", unit, blanks, errmes); });
    EXPECT_TRUE(contains(r.out, "E-Unexpected ACTION:xx")) << r.out;
    har_files::remove_har_file_index(unit);
}

}  // namespace
