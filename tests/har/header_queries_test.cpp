// Header size queries: from the index of an opened file, from the records
// at the unit's position, and by the file's form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "har/header_queries.h"
#include "har/seq_records.h"
#include "har_file_fixture.h"
#include "seq_fixture.h"

namespace {

using platform::ftext;
using seq_fixture::connected_file;
using seq_fixture::contains;
using seq_fixture::next_record_start;
using seq_fixture::seq_writer;
using seq_fixture::unit;
using namespace har_file_tests;

// A file of four headers written through the library and indexed again.
class indexed_file : public har_file {
public:
    // The member vectors are initialised before this body runs, so the arguments can refer to
    // them, and they live as long as the fixture does.
    indexed_file()
    {
        create_header_methods::set_header_data_obj(test_unit, "DBLE", 'd', std::nullopt,
                                                   array_args(doubles_, {2, 3, 4}, &data_array::real8));
        create_header_methods::set_header_data_obj(test_unit, "NAME", 'c', std::nullopt,
                                                   char_args(chars_, 12, {40}));
        create_header_methods::set_header_data_obj(test_unit, "CUBE", 'r', std::nullopt,
                                                   array_args(reals_, {2, 3, 4}, &data_array::real4));
        for (const char* h : {"DBLE", "NAME", "CUBE"}) har_data_write::write_header_to_file(test_unit, h);
        // The queries read the index, so it is rebuilt from what was written to the file.
        reindex();
    }

private:
    std::vector<double> doubles_ = std::vector<double>(24, 1.5);
    // Forty strings of 12 characters; the queries report 40 as the number of items and 12 as the
    // string length.
    std::vector<char> chars_ = std::vector<char>(40 * 12, 'n');
    std::vector<float> reals_ = std::vector<float>(24, 2.0F);
};

TEST(header_queries, types_dimensions_and_items_from_the_index)
{
    indexed_file f;
    ftext errmes(70);
    char type = ' ';
    std::int32_t numdim = 0;
    std::array<std::int64_t, max_query_dims> dims8{};
    std::int64_t total8 = 0;
    zqbas1_procedures::tphabasicinfo basic;
    std::int32_t lenstrings = -1;
    // Real data are expected and double precision data are accepted; the type that comes back is
    // still d.
    hahmdv3(test_unit, "DBLE", false, false, true, 'r', type, numdim, dims8, total8, basic, lenstrings, errmes);
    EXPECT_EQ(type, 'd');
    EXPECT_EQ(total8, 24);

    std::array<std::int32_t, max_query_dims> dims{};
    std::int32_t total = 0;
    // A version-3 header of three dimensions.
    hahmd7(test_unit, "dble", false, false, true, 'r', type, numdim, dims, total, errmes);
    // For the same header hahmd7 gives r where hahmdv3 gave d. The name was passed in lower case
    // and is found all the same.
    EXPECT_EQ(type, 'r');
    EXPECT_EQ(numdim, 3);
    EXPECT_EQ(total, 24);
    const std::array<std::int32_t, max_query_dims> cube{2, 3, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(dims, cube);
    // A classic real array has seven.
    hahmd7(test_unit, "CUBE", false, false, false, '?', type, numdim, dims, total, errmes);
    // Type and total match those of DBLE, but the number of dimensions is that of the stored list.
    // The sizes past the third are 1, so the same array of sizes fits both.
    EXPECT_EQ(numdim, 7);
    EXPECT_EQ(total, 24);
    EXPECT_EQ(dims, cube);

    hahmdv3(test_unit, "NAME", false, false, false, '?', type, numdim, dims8, total8, basic, lenstrings, errmes);
    EXPECT_EQ(lenstrings, 12);
    EXPECT_EQ(basic.datatype.full(), "1C");
    std::int32_t ndata = 0;
    hahmd0(test_unit, "NAME", ndata, errmes);
    EXPECT_EQ(ndata, 40);
    // Cleared so that the 40 of the call before cannot pass for the result of hahmd1.
    ndata = 0;
    hahmd1(test_unit, "NAME", ndata, errmes);
    EXPECT_EQ(ndata, 40);
    EXPECT_TRUE(errmes.is_blank());
}

TEST(header_queries, an_unexpected_type_is_explained_and_stops)
{
    indexed_file f;
    ftext errmes(70);
    char type = ' ';
    std::int32_t numdim = 0;
    std::array<std::int32_t, max_query_dims> dims{};
    std::int32_t total = 0;
    const auto r = run_to_stop([&] { hahmd7(test_unit, "CUBE", false, false, true, 'i', type, numdim, dims, total, errmes); });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.out, "Expected integer data but found real data on the file.")) << r.out;
    EXPECT_TRUE(contains(r.out, "E-Unexpected data type")) << r.out;
    // The message names HAHMDV3 although hahmd7 was called, so a search for the text leads to the
    // general query.
    EXPECT_TRUE(contains(r.out, "HAHMDV3")) << r.out;
}

