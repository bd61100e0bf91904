// Record helpers of the sequential form: the header search, the array readers
// and their assertions, the character writer and the array skipper.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "har/seq_records.h"
#include "seq_fixture.h"

namespace {

using platform::ftext;
using seq_fixture::bytes;
using seq_fixture::connected_file;
using seq_fixture::contains;
using seq_fixture::next_record_start;
using seq_fixture::run_to_stop;
using seq_fixture::seq_writer;
using seq_fixture::unit;

// Three headers, each with one integer array.
std::string three_headers()
{
    // str() refers into the temporary writer; the returned string is copied from it before the
    // writer is destroyed.
    return seq_writer().name("AAAA").ints({1}).name("BBBB").ints({2, 3}).name("CCCC").ints({4}).str();
}

TEST(psfils, finds_before_and_after_the_start_and_rewinds_when_missing)
{
    connected_file f(three_headers());
    // tempch must be as long as the header name searched for; a different length stops the
    // program, as a later test shows.
    ftext tempch(4);
    ftext errmes(70);
    bool found = false;
    psfils(unit, "CCCC", tempch, found, errmes);
    EXPECT_TRUE(found);
    // The next record is the first record of the header's array.
    EXPECT_EQ(next_record_start(unit, 8), std::string("    \x01\0\0\0", 8));
    // AAAA lies before the current place: found in the second pass.
    psfils(unit, "AAAA", tempch, found, errmes);
    EXPECT_TRUE(found);
    EXPECT_EQ(tempch.full(), "AAAA");
    std::int32_t total = 0;
    std::vector<std::int32_t> v(1);
    // Reading the array proves that the search stopped right after the name AAAA, and it moves the
    // unit on to the name record BBBB.
    rd1i1b(unit, 1, v, 1, total, "    ", tempch, errmes);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(next_record_start(unit), "BBBB");
    // Missing: false, and the unit stands at the start again.
    psfils(unit, "ZZZZ", tempch, found, errmes);
    EXPECT_FALSE(found);
    EXPECT_EQ(next_record_start(unit), "AAAA");
    // A header that is not found is an ordinary result for psfils, so no error text is left
    // behind.
    EXPECT_TRUE(errmes.is_blank());
}

TEST(psfils, a_name_record_that_ends_the_file_is_found_in_the_first_pass)
{
    // LAST has no array after it, so the match coincides with the end of the file.
    connected_file f(seq_writer().name("AAAA").ints({1}).name("LAST").str());
    ftext tempch(4);
    ftext errmes(70);
    bool found = false;
    psfils(unit, "LAST", tempch, found, errmes);
    EXPECT_TRUE(found);
    // The unit stays behind the matched name: the next read meets the end of the file, shown by
    // next_record_start as ios -1, and not a record from the start.
    EXPECT_EQ(next_record_start(unit), "<ios -1>");
}

TEST(psfils, names_of_other_lengths_and_missing_required_headers_stop)
{
    connected_file f(three_headers());
    ftext tempch(4);
    ftext errmes(70);
    bool found = false;
    // A name of 3 characters against a tempch of 4 stops with code 4 instead of being padded or
    // reported as missing.
    auto r = run_to_stop([&] { psfils(unit, "ABC", tempch, found, errmes); });
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(contains(r.out, "CHAR and TMPCH not the same length")) << r.out;

    // posfil differs from psfils in what a missing header means: it stops with code 1, and its
    // report names the unit, the header and the file connected to the unit.
    r = run_to_stop([&] { posfil(unit, "ZZZZ", tempch, errmes); });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.out, "  %% While searching unit number 61,\n   unable to find header 'ZZZZ'.")) << r.out;
    EXPECT_TRUE(contains(r.out, "File is: " + f.path())) << r.out;
    EXPECT_TRUE(contains(r.out, "E-Header \"ZZZZ\" not found")) << r.out;
}

