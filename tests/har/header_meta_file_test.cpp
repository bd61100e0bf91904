// Header descriptions of headers written to a file and indexed again.
#include <gtest/gtest.h>

#include "har/zq_header_interface.h"
#include "har_file_fixture.h"
#include "runctl/zqbasopt.h"

namespace {

using namespace har_file_tests;
using zq_header_interface::har_meta_type;

// Joins the names into one text with 12 characters for each, so "a1" is followed by ten blanks. A
// name must not be longer than 12, since the unsigned difference would wrap.
std::string names12(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& n : names) out += n + std::string(12 - n.size(), ' ');
    return out;
}

// A labelled real header over (k: SETA of 3, e: element 2 "b2" of SETB,
// u: INTS of 4), coefficient c1.
void write_labelled(std::string_view name)
{
    std::vector<float> v(12);
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k) + 0.25f;
    create_header_methods::set_header_data_obj(test_unit, name, 'r', std::nullopt,
                                               array_args(v, {3, 1, 4}, &data_array::real4));
    // Each call that makes a sub-header returns its name in sub, and the friend link is made
    // before the next call overwrites it. All of it has to be in place before the write at the
    // end.
    m_str::str sub;
    create_header_methods::set_header_lname_via_hname(test_unit, name, "Labelled", sub);
    create_header_methods::add_header_friend(test_unit, name, m_str::str("DATA"), sub);
    create_header_methods::set_header_sname_via_hname(test_unit, name, "c1", sub);
    create_header_methods::add_header_friend(test_unit, name, m_str::str("DATA"), sub);
    const std::vector<std::string> sets{"SETA", "SETB", "INTS"};
    const std::string elements = names12({"a1", "a2", "a3", "b1", "b2"});
    // Positions in the element list count from 1: SETA starts at a1, and the single element points
    // straight at b2, the fifth name. The 0 says that INTS has no element names here.
    const std::vector<std::int32_t> addr{1, 5, 0};
    const std::vector<std::int32_t> sizes{3, 0, 0};
    const std::vector<std::int32_t> numbers{0, 2, 0};
    create_header_methods::setel_args a;
    a.setnames = sets;
    // One letter for each argument, in order: k for a set with its elements given, e for a single
    // element and u for a set without element names.
    a.argstatus = "keu";
    a.elements = elements;
    a.elemaddr = addr;
    a.arraydims = sizes;
    a.elementnums = numbers;
    create_header_methods::set_header_setel_info_via_hname(test_unit, name, a, sub);
    create_header_methods::add_header_friend(test_unit, name, m_str::str("DATA"), sub);
    har_data_write::write_header_to_file(test_unit, name);
}

// Has neither names nor set information, so it shows what the descriptions contain when nothing is
// known but the data.
void write_plain(std::string_view name)
{
    std::vector<float> v(6, 1.0f);
    create_header_methods::set_header_data_obj(test_unit, name, 'r', std::nullopt,
                                               array_args(v, {1, 2, 3}, &data_array::real4));
    har_data_write::write_header_to_file(test_unit, name);
}

struct described {
    zqbas1_procedures::tphabasicinfo basic;
    zqbas1_procedures::tphasetandeltinfo setel;
};

// Asks for both the basic and the set and element description in one call, and names no
// sub-header.
described describe(std::string_view name)
{
    described d;
    zq_header_interface::translate_header_info(test_unit, m_str::str(name), std::nullopt, &d.basic, &d.setel);
    return d;
}