TEST(rhmdv2, both_forms_found_and_missing)
{
    indexed_file f;
    ftext errmes(70);
    bool found = false;
    std::int32_t ndata = 0;
    rhmdv2(test_unit, "ha", "CUBE", true, found, ndata, errmes);
    EXPECT_TRUE(found);
    EXPECT_EQ(ndata, 24);
    // Remembered to show that a failed search in this form leaves the unit where it was.
    const std::int64_t at = seq_records::stream_position(test_unit);
    // Trailing blanks in the read style are ignored, but its case matters: HA stops further down.
    // With the fourth argument false a missing header is reported through found and a count of -1
    // instead of a stop.
    rhmdv2(test_unit, "ha  ", "NONE", false, found, ndata, errmes);
    EXPECT_FALSE(found);
    EXPECT_EQ(ndata, -1);
    EXPECT_EQ(seq_records::stream_position(test_unit), at);

    auto r = run_to_stop([&] { rhmdv2(test_unit, "ha", "NONE", true, found, ndata, errmes); });
    EXPECT_EQ(r.code, 1);  // a fault of the file: a message error
    EXPECT_TRUE(contains(r.out, "Header \"NONE\" not found.")) << r.out;
    EXPECT_TRUE(contains(r.out, "E-Header not found")) << r.out;
    // An unknown read style is a mistake of the calling program, hence code 4 where the missing
    // header gave 1.
    r = run_to_stop([&] { rhmdv2(test_unit, "HA", "CUBE", true, found, ndata, errmes); });
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(contains(r.out, "E-Unexpected ReadStyle:HA")) << r.out;
}

TEST(rhmdv2, the_4b_form_counts_and_skips_the_array)
{
    connected_file f(seq_writer().name("AAAA").ints({1, 2, 3, 4, 5}, 2).name("BBBB").strings({"x"}).str());
    ftext errmes(70);
    bool found = false;
    std::int32_t ndata = 0;
    rhmdv2(unit, "4b", "AAAA", true, found, ndata, errmes);
    EXPECT_TRUE(found);
    EXPECT_EQ(ndata, 5);
    // Besides counting the five values, the call has to pass the whole array, so that the next
    // record is the following name.
    EXPECT_EQ(next_record_start(unit), "BBBB");
    rhmdv2(unit, "4b", "ZZZZ", false, found, ndata, errmes);
    EXPECT_FALSE(found);
    EXPECT_EQ(ndata, -1);
    // Unlike the ha form, a failed search here moves the unit: it ends up at the start of the
    // file, ready for another search.
    EXPECT_EQ(next_record_start(unit), "AAAA");
}

TEST(rhmd1v2, noskip_leaves_the_unit_at_the_record_on_both_kinds_of_unit)
{
    const std::string file = seq_writer().ints({7, 8, 9}, 2).ints({4}).name("NEXT").str();
    for (const bool stream : {false, true}) {
        // Declared inside the loop so that each pass connects the file anew, first record by
        // record, then as a stream.
        connected_file f(file, stream);
        ftext errmes(70);
        std::int32_t ndata = 0;
        // Leaves the unit at the array it has counted, which is why the next call finds the same 3
        // values.
        rhmd1v2(unit, true, true, ndata, errmes);
        EXPECT_EQ(ndata, 3);
        rhmd1v2(unit, true, false, ndata, errmes);  // the same array again, skipped whole
        EXPECT_EQ(ndata, 3);
        rhmd1(unit, true, ndata, errmes);  // one record, no skip needed
        EXPECT_EQ(ndata, 1);
        if (stream) {
            char name[4];
            // On a stream the position is at the length marker in front of the record, so the name
            // begins 4 bytes further on.
            EXPECT_EQ(platform::units::read_at(unit, seq_records::stream_position(unit) + 4, name, 4), 0);
            EXPECT_EQ(std::string(name, 4), "NEXT");
        } else {
            EXPECT_EQ(next_record_start(unit), "NEXT");
        }
    }
}

TEST(rhmd1v2, records_without_a_blank_prefix)
{
    seq_writer w;
    // Accepted without the blank prefix: both values, 5 and 6, are in the one record.
    w.raw(seq_fixture::bytes().i32(1).i32(2).i32(2).i32(5).i32(6));
    connected_file one(w.str());
    ftext errmes(70);
    std::int32_t ndata = 0;
    rhmd1v2(unit, false, false, ndata, errmes);
    EXPECT_EQ(ndata, 2);
    // This record starts with 2 instead of 1 and has one value instead of two, and it is refused.
    // Unit 62 is used because the first file is still connected.
    connected_file two(seq_writer().raw(seq_fixture::bytes().i32(2).i32(2).i32(1).i32(5)).str(), false, false, 62);
    const auto r = run_to_stop([&] { rhmd1v2(62, false, false, ndata, errmes); });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.out, "Deprecated feature HAR without blank")) << r.out;
}

}  // namespace