TEST(psfils, a_corrupt_record_is_a_read_error_naming_the_header)
{
    std::string file = three_headers();
    // CCCC's array record has a payload of 4 + 12 + 4 = 20 bytes, so both its length words are 20.
    // This sets the high byte of the trailing one and leaves the leading one as it was.
    file[file.size() - 1] = 9;  // the last trailing length word no longer matches
    connected_file f(file);
    ftext tempch(4);
    ftext errmes(70);
    bool found = false;
    // ZZZZ is not in the file, so the search has to pass over all the records and meets the
    // damaged one at the end.
    const auto r = run_to_stop([&] { psfils(unit, "ZZZZ", tempch, found, errmes); });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.out, "Header is: ZZZZ")) << r.out;
    EXPECT_TRUE(contains(r.out, "PSFILS")) << r.out;
}

TEST(array_readers, read_consecutive_arrays_of_each_kind)
{
    seq_writer w;
    // Two strings per record give records of 2 and 1, and three integers per record give 3 and 1,
    // so the readers must gather an array from several records; the reals fit in one.
    w.name("HEAD").strings({"ab", "cd", "ef"}, 2).ints({7, 8, 9, 10}, 3).reals({1.5F, -2.25F});
    connected_file f(w.str());
    ftext tfilpb(4);
    ftext errmes(70);
    std::vector<ftext> names(4, ftext(2));
    std::vector<std::int32_t> ints(4);
    std::vector<float> reals(2);
    std::int32_t total = 0;
    bool found = false;
    psfils(unit, "HEAD", tfilpb, found, errmes);
    // Starting at element 2, three strings fill elements 2 to 4, the last that fit, and element 1
    // stays blank. No search comes between the reads below: each reader leaves the unit at the
    // next array.
    r1c1bd(unit, 4, "MNAME", names, 2, total, "    ", tfilpb, errmes);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(names[0].full(), "  ");
    EXPECT_EQ(names[1].full(), "ab");
    EXPECT_EQ(names[3].full(), "ef");
    r1i1bd(unit, 4, "MINT", ints, 1, total, "    ", tfilpb, errmes);
    EXPECT_EQ(total, 4);
    EXPECT_EQ(ints, (std::vector<std::int32_t>{7, 8, 9, 10}));
    r1r1bd(unit, 2, "MREAL", reals, 1, total, "    ", tfilpb, errmes);
    EXPECT_EQ(reals, (std::vector<float>{1.5F, -2.25F}));
    EXPECT_EQ(next_record_start(unit), "<ios -1>");

    // The unit is at the end of the file, so HEAD is found by going on from the start.
    psfils(unit, "HEAD", tfilpb, found, errmes);
    rd1c1b(unit, 3, std::span(names).first(3), 1, total, "    ", tfilpb, errmes);
    // Element 3 held "cd" after the first read, which began at element 2; read from element 1 it
    // is now "ef".
    EXPECT_EQ(names[2].full(), "ef");
    EXPECT_TRUE(errmes.is_blank());
}

TEST(array_readers, fill_from_the_start_element_and_refuse_a_too_small_array)
{
    // From element 8 of 10, three values end at 10 and fit, while four would need 8 + 4 - 1 = 11.
    for (const std::int32_t n : {3, 4}) {
        std::vector<std::int32_t> values{11, 12, 13, 14};
        values.resize(static_cast<std::size_t>(n));
        connected_file f(seq_writer().ints(values).str());
        std::vector<std::int32_t> arr(10, 0);
        ftext tfilpb(4);
        ftext errmes(70);
        std::int32_t total = 0;
        const auto r = run_to_stop([&] { r1i1bd(unit, 10, "MMLIST", arr, 8, total, "    ", tfilpb, errmes); });
        // These checks hold for both lengths: with four values the ones that fit are already
        // stored when the capacity stop comes, so a stop does not mean an untouched array.
        EXPECT_EQ(arr[7], 11);
        EXPECT_EQ(arr[8], 12);
        EXPECT_EQ(arr[9], 13);
        EXPECT_EQ(arr[6], 0);
        if (n == 3) {
            EXPECT_EQ(r.code, -1) << r.out;
        } else {
            EXPECT_EQ(r.code, 4);
            EXPECT_TRUE(contains(r.out, "(Parameter problem with 'MMLIST'.)\n  (Current value is 10 but should be at "
                                        "least 11.)"))
                << r.out;
        }
    }
}