TEST(header_meta_file, labelled_header_read_back_from_the_file)
{
    for (const bool v3 : {false, true}) {
        SCOPED_TRACE(v3);
        har_file f;
        // Here the setting stays in force while both headers are set and written, and it goes back
        // to 'y' before the file is indexed and read.
        zqbas1_variables::writehav3char = v3 ? 'a' : 'y';
        write_labelled("COEF");
        write_plain("PLN3");
        zqbas1_variables::writehav3char = 'y';
        f.reindex();

        har_meta_type meta;
        zq_header_interface::compile_har_meta_data(test_unit, m_str::str("coef"), m_str::str("DATA"), meta);
        EXPECT_EQ(meta.headerversion, v3 ? 3 : 1);
        EXPECT_EQ(*meta.argstatus, (std::vector<char>{'k', 'e', 'u'}));
        // The single element was given at position 5 but comes back at 4, because b1 is not an
        // element in use and only a1, a2, a3 and b2 are on file.
        EXPECT_EQ(*meta.startinstel, (std::vector<std::int32_t>{1, 4, 0}));
        EXPECT_EQ(*meta.argpos, (std::vector<std::int32_t>{0, 2, 0}));
        zq_header_interface::destroy_meta(meta);

        const auto d = describe("COEF");
        // The type code is in capitals for version 1 and in small letters for version 3, and the
        // same goes for the plain header below.
        EXPECT_EQ(d.basic.datatype, v3 ? "re" : "RE");
        EXPECT_EQ(d.basic.numdims, 3);
        EXPECT_EQ(d.basic.sizearrayi8[2], 4);
        EXPECT_EQ(d.basic.longname, "Labelled");
        // Three elements of SETA and the one of SETB; INTS adds none.
        EXPECT_EQ(d.basic.numseteltherei8, 4);
        EXPECT_EQ(d.basic.haversioninteger, v3 ? 3 : 1);
        EXPECT_EQ(d.setel.csname, "c1");
        EXPECT_EQ(std::string(d.setel.stel->begin(), d.setel.stel->end()), "a1a2a3b2");
        EXPECT_EQ(d.setel.coeffplusargsasstring, "c1(SETA,\"b2\":SETB,INTS)");

        const auto p = describe("PLN3");
        EXPECT_EQ(p.basic.datatype, v3 ? "rl" : "RL");
        // Version 1 fills the three dimensions up to seven with ones, which leaves the total of 6
        // values unchanged. Version 3 keeps the true number.
        EXPECT_EQ(p.basic.numdims, v3 ? 3 : 7);
        EXPECT_FALSE(p.basic.knownumsetandelt);
        EXPECT_EQ(p.basic.totalarraysizei8, 6);
        EXPECT_FALSE(p.setel.setinfoknown);
        EXPECT_TRUE(p.setel.coeffplusargsasstring.is_blank());
    }
}

TEST(header_meta_file, operations_on_a_header_of_the_index)
{
    har_file f;
    write_plain("PLN3");
    f.reindex();

    zq_header_interface::translate_header_info(test_unit, m_str::str("PLN3"));  // only checks it is there
    const auto data = data_of("PLN3");
    // Indexing takes in only the description of the data. The values are loaded by
    // read_unread_data, into the same object that this pointer holds.
    EXPECT_FALSE(data->in_data.data_dim.has_value());
    zq_header_interface::read_unread_data(test_unit, m_str::str("PLN3"));
    ASSERT_TRUE(data->in_data.data_dim.has_value());
    EXPECT_EQ(data->in_data.r_dat().size(), 6u);
    EXPECT_EQ(data->in_data.r_dat()[5], 1.0f);

    std::int32_t version = 0;
    zq_header_interface::header_info_outputs out;
    out.version = &version;
    // Changes the header in the index, and the version is asked for again without any write.
    zq_header_interface::convert_to_v3(test_unit, m_str::str("PLN3"));
    zq_header_interface::get_header_info(test_unit, m_str::str("PLN3"), std::nullopt, out);
    EXPECT_EQ(version, 3);

    // A constant, so that the lambda below can use it without capturing it, as run_to_stop is
    // given one with no captures.
    constexpr std::int32_t other = test_unit + 1;
    // The second unit's index is made by hand and must exist before the copy. It is removed by
    // hand further down, so that it isn't left over for other tests.
    har_files::ensure_har_file_index(other);
    zq_header_interface::copy_header_structure(m_str::str("PLN3"), test_unit, other);
    EXPECT_TRUE(har_files::file_has_header(other, "pln3"));
    // A copy never replaces a header of the same name: the second attempt stops with code 4.
    const auto again = run_to_stop([] { zq_header_interface::copy_header_structure(m_str::str("PLN3"), test_unit, other); });
    EXPECT_EQ(again.code, 4);
    EXPECT_NE(again.out.find("Header already on out file"), std::string::npos) << again.out;
    har_files::remove_har_file_index(other);

    // The header exists but has no sub-header of this name, which also stops the program instead
    // of giving an empty description.
    const auto missing = run_to_stop([] {
        zq_header_interface::translate_header_info(test_unit, m_str::str("PLN3"), m_str::str("0042"));
    });
    EXPECT_EQ(missing.code, 4);
    EXPECT_NE(missing.out.find("Subheader does not exist"), std::string::npos) << missing.out;
}

}  // namespace
