// Labelled real arrays written through the header builder and writer: the
// bytes on file, the type code each call gives, reading the values back, the
// echo line and the refusal of element positions outside the names.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "har_file_fixture.h"
#include "putheaders_fixture.h"
#include "har/zq_header_interface.h"
#include "hartext/text_test_util.h"
#include "runctl/zqbasopt.h"
#include "runctl/zqrcon.h"

namespace {

using namespace har_file_tests;
using putheaders_tests::labelled;
using platform::ftext;

using putheaders_write = putheaders_tests::writer_test;

// Pads t with blanks to 12 characters, the width at which set and element names stand in the
// records. t may hold at most 12: the subtraction is unsigned, so a longer one would wrap to a
// huge count and make the string constructor throw.
std::string text12(std::string_view t) { return std::string(t) + std::string(12 - t.size(), ' '); }

// Payload of the second record for the 2 x 1 x 2 array. With a code of 2 letters it takes 4 + 2 +
// 4 + 70 + 4 + 28 = 112 bytes: blanks, code, "FULL", padded long name, the 7 and seven sizes.
// lname may have at most 70 characters, or the padding count wraps.
bytes meta_re(std::string_view code, std::string_view lname)
{
    bytes b;
    b.blanks(4).text(code).text("FULL").text(std::string(lname) + std::string(70 - lname.size(), ' ')).i32(7);
    for (const std::int32_t d : {2, 1, 2, 1, 1, 1, 1}) b.i32(d);
    return b;
}

// The records after the labels: sizes, slice, values. The word after the blanks falls 3, 2, 1,
// counting the records left with the current one included. v goes out in the order given and needs
// 2 * 1 * 2 = 4 values to agree with the sizes.
std::string full_data(const std::vector<float>& v)
{
    bytes dim;
    dim.blanks(4).i32(3).i32(7);
    for (const std::int32_t d : {2, 1, 2, 1, 1, 1, 1}) dim.i32(d);
    bytes slice;
    slice.blanks(4).i32(2);
    // A first and a last position for each dimension: 1 2, 1 1, 1 2, then 1 1 four times, so that
    // one slice covers the whole array.
    for (const std::int32_t d : {2, 1, 2, 1, 1, 1, 1}) slice.i32(1).i32(d);
    bytes data;
    data.blanks(4).i32(1);
    for (const float x : v) data.f32(x);
    return record(dim) + record(slice) + record(data);
}

TEST_F(putheaders_write, labelled_header_with_known_fixed_and_unnamed_sets)
{
    har_file f;
    labelled h;
    h.write();
    bytes sets;
    sets.blanks(4).i32(1).i32(1).i32(3).text(text12("coef")).i32(1);
    // One status letter per set, in the order of the sets: k for COM, whose element names follow
    // in a record of their own, e for REG, fixed at one element, and u for INT, which has no
    // names.
    sets.text(text12("COM")).text(text12("REG")).text(text12("INT")).text("keu");
    // The element numbers by set are 0, 2, 0, since REG alone is fixed, at its element 2; the name
    // of that element comes last, after a count of 1.
    sets.i32(0).i32(2).i32(0).i32(1).text(text12("r2"));
    bytes names;
    names.blanks(4).i32(1).i32(2).i32(2).text(text12("c1")).text(text12("c2"));
    const std::string expected = record(bytes().text("ABCD")) + record(meta_re("RE", "Labelled coefficient")) +
                                 record(sets) + record(names) + full_data(h.arr);
    // The payload is 4 blanks, three words (12), "coef" (12), a word (4), three set names (36),
    // three letters (3), four words (16) and "r2" (12), 99 in all; the two length words add 8.
    EXPECT_EQ(record(sets).size(), 8u + 99u);
    EXPECT_EQ(f.bytes_on_file(), expected);

    f.reindex();  // as opening the file again does
    std::vector<float> back(4, 0);
    // Registering ties the buffer to the header, so it has to come before the read, which is given
    // no destination of its own. The buffer must already have its 4 elements.
    create_header_methods::register_header_data_obj(test_unit, "ABCD", std::nullopt,
                                                    array_args(back, {2, 1, 2, 1, 1, 1, 1}, &data_array::real4));
    read_header_methods::read_header_data(test_unit, "ABCD");
    EXPECT_EQ(back, h.arr);
}

TEST_F(putheaders_write, labels_read_back_after_reopening)
{
    har_file f;
    labelled h;
    h.write();
    f.reindex();
    zqbas1_procedures::tphabasicinfo basic;
    zqbas1_procedures::tphasetandeltinfo sets;
    zq_header_interface::translate_header_info(test_unit, m_str::str("ABCD"), std::nullopt, &basic, &sets);
    EXPECT_EQ(basic.datatype.full(), "RE");
    EXPECT_EQ(basic.longname.trimmed(), "Labelled coefficient");
    EXPECT_EQ(basic.haversioninteger, 1);
    EXPECT_EQ(sets.csname.trimmed(), "coef");
    // Stops the test here on a wrong count, because three set names are indexed next.
    ASSERT_EQ(sets.coeffdim, 3);
    EXPECT_TRUE(sets.setinfoknown);
    const std::vector<std::string> set_names{sets.setnames[0].str(), sets.setnames[1].str(), sets.setnames[2].str()};
    EXPECT_EQ(set_names, (std::vector<std::string>{"COM", "REG", "INT"}));
    EXPECT_EQ(std::string(sets.argstatus.begin(), sets.argstatus.begin() + 3), "keu");
    EXPECT_EQ(sets.argelno[1], 2);
    EXPECT_EQ(sets.argeltnames[0].trimmed(), "r2");
    ASSERT_TRUE(sets.stel.has_value());
    const std::string names(sets.stel->begin(), sets.stel->end());
    // The names lie end to end in stel, and argelad counts them from 1. With address 1 and a
    // length of 12 the offset is 0, so c1 takes characters 0 to 11 and c2 starts at 12.
    const auto first = static_cast<std::size_t>(sets.argelad[0] - 1) * static_cast<std::size_t>(sets.lenstringsinstel);
    EXPECT_EQ(ftext::trim_right(names.substr(first, static_cast<std::size_t>(sets.lenstringsinstel))), "c1");
    EXPECT_EQ(ftext::trim_right(names.substr(first + static_cast<std::size_t>(sets.lenstringsinstel),
                                             static_cast<std::size_t>(sets.lenstringsinstel))),
              "c2");
}

// An argument set of size 0 gives a header with a dimension of 0, written
// from an array of no elements, with its labels; it reads back as such.
TEST_F(putheaders_write, header_with_a_set_of_size_0)
{
    har_file f;
    labelled h;
    // The size and the array must change together: 2 * 1 * 0 leaves no elements to write.
    h.dims[2] = 0;
    h.arr.clear();
    h.write();
    const std::vector<std::string> recs = records_of(f.bytes_on_file());
    ASSERT_GE(recs.size(), 2u);
    bytes meta;
    // Built by hand, as meta_re has the sizes 2, 1, 2 fixed. The long name has 20 characters, so
    // 50 blanks fill its 70.
    meta.blanks(4).text("RE").text("FULL").text("Labelled coefficient" + std::string(50, ' ')).i32(7);
    for (const std::int32_t d : {2, 1, 0, 1, 1, 1, 1}) meta.i32(d);
    EXPECT_EQ(recs[1], meta.str());

    f.reindex();
    std::optional<std::vector<std::int32_t>> dims;
    zq_header_interface::header_info_outputs out;
    out.dims = &dims;
    zq_header_interface::get_header_info(test_unit, m_str::str("ABCD"), std::nullopt, out);
    // Three sizes come back, not the seven in the record, and the 0 is kept.
    EXPECT_EQ(*dims, (std::vector<std::int32_t>{2, 1, 0}));
    zqbas1_procedures::tphabasicinfo basic;
    zqbas1_procedures::tphasetandeltinfo sets;
    zq_header_interface::translate_header_info(test_unit, m_str::str("ABCD"), std::nullopt, &basic, &sets);
    ASSERT_EQ(sets.coeffdim, 3);
    EXPECT_EQ(sets.setnames[2].str(), "INT");
    std::vector<float> back;
    create_header_methods::register_header_data_obj(test_unit, "ABCD", std::nullopt,
                                                    array_args(back, {2, 1, 0, 1, 1, 1, 1}, &data_array::real4));
    read_header_methods::read_header_data(test_unit, "ABCD");
    EXPECT_TRUE(back.empty());
}

TEST_F(putheaders_write, type_code_by_what_is_known)
{
    struct code_case {
        const char* what;
        bool stknow;
        bool writse;
        const char* csname;
        std::string code;
        std::size_t set_record;  // payload length, 0 for none
    };
    // A blank coefficient name gives RL even when the sets are declared known. With a name alone
    // the code is RE and the set record has 4 + 12 + 12 + 8 = 36 bytes.
    const std::vector<code_case> cases = {
        {"no set knowledge", false, true, "coef", "RL", 0},
        {"blank coefficient", true, false, "   ", "RL", 0},
        {"coefficient only", true, false, "coef", "RE", 36},
    };
    for (const auto& c : cases) {
        har_file f;
        labelled h;
        h.args.stknow = c.stknow;
        h.args.writse = c.writse;
        h.args.csname = c.csname;
        h.write();
        const std::vector<std::string> recs = records_of(f.bytes_on_file());
        ASSERT_GE(recs.size(), 3u) << c.what;
        EXPECT_EQ(recs[1], meta_re(c.code, "Labelled coefficient").str()) << c.what;
        // The third record tells the cases apart: either the set record, or the dimension record
        // of 4 + 4 + 4 + 28 = 40 bytes.
        if (c.set_record > 0) {
            bytes sets;
            sets.blanks(4).i32(0).i32(0).i32(0).text(text12("coef")).i32(0).i32(0);
            EXPECT_EQ(recs[2], sets.str()) << c.what;
        } else {
            EXPECT_EQ(recs[2].size(), 40u) << c.what;  // the dimension record follows at once
        }
    }
}

TEST_F(putheaders_write, echo_line_once_per_header)
{
    for (const bool stknow : {true, false}) {
        har_file f;
        labelled h;
        h.args.stknow = stknow;
        // Both calls run inside the capture and the output is compared whole, so a second echo
        // line or any text from zqseha would fail the test. A code of -1 means that no stop took
        // place.
        const auto r = hartext_tests::run([&] {
            ftext errmes(20);
            zqseha("on", errmes);
            h.write(true);
        });
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(r.out, " (Written real array, size 2x1x2, header \"ABCD\".)\n");
    }
}

TEST_F(putheaders_write, setting_a_makes_version_3)
{
    zqbas1_variables::writehav3char = 'a';
    har_file f;
    labelled h;
    h.write();
    const std::vector<std::string> recs = records_of(f.bytes_on_file());
    ASSERT_GE(recs.size(), 2u);
    EXPECT_EQ(recs[1].substr(0, 10), "    V3Ver3");
}

TEST_F(putheaders_write, element_positions_outside_the_names_are_refused)
{
    // The set has 2 names and addresses count from 1, so 3 is the last start that fits: 0 lies
    // before the list and 4 would need names 4 and 5.
    for (const std::int32_t first : {0, 4}) {  // 4: c2's set would run past the 4 names
        har_file f;
        labelled h;
        h.elad[0] = first;
        hartext_tests::expect_stop([&] { h.write(); }, "E-Bad Dim for elements", "set_header_setel_info", 4);
    }
}

// 8-byte reals through the general form: kept as 8-byte reals (version 3),
// or written as 4-byte reals when asked or when version 3 is never wanted.
struct double_case {
    bool writeassingle;
    char v3_setting;
    std::string second_record;  // its first 10 bytes
};

// Neighbouring 4-byte reals just above 1 differ by 2^-23, so adding 2^-24 lands exactly halfway
// between two of them.
const double half_ulp_of_one = std::ldexp(1.0, -24);
const std::vector<double> double_values{1.5, 2.5, 0.1, 4.5, 1.0 + half_ulp_of_one, 1.0 + 3 * half_ulp_of_one};

// The records of the file written with the 3 x 2 array of double_values.
std::vector<std::string> write_doubles(const double_case& c)
{
    har_file f;
    zqbas1_variables::writehav3char = c.v3_setting;
    std::vector<double> values = double_values;
    std::array<std::int64_t, 15> dims{};
    // Unused dimensions count as 1, which keeps the product at 3 * 2 = 6, the size passed with the
    // data.
    dims.fill(1);
    dims[0] = 3;
    dims[1] = 2;
    std::array<std::int64_t, 15> starts{};
    starts.fill(1);
    const std::array<std::int32_t, 15> direct{};
    putheaders::copy_targets to;
    putheaders::input_data in;
    in.numdims = 2;
    in.dimarray = dims;
    in.writefromdouble = true;
    in.doublearr = values;
    in.sizedoublearray = 6;
    in.writeassingle = c.writeassingle;
    putheaders::selection sel;
    sel.stposarray = starts;
    sel.hmtowritearray = dims;
    sel.nssmap = direct;
    ftext errmes(80);
    const putheaders::tphasetandeltinfo hsei;
    putheaders::putv3haess(test_unit, "DBLE", to, in, sel, false, hsei, "doubles", false, errmes);
    const std::vector<std::string> recs = records_of(f.bytes_on_file());
    // A fatal assertion needs a function returning void, so this one only records the failure and
    // the test below it guards the indexing.
    EXPECT_GE(recs.size(), 2u);
    if (recs.size() >= 2) {
        EXPECT_EQ(recs[1].substr(0, 10), c.second_record);
    }
    zqbasopt::reset();
    return recs;
}

TEST_F(putheaders_write, double_data_stay_double_in_version_3) { write_doubles({false, 'y', "    V3Ver3"}); }

// As a classic real matrix each value is the nearest 4-byte real, a tie
// going to the even one.
TEST_F(putheaders_write, double_data_written_as_single)
{
    bytes data;
    // One record left, the sizes 3 and 2, then rows 1 to 3 and columns 1 to 2.
    data.blanks(4).i32(1).i32(3).i32(2).i32(1).i32(3).i32(1).i32(2);
    for (const float x : {1.5f, 2.5f, 0.1f, 4.5f, 1.0f, 1.0f + std::ldexp(1.0f, -22)}) data.f32(x);
    const std::vector<std::string> expected{"DBLE", v1_meta("2R", "FULL", {3, 2}, "doubles").str(), data.str()};
    // Two ways to the same bytes: single asked for while version 3 is allowed, and version 3 ruled
    // out with nothing asked.
    for (const double_case& c : {double_case{true, 'y', "    2RFULL"}, double_case{false, 'n', "    2RFULL"}}) {
        SCOPED_TRACE(c.v3_setting);
        EXPECT_EQ(write_doubles(c), expected);
    }
}

}  // namespace