// One record of an integer array as bytes.
std::string int_record(std::int32_t krec, std::int32_t total, std::int32_t nhere, std::int32_t values,
                       std::string_view prefix = "    ")
{
    // nhere is the count written into the record and values the number of elements really there
    // (1, 2, ...). Keeping them apart lets a test build a record that contradicts itself.
    bytes b;
    for (std::int32_t k = 0; k < values; ++k) b.i32(k + 1);
    return seq_writer().array_record(krec, total, nhere, b, prefix).str();
}

TEST(array_readers, assertion_codes)
{
    // One call that has to stop: the record bytes, the arguments that vary, and the code expected
    // in the report.
    struct reader_case {
        std::string name;
        std::string file;
        std::int32_t dimarr;
        std::int32_t arrst;
        std::size_t tfilpb_length;
        bool named;  // r1i1bd (capacity by incpar) or rd1i1b
        std::string code;
    };
    const std::string ok = int_record(1, 2, 2, 2);
    // The first three cases pair a sound record with a bad argument, such as start 6 in an array
    // of 5. In the others the counts or the prefix disagree, for example 3, 2, 2 where the third
    // record should say 1, or two records of one value each for a total of 3. The last has a sound
    // record of 3 values for an array of 2.
    const std::vector<reader_case> cases{
        {"start below 1", ok, 5, 0, 4, true, "E--TYPE: 1  POSITION: 110"},
        {"start beyond the array", ok, 5, 6, 4, true, "E--TYPE: 1  POSITION: 120"},
        {"prefix lengths differ", ok, 5, 1, 3, true, "E--TYPE: 1  POSITION: 130"},
        {"negative count here", int_record(1, 2, -1, 0), 5, 1, 4, true, "E--TYPE: 1  POSITION: 210"},
        {"count above total", int_record(1, 2, 3, 3), 5, 1, 4, true, "E--TYPE: 1  POSITION: 220"},
        {"prefix not blank", int_record(1, 2, 2, 2, "xx  "), 5, 1, 4, true, "E--TYPE: 2  POSITION: 225"},
        {"counts 3 2 2", int_record(3, 3, 1, 1) + int_record(2, 3, 1, 1) + int_record(2, 3, 1, 1), 5, 1, 4, true,
         "E--TYPE: 2  POSITION: 230"},
        {"totals differ", int_record(2, 2, 1, 1) + int_record(1, 3, 1, 1), 5, 1, 4, true,
         "E--TYPE: 4  POSITION: 250"},
        {"counts below the total", int_record(2, 3, 1, 1) + int_record(1, 3, 1, 1), 5, 1, 4, true,
         "E--TYPE: 4  POSITION: 260"},
        {"too small without a name", int_record(1, 3, 3, 3), 2, 1, 4, false, "E--TYPE: 3  POSITION: 240"},
    };
    for (const reader_case& c : cases) {
        connected_file f(c.file);
        std::vector<std::int32_t> arr(static_cast<std::size_t>(c.dimarr));
        ftext tfilpb(c.tfilpb_length);
        ftext errmes(70);
        std::int32_t total = 0;
        const auto r = run_to_stop([&] {
            // The readers differ in how they report a lack of room: r1i1bd is given the
            // dimension's name and puts it in a message with the sizes, while rd1i1b has no name
            // and gives type 3, position 240.
            if (c.named)
                r1i1bd(unit, c.dimarr, "DNAME", arr, c.arrst, total, "    ", tfilpb, errmes);
            else
                rd1i1b(unit, c.dimarr, arr, c.arrst, total, "    ", tfilpb, errmes);
        });
        EXPECT_EQ(r.code, 4) << c.name;
        EXPECT_TRUE(contains(r.out, c.code)) << c.name << "\n" << r.out;
    }
}

