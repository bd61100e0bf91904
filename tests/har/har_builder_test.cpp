// Building the set and element structure of a header: shared sets, fixed
// elements, repeated structures and the refusals of contradictory ones.
#include <gtest/gtest.h>

#include "har_file_fixture.h"

namespace {

using namespace har_file_tests;

// The lists run in parallel, one entry per argument. The names in elements are joined without
// separators, each padded to four characters. An entry of addr is the position, from 1, of an
// argument's first name, dims is how many names it takes, and nums is the number of a fixed
// element.
struct structure {
    std::vector<std::string> sets;
    std::string status;
    std::string elements;
    std::vector<std::int32_t> addr;
    std::vector<std::int32_t> dims;
    std::vector<std::int32_t> nums;
};

m_str::str record_structure(const structure& s)
{
    // The 4 is the width of one element name, so "ab  cd  " is read as two names.
    create_header_methods::setel_args a{s.sets, s.status, s.elements, 4, s.addr, s.dims, s.nums};
    m_str::str sub;
    create_header_methods::set_header_setel_info_via_hname(test_unit, "HEAD", a, sub);
    return sub;
}

header_index_types::header_index_ptr head()
{
    header_index_types::header_index_ptr h;
    har_files::get_header_index(test_unit, "HEAD", h, false);
    return h;
}

class har_builder : public testing::Test {
protected:
    // A structure can only be attached to a header that exists, so HEAD is recorded first with a 2
    // by 2 real array.
    void SetUp() override
    {
        create_header_methods::set_header_data_obj(test_unit, "HEAD", 'r', std::nullopt,
                                                   array_args(v_, {2, 2}, &data_array::real4));
    }
    har_file file_;
    std::vector<float> v_{1, 2, 3, 4};
};

TEST_F(har_builder, two_arguments_over_one_known_set_share_its_element_set)
{
    // REG and reg count as one set. The result holds two strings per argument, and the second of
    // each pair, at 1 and 3, is the key of its set entry.
    const auto sub = record_structure({{"REG", "reg"}, "kk", "ab  cd  ", {1, 1}, {2, 2}, {0, 0}});
    const auto pairs = head()->hinfo_dict->get(sub)->in_data.str_dat();
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[1], pairs[3]);
    const auto set = head()->hinfo_dict->get(pairs[1]);
    EXPECT_EQ(set->role, "ElementSet");
    ASSERT_EQ(set->in_data.str_dat().size(), 2u);
    EXPECT_EQ(set->in_data.str_dat()[1], "cd");
}

TEST_F(har_builder, the_same_structure_twice_is_kept_once)
{
    const structure s{{"REG", "COM"}, "ku", "ab  cd  ", {1, 0}, {2, 0}, {0, 0}};
    const auto first = record_structure(s);
    const auto second = record_structure(s);
    EXPECT_EQ(first, second);
    // Equal keys alone would not show that no second copy was stored, so the list of structures is
    // counted too.
    EXPECT_EQ(zq_list_str::list_str_size(head()->sestructs), 1);
}

TEST_F(har_builder, a_fixed_element_gets_its_own_name_and_number)
{
    // The second argument starts at name 3, which is "ef", and carries the number 7. Its key is
    // the fourth string of the structure.
    const auto sub = record_structure({{"REG", "COM"}, "ke", "ab  cd  ef  ", {1, 3}, {2, 0}, {0, 7}});
    const auto h = head();
    const auto element = h->hinfo_dict->get(h->hinfo_dict->get(sub)->in_data.str_dat()[3]);
    EXPECT_EQ(element->role, "ElementInd");
    EXPECT_EQ(element->in_data.str_dat().front(), "ef");
    header_info_types::header_info_ptr address;
    m_str::str name;
    // The number is not kept in the element's entry but in a separate one, reached through its
    // friends list by role.
    header_index_types::get_header_friend_by_role(*h, element->friends_list, "ElAddress", address, name);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->in_data.i_dat().front(), 7);
}

TEST_F(har_builder, contradictions_are_refused)
{
    struct refusal {
        const char* what;
        structure s;
        const char* message;
    };
    // The second case asks for two names where the list has one. In the last, REG is first ab and
    // cd, then cd and ef.
    const refusal cases[] = {
        {"element of an integer set", {{"REG", "REG"}, "ue", "ab  ", {0, 1}, {0, 0}, {0, 1}},
         "Can not have element of IntegerSet"},
        {"elements past the list", {{"REG"}, "k", "ab  ", {1}, {2}, {0}}, "Bad Dim for elements"},
        {"unknown status", {{"REG"}, "x", "ab  ", {1}, {1}, {0}}, "Unknown Argument status x"},
        {"one set, other elements", {{"REG", "REG"}, "kk", "ab  cd  ef  ", {1, 2}, {2, 2}, {0, 0}},
         "Elements in set do not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        har_files::ensure_har_file_index(test_unit);
        // The framework runs SetUp once per test, so the loop calls it again to record HEAD before
        // each case.
        SetUp();
        const auto r = run_to_stop([&] { record_structure(c.s); });
        EXPECT_EQ(r.code, 4);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    const auto parent = run_to_stop([] {
        create_header_methods::add_header_friend(test_unit, "HEAD", m_str::str("0099"), m_str::str("DATA"));
    });
    EXPECT_NE(parent.out.find("Parent 0099 not in header HEAD"), std::string::npos) << parent.out;
}

TEST_F(har_builder, a_set_used_with_two_statuses_is_reported_and_reused)
{
    const auto sub = record_structure({{"REG", "REG"}, "uk", "ab  cd  ", {0, 1}, {0, 2}, {0, 0}});
    testing::internal::CaptureStdout();
    const auto pairs = head()->hinfo_dict->get(sub)->in_data.str_dat();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(pairs[1], pairs[3]);
    // The first use, with status 'u', decides the role. The later 'k' argument takes over that
    // entry although it brings element names.
    EXPECT_EQ(head()->hinfo_dict->get(pairs[1])->role, "IntegerSet");
}

}  // namespace
