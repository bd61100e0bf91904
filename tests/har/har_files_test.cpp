// The index of open header-array units: case-blind names, generated on-file
// names, sub-header lookups and the life of the index itself.
#include <gtest/gtest.h>

#include "har_file_fixture.h"

namespace {

using namespace har_file_tests;

std::string bytes_of(const m_str::str& s) { return std::string(s.view()); }

TEST(har_files, names_are_case_blind_and_keyed_without_trailing_blanks)
{
    har_file f;
    header_index_types::header_index_ptr h;
    // The last argument lets the call create a header that is missing. The name is stored without
    // its two trailing blanks but keeps the case it was given in.
    har_files::get_header_index(test_unit, "abcd  ", h, true);
    EXPECT_EQ(bytes_of(h->header_name), "abcd");
    EXPECT_TRUE(har_files::file_has_header(test_unit, "ABCD"));
    EXPECT_TRUE(har_files::file_has_header(test_unit, "abcd "));
    EXPECT_FALSE(har_files::file_has_header(test_unit, "abc"));
    header_index_types::header_index_ptr again;
    har_files::get_header_index(test_unit, "ABCD", again, false);
    // Comparing pointers shows that both spellings reach one shared entry, not two equal ones.
    EXPECT_EQ(again, h);
    std::vector<m_str::str> keys;
    har_files::get_headers_on_file(test_unit, keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(bytes_of(keys[0]), "abcd");
}

TEST(har_files, long_names_get_generated_on_file_names)
{
    // The name is X and three base-100 digits, each with 128 added. 10122 splits into 1, 1 and 22,
    // giving 0x81, 0x81 and 0x96. 1234567 gives 23, 45 and 67: the leading million is dropped, so
    // numbers a million apart yield the same name.
    EXPECT_EQ(bytes_of(har_files::generated_header_name(0)), "X\x80\x80\x80");
    EXPECT_EQ(bytes_of(har_files::generated_header_name(10122)), "X\x81\x81\x96");
    EXPECT_EQ(bytes_of(har_files::generated_header_name(1234567)), "X\x97\xAD\xC3");
    har_file f;
    header_index_types::header_index_ptr first;
    header_index_types::header_index_ptr second;
    har_files::get_header_index(test_unit, "SIXCHR", first, true);
    har_files::get_header_index(test_unit, "SEVENCH", second, true);
    // The number counts up with each long name added to this unit, from 0. A newly created entry
    // carries the generated name in header_name, while lookups still go by the long name.
    EXPECT_EQ(bytes_of(first->header_name), "X\x80\x80\x80");
    EXPECT_EQ(bytes_of(second->header_name), "X\x80\x80\x81");
    EXPECT_TRUE(har_files::file_has_header(test_unit, "sixchr"));
}

TEST(har_files, subheaders_are_asked_of_the_header)
{
    har_file f;
    std::vector<float> v{1, 2};
    create_header_methods::set_header_data_obj(test_unit, "ABCD", 'r', std::nullopt,
                                               array_args(v, {2}, &data_array::real4));
    // Building the data created both the header entry and its HNAM sub-header, and sub-header
    // names are case-blind too. No label was added, so 0001 is absent.
    EXPECT_TRUE(har_files::file_has_header(test_unit, "abcd", "DATA"));
    EXPECT_TRUE(har_files::file_has_header(test_unit, "abcd", "hnam"));
    EXPECT_FALSE(har_files::file_has_header(test_unit, "abcd", "0001"));
    EXPECT_FALSE(har_files::file_has_header(test_unit, "wxyz", "DATA"));
    // Asking whether a sub-header exists gives false when it is absent, but fetching it stops the
    // run with code 4.
    const auto r = run_to_stop([] {
        header_info_types::header_info_ptr h;
        har_files::get_subheader_info(test_unit, m_str::str("ABCD"), m_str::str("0009"), h);
    });
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(r.out.find("Subheader does not exist"), std::string::npos) << r.out;
}

TEST(har_files, refusals)
{
    har_file f;
    const auto missing = run_to_stop([] {
        header_index_types::header_index_ptr h;
        har_files::get_header_index(test_unit, "NONE  ", h, false);
    });
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("Header NONE not on file"), std::string::npos) << missing.out;
    // Permission to create covers headers, not units: a unit must be in the index before a header
    // can be added to it.
    const auto no_unit = run_to_stop([] {
        header_index_types::header_index_ptr h;
        har_files::get_header_index(99, "ABCD", h, true);
    });
    EXPECT_EQ(no_unit.code, 4);
    EXPECT_NE(no_unit.out.find("Unit not in Index"), std::string::npos) << no_unit.out;
    const auto no_list = run_to_stop([] {
        std::vector<m_str::str> keys;
        har_files::get_headers_on_file(99, keys);
    });
    EXPECT_NE(no_list.out.find("File not in index"), std::string::npos) << no_list.out;
    const auto null_header = run_to_stop([] { har_files::add_header_to_har_file(test_unit, nullptr); });
    EXPECT_NE(null_header.out.find("Problem hindex not associated"), std::string::npos) << null_header.out;
    // The existence check answers false for an unknown unit, where the two calls above stop.
    EXPECT_FALSE(har_files::file_has_header(99, "ABCD"));
}

TEST(har_files, index_goes_with_its_last_unit_and_comes_back)
{
    // The index pointer is shared by all units and becomes null when the last one goes, so both
    // units are cleared before it is checked.
    har_files::remove_har_file_index(test_unit);
    har_files::remove_har_file_index(62);
    EXPECT_EQ(har_files::index, nullptr);
    har_files::ensure_har_file_index(62);
    har_files::ensure_har_file_index(63);
    har_files::remove_har_file_index(62);
    EXPECT_NE(har_files::index, nullptr);
    har_files::remove_har_file_index(63);
    EXPECT_EQ(har_files::index, nullptr);
    // Removing a unit when there is no index at all must do nothing.
    har_files::remove_har_file_index(63);
    har_files::ensure_har_file_index(62);
    header_index_types::header_index_ptr h;
    har_files::get_header_index(62, "ABCD", h, true);
    har_files::ensure_har_file_index(62);
    EXPECT_FALSE(har_files::file_has_header(62, "ABCD")) << "opening a unit again starts a new file index";
    har_files::remove_har_file_index(62);
    EXPECT_EQ(har_files::index, nullptr);
}

}  // namespace