// An array of no elements (one record, total 0) is read from the place one
// past the end of the caller's array, as the writer writes one from any
// start: the place after the full columns of a table (every reader). Further
// on the capacity check refuses it; a non-empty array from one past the end
// stops with "E 1 120" (above).
TEST(array_readers, an_empty_array_starts_one_past_the_end_of_the_callers_array)
{
    seq_writer w;
    // An empty array is still one record, with the counts 1, 0, 0. It carries no elements, so the
    // same bytes serve the character, integer and real readers, one array for each of the five
    // calls.
    for (int k = 0; k < 5; ++k) w.ints({});
    w.name("NEXT");
    connected_file f(w.str());
    // The fill values "zz" and 7 would show a stray store, as nothing may be written for an empty
    // array.
    std::vector<ftext> names(3, ftext(2, "zz"));
    std::vector<std::int32_t> ints(3, 7);
    std::vector<float> reals(3, 7.0F);
    ftext tfilpb(4);
    ftext errmes(70);
    // Starting from -1, a total of 0 can come only from the reader.
    std::vector<std::int32_t> totals(5, -1);
    const auto r = run_to_stop([&] {
        r1c1bd(unit, 3, "MNAME", names, 4, totals[0], "    ", tfilpb, errmes);
        r1i1bd(unit, 3, "MINT", ints, 4, totals[1], "    ", tfilpb, errmes);
        r1r1bd(unit, 3, "MREAL", reals, 4, totals[2], "    ", tfilpb, errmes);
        rd1c1b(unit, 3, names, 4, totals[3], "    ", tfilpb, errmes);
        rd1i1b(unit, 3, ints, 4, totals[4], "    ", tfilpb, errmes);
    });
    EXPECT_EQ(r.code, -1) << r.out;
    EXPECT_EQ(totals, (std::vector<std::int32_t>(5, 0)));
    // Reaching NEXT shows that the five calls took exactly one record each.
    EXPECT_EQ(next_record_start(unit), "NEXT");
    for (const ftext& name : names) EXPECT_EQ(name.full(), "zz");
    EXPECT_EQ(ints, (std::vector<std::int32_t>(3, 7)));
    EXPECT_EQ(reals, (std::vector<float>(3, 7.0F)));
    EXPECT_TRUE(errmes.is_blank());

    // Start 5 in an array of 3 asks for 5 + 0 - 1 = 4 places, so even an empty array is refused.
    // Both kinds of reader are tried, since their reports differ.
    for (const bool named : {true, false}) {
        connected_file again(w.str());
        std::int32_t total = 0;
        const auto past = run_to_stop([&] {
            if (named)
                r1i1bd(unit, 3, "MINT", ints, 5, total, "    ", tfilpb, errmes);
            else
                rd1i1b(unit, 3, ints, 5, total, "    ", tfilpb, errmes);
        });
        EXPECT_EQ(past.code, 4);
        EXPECT_TRUE(contains(past.out, named ? "(Current value is 3 but should be at least 4.)"
                                             : "E--TYPE: 3  POSITION: 240"))
            << past.out;
    }
}

TEST(array_readers, truncated_records_and_files_are_read_failures)
{
    struct bad_case {
        std::string name;
        std::string file;
        std::string report;
    };
    // Two files end where another record is due: one is empty, the other promises 2 records and
    // has 1. The other two hold a record that is too short, with 8 bytes where the prefix and
    // counts need 16, or with 2 values where 3 are counted; the report then names the reader.
    const std::vector<bad_case> cases{
        {"no array at all", "", "END OF FILE"},
        {"array ends early", int_record(2, 2, 1, 1), "END OF FILE"},
        {"record shorter than its fields", seq_writer().raw(bytes().blanks(4).i32(1)).str(), "R1I1BD"},
        {"fewer values than counted", int_record(1, 3, 3, 2), "R1I1BD"},
    };
    for (const bad_case& c : cases) {
        connected_file f(c.file);
        std::vector<std::int32_t> arr(5);
        ftext tfilpb(4);
        ftext errmes(70);
        std::int32_t total = 0;
        const auto r = run_to_stop([&] { r1i1bd(unit, 5, "DNAME", arr, 1, total, "    ", tfilpb, errmes); });
        // Failures of reading stop with code 1, unlike the assertions above, which stop with 4.
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_TRUE(contains(r.out, c.report)) << c.name << "\n" << r.out;
    }
}

// A unit of the given file opened for writing sequential records.
std::string written(const std::function<void()>& body)
{
    // Starts from an empty file on the shared unit number, which the body must write to. The bytes
    // are read back after the unit is closed, so that the writes are complete.
    connected_file f("", false, true);
    body();
    return f.close_and_read();
}

