/*
 * Checks how array data enter a header, how headers are copied, and how generic sub-headers are
 * named and found. Most tests make an empty header with new_info, describe the array in a
 * set_data_args and pass it to set_header_data, which derives zero counts, storage choice and
 * dimensions. Where dimensions on file are already set, set_header_info has to come first, because
 * the data are checked against them. Calls that must fail go through run_to_stop, with code 1 for
 * a size mismatch and code 4 for wrong use by the caller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "har/header_index_types.h"
#include "hardata/header_info_types.h"
#include "hardata/test_records.h"

namespace {

using data_container_types::data_array;
using data_container_types::set_data_args;
using header_info_types::header_info_ptr;

using test_records::run_to_stop;

// No owner is passed along with the array, so the tests keep the vector in scope for as long as
// the header reads it.
set_data_args real_args(std::vector<float>& v, std::vector<std::int32_t> dims)
{
    set_data_args a;
    a.array = data_array::real4(v);
    a.data_dim = std::move(dims);
    return a;
}

header_info_ptr new_info()
{
    header_info_ptr p;
    header_info_types::header_info_init(p);
    return p;
}

TEST(header_model, sparse_decision_against_the_maximum_fraction)
{
    struct sparse_case {
        int zeros;
        float sparsity;
        bool issparse;
    };
    // Six zeros in ten values give 0.6 and sparse storage, four give 0.4 and full storage; the
    // limit lies between the two.
    for (const auto c : {sparse_case{6, 0.6f, true}, sparse_case{4, 0.4f, false}}) {
        SCOPED_TRACE(c.zeros);
        std::vector<float> v(10, 1.5f);
        // Even places get -0.0f and odd ones 0.0f. Both must count as zero, so a comparison of bit
        // patterns would break the expected counts.
        for (int k = 0; k < c.zeros; ++k) v[static_cast<std::size_t>(k)] = k % 2 ? 0.0f : -0.0f;
        auto h = new_info();
        header_info_types::set_header_data(*h, true, real_args(v, {10}));
        EXPECT_FLOAT_EQ(h->in_data.sparsity, c.sparsity);
        EXPECT_EQ(h->issparse, c.issparse);
        EXPECT_EQ(h->in_data.nnon_zero, 10 - c.zeros);
    }
}

TEST(header_model, empty_array_is_never_sparse)
{
    std::vector<float> v;
    auto h = new_info();
    // The shape 0 x 5 holds no values, so the fraction of zeros would be 0 / 0. It has to come out
    // as 0, and the shape is still recorded.
    header_info_types::set_header_data(*h, true, real_args(v, {0, 5}));
    EXPECT_EQ(h->in_data.sparsity, 0.0f);
    EXPECT_FALSE(h->issparse);
    EXPECT_EQ(*h->onfile_dim, (std::vector<std::int32_t>{0, 5}));
}

TEST(header_model, size_check_against_onfile_dimensions)
{
    // Eight values are enough for both shapes used below, 2 x 3 and 2 x 4.
    std::vector<float> v(8, 1.0f);
    auto h = new_info();
    header_info_types::set_header_info(h, {.onfile_dim = std::vector<std::int32_t>{3, 2}});
    // 3 x 2 and 2 x 3 both hold six values, so the data are accepted: the number of values counts,
    // not the shape. The dimensions on file stay as they were.
    header_info_types::set_header_data(*h, false, real_args(v, {2, 3}));
    EXPECT_EQ(*h->onfile_dim, (std::vector<std::int32_t>{3, 2}));
    EXPECT_FALSE(h->issparse) << "has_data false leaves the storage decision alone";

    auto g = new_info();
    header_info_types::set_header_info(g, {.onfile_dim = std::vector<std::int32_t>{3, 2}});
    // Eight values against six on file stop the run, and both shapes are printed for the user.
    const auto r = run_to_stop([&] { header_info_types::set_header_data(*g, false, real_args(v, {2, 4})); });
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("   Mismatch in Header Size on File and specified by user\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("   Dimensions on File: 3 x 2\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("   Dimensions by User: 2 x 4"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Mismatch between on file dim and data dim"), std::string::npos) << r.out;
}

TEST(header_model, caller_errors_of_set_data_stop_as_internal)
{
    std::vector<char> chars(10, 'a');
    struct stop_case {
        const char* message;
        set_data_args args;
    };
    // Left empty on purpose: it has neither an index nor dimensions. The other two cases lack the
    // string length and give the shape twice.
    set_data_args no_shape;
    set_data_args no_clen;
    no_clen.array = data_array::chars(chars);
    no_clen.data_dim = std::vector<std::int32_t>{2};
    set_data_args both;
    both.data_dim = std::vector<std::int32_t>{2};
    both.index = indexing_types::whole_array_indexer(std::vector<std::int32_t>{2});
    for (const auto& c : {stop_case{"Need either index or data_dim", no_shape},
                          stop_case{"Character data needs character length as additional input", no_clen},
                          stop_case{"index and data_dim mutally exclusive", both}}) {
        SCOPED_TRACE(c.message);
        data_container_types::data_container dc;
        const auto r = run_to_stop([&] { data_container_types::set_data(dc, c.args); });
        EXPECT_EQ(r.code, 4);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

TEST(header_model, character_data_take_the_string_length_as_first_dimension)
{
    // Three strings of length 3: "ab", a blank one and "c".
    std::vector<char> chars{'a', 'b', ' ', ' ', ' ', ' ', 'c', ' ', ' '};
    set_data_args a;
    a.array = data_array::chars(chars);
    a.data_dim = std::vector<std::int32_t>{3};
    a.c_len = 3;
    auto h = new_info();
    header_info_types::set_header_data(*h, true, a);
    EXPECT_EQ(h->in_data.index->ndim, 2);
    // The string length comes first, then the number of strings. onfile_dim below leaves the
    // length out and keeps just the count.
    EXPECT_EQ(h->in_data.index->dims, (std::vector<std::int64_t>{3, 3}));
    // Whole strings are counted, not characters: two of the three are not blank, although three
    // characters are.
    EXPECT_EQ(h->in_data.nnon_zero, 2);
    EXPECT_EQ(h->in_data.c_len, 3);
    EXPECT_EQ(*h->onfile_dim, std::vector<std::int32_t>{3});
}

TEST(header_model, data_stay_alive_while_the_header_shares_them)
{
    auto h = new_info();
    {
        // span, owner and a all end with this block. The values read after it exist because the
        // header took a share in the owner.
        auto [span, owner] = data_container_types::shared_storage(std::vector<float>{1.0f, 2.0f, 3.0f});
        set_data_args a;
        a.array = data_array::real4(span, owner);
        a.data_dim = std::vector<std::int32_t>{3};
        header_info_types::set_header_data(*h, true, a);
    }
    EXPECT_EQ(h->in_data.r_dat()[2], 3.0f);
    std::vector<float> callers{5.0f};
    auto g = new_info();
    header_info_types::set_header_data(*g, false, real_args(callers, {1}));
    // Destroying the container detaches the header, whose thisdata goes back to blank, but leaves
    // the caller's own vector untouched.
    data_container_types::data_container_destroy(g->in_data);
    EXPECT_EQ(callers[0], 5.0f);
    EXPECT_EQ(g->in_data.thisdata, ' ');
}

TEST(header_model, copy_takes_the_selection_of_the_indexer)
{
    // A 4 x 3 array seen through a 2 x 2 block: the copy holds the block.
    std::vector<float> v(12);
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k + 1);
    indexing_types::indexer_ptr ix;
    // The first subscript runs fastest, so element (i, j) holds i + 4 * (j - 1). The block starts
    // at (2, 2) and covers rows 2 and 3 of columns 2 and 3, which gives 6, 7, 10 and 11.
    indexing_types::indexer_init(ix, std::vector<std::int32_t>{4, 3}, std::vector<std::int32_t>{2, 2},
                                 std::vector<std::int32_t>{2, 2});
    set_data_args a;
    a.array = data_array::real4(v);
    a.index = ix;
    auto h = new_info();
    header_info_types::set_header_info(h, {.data_type = "r", .role = "DATA  ", .transfer = "x"});
    header_info_types::set_header_data(*h, true, a);
    zq_list_str::list_str_append(h->friends_list, m_str::str("0001"));
    header_info_ptr copy;
    header_info_types::header_info_copy(*h, copy);
    ASSERT_EQ(copy->in_data.r_dat().size(), 4u);
    EXPECT_EQ(std::vector<float>(copy->in_data.r_dat().begin(), copy->in_data.r_dat().end()),
              (std::vector<float>{6, 7, 10, 11}));
    EXPECT_EQ(*copy->in_data.data_dim, (std::vector<std::int32_t>{2, 2}));
    // The copy has storage of its own to release, unlike the source, which was given the test's
    // vector.
    EXPECT_TRUE(copy->in_data.should_release);
    // The transfer type is not taken over: x was set on the source and the copy has t. Position
    // and dimensions on file start afresh too, while role and friends are carried across.
    EXPECT_EQ(copy->transfer_type, 't');
    EXPECT_EQ(std::string(copy->role.view()), "DATA");
    EXPECT_EQ(zq_list_str::list_str_size(copy->friends_list), 1);
    EXPECT_EQ(copy->pos, -1);
    EXPECT_FALSE(copy->onfile_dim.has_value());
}

TEST(header_model, generic_subheader_names_and_friends)
{
    header_index_types::header_index_ptr hx;
    header_index_types::header_index_init(hx);
    EXPECT_EQ(hx->hinfo_dict->bucket_count(), 14);
    header_info_ptr a, b;
    m_str::str name;
    header_index_types::add_generic_subheader(*hx, a, name);
    EXPECT_EQ(std::string(name.view()), "0001");
    header_index_types::add_generic_subheader(*hx, b, name);
    EXPECT_EQ(std::string(name.view()), "0002");
    header_info_types::set_header_info(b, {.role = "LongName"});

    header_info_ptr found;
    // Filled beforehand to show that a failed search empties the name as well as the pointer.
    m_str::str found_name("x");
    header_index_types::get_header_friend_by_role(*hx, zq_list_str::create_list_str(4, "FriendsList"), "LongName",
                                                  found, found_name);
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(found_name.view().empty());
    header_info_types::name_list friends = zq_list_str::create_list_str(4, "FriendsList");
    // 9999 is not in the header and is passed over, 0001 exists without the wanted role, and 0002
    // matches although the case of the letters differs. The search goes by this list, which is why
    // the empty one above found nothing.
    for (const char* n : {"9999", "0001", "0002"}) zq_list_str::list_str_append(friends, m_str::str(n));
    header_index_types::get_header_friend_by_role(*hx, friends, "longname", found, found_name);
    EXPECT_EQ(found, b);
    EXPECT_EQ(std::string(found_name.view()), "0002");

    header_index_types::header_index_ptr other;
    header_index_types::header_index_init(other);
    m_str::str first_of_other;
    header_info_ptr c;
    header_index_types::add_generic_subheader(*other, c, first_of_other);
    EXPECT_EQ(std::string(first_of_other.view()), "0001") << "the counter is per header";

    header_index_types::header_index_ptr copy;
    header_index_types::header_index_copy(*hx, copy);
    EXPECT_EQ(copy->nsubhead, 2);
    EXPECT_EQ(copy->hinfo_dict->size(), 2);
    // The copy has its own sub-header objects under the same names, so a change to one header does
    // not reach the other.
    EXPECT_NE(copy->hinfo_dict->get(m_str::str("0002")), b);
}

}  // namespace