TEST(wr1c1b, splits_5000_strings_of_12_into_two_records)
{
    std::vector<ftext> arr;
    for (int k = 0; k < 5000; ++k) arr.emplace_back(12, "s" + std::to_string(k));
    ftext errmes(70);
    // 2500 strings of 12 take 30000 bytes of the 30004 allowed. The whole payload is 30016, so the
    // limit does not cover the prefix and the three counts.
    const std::string file = written([&] { wr1c1b(unit, 5000, arr, 1, 5000, 30004, "    ", errmes); });
    // The 16 is the prefix and three counts. Each record adds two length words, so the file has 2
    // * (30016 + 8) = 60048 bytes.
    const std::size_t rec_len = 16 + 2500 * 12;
    ASSERT_EQ(file.size(), 2 * (rec_len + 8));
    // Copies 4 bytes out at any offset, which avoids an unaligned read through a pointer. Within a
    // record the offsets are 0 for the length, 4 for the prefix, 8 for the records left, 12 for
    // the total, 16 for the count here and 20 for the first string.
    const auto word = [&](std::size_t at) {
        std::int32_t v = 0;
        std::memcpy(&v, file.data() + at, 4);
        return v;
    };
    EXPECT_EQ(word(0), static_cast<std::int32_t>(rec_len));
    EXPECT_EQ(file.substr(4, 4), "    ");
    EXPECT_EQ(word(8), 2);
    EXPECT_EQ(word(12), 5000);
    EXPECT_EQ(word(16), 2500);
    EXPECT_EQ(file.substr(20, 12), "s0          ");
    // The second record starts at rec_len + 8, past the first payload and its two length words,
    // and the offsets within it are the same.
    EXPECT_EQ(word(rec_len + 8 + 8), 1);
    EXPECT_EQ(word(rec_len + 8 + 16), 2500);
    EXPECT_EQ(file.substr(rec_len + 8 + 20, 12), "s2500       ");

    // It reads back whole.
    connected_file back(file);
    std::vector<ftext> in(5000, ftext(12));
    ftext tfilpb(4);
    std::int32_t total = 0;
    // The reader joins the two records again, so the writer's way of splitting is one that it
    // accepts.
    r1c1bd(unit, 5000, "MM", in, 1, total, "    ", tfilpb, errmes);
    EXPECT_EQ(total, 5000);
    EXPECT_EQ(in[4999].full(), "s4999       ");
}

TEST(wr1c1b, writes_one_record_for_no_strings_and_refuses_bad_counts)
{
    ftext errmes(70);
    std::vector<ftext> none;
    // No strings still make one record, counts 1, 0, 0, which is the form the readers expect for
    // an empty array.
    const std::string file = written([&] { wr1c1b(unit, 0, none, 1, 0, 30004, "    ", errmes); });
    EXPECT_EQ(file, seq_writer().array_record(1, 0, 0, bytes()).str());

    std::vector<ftext> three(3, ftext(12, "x"));
    // One refusal each for a start below 1, a start past the 3 elements, a negative count, a range
    // of 2 + 3 - 1 = 4 elements out of 3, and a record size of 15.
    const std::vector<std::pair<std::function<void()>, std::string>> refusals{
        {[&] { wr1c1b(unit, 3, three, 0, 1, 30004, "    ", errmes); }, "POSITION: 110"},
        {[&] { wr1c1b(unit, 3, three, 4, 1, 30004, "    ", errmes); }, "POSITION: 120"},
        {[&] { wr1c1b(unit, 3, three, 1, -1, 30004, "    ", errmes); }, "POSITION: 130"},
        {[&] { wr1c1b(unit, 3, three, 2, 3, 30004, "    ", errmes); }, "POSITION: 140"},
        {[&] { wr1c1b(unit, 3, three, 1, 3, 15, "    ", errmes); }, "POSITION: 150"},
    };
    for (const auto& [call, code] : refusals) {
        std::string out;
        // The stop is caught inside the body, so written still returns and closes the unit before
        // the next case opens it.
        written([&] { out = run_to_stop(call).out; });
        EXPECT_TRUE(contains(out, code)) << code << "\n" << out;
    }
}

TEST(skarb, skips_two_arrays_on_a_sequential_unit)
{
    connected_file f(seq_writer().name("HEAD").ints({1, 2, 3}, 1).strings({"ab"}).name("NEXT").str());
    ftext tfilpb(4);
    ftext errmes(70);
    bool found = false;
    psfils(unit, "HEAD", tfilpb, found, errmes);
    // The 2 counts arrays, not records: three records of integers and one of strings are passed
    // over.
    skarb(unit, 2, "    ", tfilpb, errmes);
    EXPECT_EQ(next_record_start(unit), "NEXT");
}

// An array of the further shape: a first record counting -1, then records
// with 8-byte counts n, n - 1, ..., 1.
std::string minus_one_array(std::int64_t n)
{
    // With n = 0 the loop adds nothing and just the record with -1 remains, which a refusal case
    // below extends by hand.
    seq_writer w;
    w.raw(bytes().blanks(4).i32(-1));
    for (std::int64_t k = n; k >= 1; --k) w.raw(bytes().blanks(4).i64(k).i32(0));
    return w.str();
}

TEST(skarb, steps_over_the_minus_one_shape_on_a_stream_unit_only)
{
    // One array of each shape, the second in two records, so that skarb has to recognise the shape
    // anew for each array.
    const std::string file = minus_one_array(3) + seq_writer().ints({5, 6}, 1).name("NEXT").str();
    {
        connected_file f(file, true);
        ftext tfilpb(4);
        ftext errmes(70);
        skarb(unit, 2, "    ", tfilpb, errmes);
        char name[4];
        std::int64_t pos = seq_records::stream_position(unit);
        // The stream position is that of the name record's leading length word; adding 4 skips it
        // to reach the name.
        EXPECT_EQ(platform::units::read_at(unit, pos + 4, name, 4), 0);
        EXPECT_EQ(std::string(name, 4), "NEXT");
    }
    // The block above has ended and closed its unit, which frees the number for this sequential
    // connection to the same bytes.
    connected_file f(file);
    ftext tfilpb(4);
    ftext errmes(70);
    const auto r = run_to_stop([&] { skarb(unit, 1, "    ", tfilpb, errmes); });
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(contains(r.out, "E-V3-Header not allowed on 4B file")) << r.out;
}

TEST(skarb, refusals)
{
    struct skip_case {
        std::string name;
        std::string file;
        bool stream;
        std::string message;
        int code;
    };
    // The first of two records, so a case can supply a faulty second one or leave it out.
    const std::string two = int_record(2, 2, 1, 1);
    // The expected reports differ by kind of unit: a sequential one quotes the bad prefix, a
    // stream one does not. Of the negative counts -1 alone marks the further shape, so -2 is
    // refused. For that shape the 8-byte counts must fall by 1 down to 1: 3 followed by 3 fails on
    // the step, and 2 followed by 5 fails as the last record.
    const std::vector<skip_case> cases{
        {"prefix of the first record", int_record(1, 1, 1, 1, "ab  "), false,
         "Header Corrupted: Non blank at start:ab\n", 1},
        {"prefix of the last record", two + int_record(1, 2, 1, 1, "ab  "), false,
         "Header Corrupted: Non blank at start:ab\n", 1},
        {"prefix of the last record, stream", two + int_record(1, 2, 1, 1, "ab  "), true,
         "Header Corrupted: Non blank at start\n", 1},
        {"negative count", int_record(-2, 1, 1, 1), false, "E-Unexpected negative NREC", 4},
        {"last count not 1", two + int_record(2, 2, 1, 1), false, "SKARB", 1},
        {"8-byte count below 1", minus_one_array(0) + seq_writer().raw(bytes().blanks(4).i64(0)).str(), true,
         "E-Expect NRECI8 to be at least 1", 4},
        {"8-byte counts not falling", seq_writer().raw(bytes().blanks(4).i32(-1)).raw(bytes().blanks(4).i64(3)).raw(
                                          bytes().blanks(4).i64(3)).str(),
         true, "E-Expect KRECI8 to decrease by 1 [1]", 4},
        {"8-byte last count not 1", seq_writer().raw(bytes().blanks(4).i32(-1)).raw(bytes().blanks(4).i64(2)).raw(
                                        bytes().blanks(4).i64(5)).str(),
         true, "E-Expect KRECI8=1 at the end", 4},
        {"end of file inside the array", two, false, "END OF FILE", 1},
        {"end of file inside the array, stream", two, true, "END OF FILE", 1},
    };
    for (const skip_case& c : cases) {
        connected_file f(c.file, c.stream);
        ftext tfilpb(4);
        ftext errmes(70);
        const auto r = run_to_stop([&] { skarb(unit, 1, "    ", tfilpb, errmes); });
        EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, c.message)) << c.name << "\n" << r.out;
    }
}

TEST(xmrcbd, reads_strings_on_a_stream_unit_and_checks_its_arguments_first)
{
    connected_file f(seq_writer().strings({"ab", "cd", "ef"}, 2).name("NEXT").str(), true);
    // The elements are wider than the 2 characters read, to show what happens to the rest.
    std::vector<ftext> arr(3, ftext(4, "zzzz"));
    ftext tfilpb(4);
    ftext errmes(70);
    std::int32_t total = 0;
    // The 2 after the start is the number of characters to read per string. They replace the front
    // of an element and leave its tail, so "zzzz" becomes "abzz".
    xmrcbd(unit, 3, "DIM", arr, 1, 2, total, "    ", tfilpb, errmes);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(arr[0].full(), "abzz");
    EXPECT_EQ(arr[2].full(), "efzz");
    char name[4];
    EXPECT_EQ(platform::units::read_at(unit, seq_records::stream_position(unit) + 4, name, 4), 0);
    EXPECT_EQ(std::string(name, 4), "NEXT");

    std::vector<ftext> narrow(3, ftext(1));
    // The unit now stands at NEXT, which is no array. The refusal must therefore come before any
    // reading, and the unchanged position at the end confirms it.
    const std::int64_t before = seq_records::stream_position(unit);
    const auto r = run_to_stop([&] { xmrcbd(unit, 3, "DIM", narrow, 1, 2, total, "    ", tfilpb, errmes); });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.out, "**STOP because of attempt to read  more characters from unit 61\n    than there is "
                                "room for in the receiving character variables."))
        << r.out;
    EXPECT_TRUE(contains(r.out, "     LENTOREAD = 2\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "     LEN(ARR(1)) = 1\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "E-ATTEMPT TO READ TOO MANY CHARACTERS")) << r.out;
    EXPECT_EQ(seq_records::stream_position(unit), before);
}

TEST(xmrcbd, corrupt_records)
{
    struct bad_case {
        std::string name;
        std::string file;
        std::string message;
    };
    std::string mismatched = seq_writer().strings({"ab"}).str();
    // The low byte of the trailing length word becomes 3, while the leading word still says 16 + 2
    // = 18.
    mismatched[mismatched.size() - 4] = 3;
    // Lets the count in the record differ from the number of characters that follow, which are 2
    // per string when the record is sound.
    const auto str_record = [](std::int32_t krec, std::int32_t total, std::int32_t nhere, std::string_view s,
                               std::string_view prefix = "    ") {
        return seq_writer().array_record(krec, total, nhere, bytes().text(s), prefix).str();
    };
    // Apart from the faults in length, the records have lengths that fit their counts, so that the
    // later checks are reached: "count above total" carries 4 characters for its 2 strings.
    // Missing records show as 3 followed by 1, and a total of 2 with one string as too little
    // data.
    const std::vector<bad_case> cases{
        {"length words differ", mismatched, "Header Corrupted: record length do not match [1]"},
        {"count beyond the record", str_record(1, 3, 3, "ab"), "Header Corrupted: record length do not match [1]"},
        {"negative count", str_record(1, 1, -1, ""), "Header Corrupted: NHERE too small"},
        {"count above total", str_record(1, 1, 2, "abcd"), "Header Corrupted: NHERE too large"},
        {"prefix", str_record(1, 1, 1, "ab", "x   "), "Header Corrupted: Non blanks at start"},
        {"records missing", str_record(3, 2, 1, "ab") + str_record(1, 2, 1, "cd"), "Header Corrupted: Records missing"},
        {"totals differ", str_record(2, 2, 1, "ab") + str_record(1, 3, 1, "cd"),
         "Header Corrupted: Different number of entries"},
        {"too few", str_record(1, 2, 1, "ab"), "Header Corrupted: Not enough data in Header"},
        {"end of file", str_record(2, 2, 1, "ab"), "E--END OF FILE DURING READ"},
    };
    for (const bad_case& c : cases) {
        connected_file f(c.file, true);
        std::vector<ftext> arr(3, ftext(2));
        ftext tfilpb(4);
        ftext errmes(70);
        std::int32_t total = 0;
        const auto r = run_to_stop([&] { xmrcbd(unit, 3, "DIM", arr, 1, 2, total, "    ", tfilpb, errmes); });
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_TRUE(contains(r.out, c.message)) << c.name << "\n" << r.out;
    }
}

}  // namespace

namespace {

std::int64_t position_of(std::int32_t unit_nr)
{
    platform::units::unit_info info;
    platform::units::inquire(unit_nr, info);
    return info.position;
}

// The unit opened afresh on its file and put back where it stood, so that
// nothing learnt by an earlier search is used.
void reopen_at_same_place(std::int32_t unit_nr, const std::string& path)
{
    // Taken before the close, since the place is lost with the connection.
    const std::int64_t pos = position_of(unit_nr);
    platform::units::close(unit_nr);
    platform::units::open_spec spec;
    spec.name = path;
    spec.status = platform::units::file_status::old;
    spec.form = platform::units::file_form::unformatted;
    spec.action = platform::units::file_action::read;
    // A failed assertion here leaves this helper but not the test that called it. The unit number
    // stays the same, so the connected_file that first opened it still closes it.
    ASSERT_EQ(platform::units::open(unit_nr, spec), 0);
    ASSERT_EQ(platform::units::seek_record(unit_nr, pos), 0);
}

}  // namespace

TEST(psfils, later_searches_end_as_searches_of_a_freshly_opened_unit_do)
{
    // AAAA occurs twice, so the place a search starts from decides which one it finds: after CCCC
    // it is the second, from the end of the file the first.
    const std::string file = seq_writer()
                                 .name("AAAA")
                                 .ints({1, 2, 3}, 2)
                                 .name("BBBB")
                                 .strings({"xy", "zw"})
                                 .name("CCCC")
                                 .ints({4})
                                 .name("AAAA")
                                 .ints({5})
                                 .str();
    // Each unit has its own file with the same bytes. One keeps its connection through all the
    // searches and the other is reopened before each, so a difference between them comes from what
    // the kept unit remembers.
    connected_file kept(file, false, false, unit);
    connected_file fresh(file, false, false, unit + 1);
    ftext tempch_kept(4);
    ftext tempch_fresh(4);
    ftext errmes(70);
    // Mixes hits ahead of and behind the current place, repeats and misses. The last name is four
    // blanks, which is also how the array records begin.
    const std::vector<std::string> searches{"CCCC", "AAAA", "ZZZZ", "BBBB", "AAAA", "AAAA", "ZZZZ", "CCCC", "    "};
    for (std::size_t k = 0; k < searches.size(); ++k) {
        reopen_at_same_place(unit + 1, fresh.path());
        bool found_kept = false;
        bool found_fresh = false;
        psfils(unit, searches[k], tempch_kept, found_kept, errmes);
        psfils(unit + 1, searches[k], tempch_fresh, found_fresh, errmes);
        EXPECT_EQ(found_kept, found_fresh) << k;
        EXPECT_EQ(tempch_kept.full(), tempch_fresh.full()) << k;
        // Equal positions matter as well as equal results, because the next search starts from
        // where this one ended, found or not.
        EXPECT_EQ(position_of(unit), position_of(unit + 1)) << k;
        // A record read after a search does not disturb the next one.
        if (k % 3 == 1) {
            EXPECT_EQ(next_record_start(unit, 8), next_record_start(unit + 1, 8)) << k;
        }
    }
}

TEST(psfils, a_search_after_a_write_sees_the_file_as_written)
{
    connected_file f(three_headers(), false, true);
    ftext tempch(4);
    ftext errmes(70);
    bool found = false;
    // A miss takes the search through the whole file, so whatever can be learnt about the old
    // contents has been learnt before the write.
    psfils(unit, "ZZZZ", tempch, found, errmes);
    EXPECT_FALSE(found);
    // The unit stands at the start: the write replaces the whole file.
    ASSERT_EQ(platform::units::write_record(unit, "ZZZZ", 4), 0);
    // Neither answer may come from the old contents: AAAA was there and is gone, and ZZZZ was
    // missing and is now the one record.
    psfils(unit, "AAAA", tempch, found, errmes);
    EXPECT_FALSE(found);
    psfils(unit, "ZZZZ", tempch, found, errmes);
    EXPECT_TRUE(found);
}
