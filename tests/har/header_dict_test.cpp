/*
 * Tests the string-keyed dictionaries that hold sub-headers by name, headers by name and whole
 * header dictionaries by unit. Keys hash into buckets, and a dictionary doubles its buckets when
 * it fills up. The sub-header dictionary lists its keys bucket by bucket, newest first within a
 * bucket, while the header dictionary is created to list them in order of insertion. Keys match
 * whatever their case, and values are shared pointers, so use counts show when a dictionary lets
 * go of one. Each test builds its own dictionaries and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "har/m_dict_str_dict_str_header_index.h"
#include "har/m_dict_str_header_index.h"
#include "har/m_dict_str_header_info.h"

namespace {

using header_info_types::header_info;
using header_info_types::header_info_ptr;

// Copies the key texts into ordinary strings, so the result stays valid after the list returned by
// keys() is gone and can be compared with plain literals.
std::vector<std::string> key_texts(const auto& dict)
{
    std::vector<std::string> out;
    for (const auto& k : dict.keys()) out.emplace_back(k.view());
    return out;
}

header_info_ptr new_info()
{
    header_info_ptr p;
    header_info_types::header_info_init(p);
    return p;
}

// Starts with 14 buckets. The last argument is false, where the header dictionary below passes
// true to keep insertion order.
m_dict_str_header_info::dict_str_header_info_ptr subheader_dict()
{
    m_dict_str_header_info::dict_str_header_info_ptr d;
    m_dict_str_header_info::dict_str_header_info_init(d, 14, "HinfoDict", false);
    return d;
}

TEST(header_dict, subheaders_come_in_bucket_order)
{
    auto d = subheader_dict();
    for (const char* k : {"HNAM", "DATA", "0001"}) d->set(m_str::str(k), new_info());
    // These remainders explain the order expected next: 0 for HNAM, 2 for 0001 and 5 for DATA,
    // although DATA was set before 0001. A change to the hash breaks these lines first.
    EXPECT_EQ(m_str::joaat_hash_str(m_str::str("HNAM")) % 14, 0);
    EXPECT_EQ(m_str::joaat_hash_str(m_str::str("DATA")) % 14, 5);
    EXPECT_EQ(m_str::joaat_hash_str(m_str::str("0001")) % 14, 2);
    EXPECT_EQ(key_texts(*d), (std::vector<std::string>{"HNAM", "0001", "DATA"}));
    // The new key is listed ahead of HNAM, which is in the lowest bucket, so both share that
    // bucket and the newer one stands at its head.
    d->set(m_str::str("0002"), new_info());
    EXPECT_EQ(key_texts(*d), (std::vector<std::string>{"0002", "HNAM", "0001", "DATA"}));
}

TEST(header_dict, grows_at_the_thresholds)
{
    struct growth_case {
        std::int32_t volume;
        int grows_at;
    };
    // The key that triggers the doubling is the 11th for 14 buckets, the 15th for 20 and the 18th
    // for 25. The loop below therefore stops one key short, where the count must still be
    // unchanged.
    for (const auto c : {growth_case{14, 11}, growth_case{20, 15}, growth_case{25, 18}}) {
        SCOPED_TRACE(c.volume);
        m_dict_str_header_info::dict_str_header_info_ptr d;
        m_dict_str_header_info::dict_str_header_info_init(d, c.volume);
        for (int k = 1; k < c.grows_at; ++k) d->set(m_str::str("K" + std::to_string(k)), new_info());
        EXPECT_EQ(d->bucket_count(), c.volume);
        d->set(m_str::str("K" + std::to_string(c.grows_at)), new_info());
        EXPECT_EQ(d->bucket_count(), 2 * c.volume);
        EXPECT_EQ(d->size(), c.grows_at);
        // The keys were set with a capital K and are looked up with a small one, so this checks
        // that none was lost in the move and that case is still ignored.
        for (int k = 1; k <= c.grows_at; ++k) EXPECT_TRUE(d->haskey(m_str::str("k" + std::to_string(k))));
    }
}

TEST(header_dict, regrowth_reverses_a_shared_bucket)
{
    // Two keys in one bucket come out newest first; regrowth moves each chain
    // entry by entry to the heads of the new buckets.
    auto d = subheader_dict();
    // Ten keys are the most that 14 buckets take, so setting LAST below is what makes the
    // dictionary grow to 28.
    std::vector<std::string> keys;
    for (int k = 0; keys.size() < 10; ++k) keys.push_back("S" + std::to_string(k));
    for (const auto& k : keys) d->set(m_str::str(k), new_info());
    // The order before growth must be kept, because the move walks the old chains in exactly this
    // order.
    std::vector<std::string> before = key_texts(*d);
    d->set(m_str::str("LAST"), new_info());
    std::vector<std::string> after = key_texts(*d);
    // Expected order recomputed from the rule: buckets 1..28, heads first.
    std::vector<std::vector<std::string>> buckets(28);
    for (const auto& k : before) {
        auto& b = buckets[static_cast<std::size_t>(m_str::joaat_hash_str(m_str::str(k)) % 28)];
        // Putting each key at the front reverses those that stay together: an old chain A, B that
        // lands in one new bucket is listed as B, A.
        b.insert(b.begin(), k);
    }
    // LAST is added after the old keys have moved, so it stands at the head of its bucket.
    auto& last = buckets[static_cast<std::size_t>(m_str::joaat_hash_str(m_str::str("LAST")) % 28)];
    last.insert(last.begin(), "LAST");
    std::vector<std::string> want;
    for (const auto& b : buckets) want.insert(want.end(), b.begin(), b.end());
    EXPECT_EQ(after, want);
}

TEST(header_dict, case_blind_keys_keep_their_first_spelling)
{
    auto d = subheader_dict();
    auto first = new_info();
    auto second = new_info();
    d->set(m_str::str("Data"), first);
    // Matches the key already there, so the value is replaced while the spelling "Data" stays.
    d->set(m_str::str("DATA"), second);
    EXPECT_EQ(d->size(), 1);
    EXPECT_EQ(key_texts(*d), std::vector<std::string>{"Data"});
    EXPECT_EQ(d->get(m_str::str("data")), second);
    EXPECT_EQ(first.use_count(), 1) << "the replaced value is released";
    // Setting the value that is already held must neither free it nor count it twice: one
    // reference is the local variable, the other the dictionary's.
    d->set(m_str::str("data"), second);
    EXPECT_EQ(second.use_count(), 2) << "setting the held value keeps one reference";
    EXPECT_EQ(d->get(m_str::str("none")), nullptr);
    // Removing a key that isn't there does nothing.
    d->del(m_str::str("none"));
    EXPECT_EQ(d->size(), 1);
}

// The empty string hashes to 0 and so falls into the first bucket, where it must be found like any
// other key.
TEST(header_dict, empty_key_lives_in_bucket_one)
{
    EXPECT_EQ(m_str::joaat_hash_str(m_str::str("")), 0);
    auto d = subheader_dict();
    EXPECT_TRUE(d->keys().empty());
    d->set(m_str::str(""), new_info());
    EXPECT_TRUE(d->haskey(m_str::str("")));
}

TEST(header_dict, header_dictionary_keeps_insertion_order)
{
    m_dict_str_header_index::dict_str_header_index_ptr d;
    m_dict_str_header_index::dict_str_header_index_init(d, 20, "HINDEX", true);
    auto h = [] {
        header_index_types::header_index_ptr p;
        header_index_types::header_index_init(p);
        return p;
    };
    for (const char* k : {"ZZZZ", "AAAA", "MMMM", "BBBB"}) d->set(m_str::str(k), h());
    EXPECT_EQ(key_texts(*d), (std::vector<std::string>{"ZZZZ", "AAAA", "MMMM", "BBBB"}));
    // Takes away the first key in the order, under another case, and the next line takes away the
    // last one. CCCC must then be joined on behind MMMM.
    d->del(m_str::str("zzzz"));
    d->del(m_str::str("BBBB"));
    EXPECT_EQ(key_texts(*d), (std::vector<std::string>{"AAAA", "MMMM"}));
    d->set(m_str::str("CCCC"), h());
    EXPECT_EQ(key_texts(*d), (std::vector<std::string>{"AAAA", "MMMM", "CCCC"}));
    // Emptying the dictionary key by key must also reset both ends of its order, or NEW1 would be
    // linked to a removed entry.
    for (const char* k : {"AAAA", "MMMM", "CCCC"}) d->del(m_str::str(k));
    EXPECT_TRUE(d->keys().empty());
    d->set(m_str::str("NEW1"), h());
    EXPECT_EQ(key_texts(*d), std::vector<std::string>{"NEW1"});
    const auto items = d->items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].val, d->get(m_str::str("new1")));
}

TEST(header_dict, extend_and_clear)
{
    auto a = subheader_dict();
    auto b = subheader_dict();
    auto shared = new_info();
    a->set(m_str::str("ONE"), new_info());
    b->set(m_str::str("one"), shared);
    b->set(m_str::str("TWO"), new_info());
    // For a key present in both, the value of b wins, so the two spellings of ONE give one entry
    // and the size is 2 and not 3.
    a->extend(*b);
    EXPECT_EQ(a->size(), 2);
    EXPECT_EQ(a->get(m_str::str("ONE")), shared);
    a->clear();
    EXPECT_EQ(a->size(), 0);
    // Clearing drops the entries but keeps the number of buckets.
    EXPECT_EQ(a->bucket_count(), 14);
    // The two references left are the local variable and b, so clearing a has released its own.
    EXPECT_EQ(shared.use_count(), 2);
}

// Created without a size or name, it gets 25 buckets and the name UNKNOWN. The unit number serves
// as a text key, and the value returned is the same dictionary that was put in.
TEST(header_dict, unit_index_holds_header_dictionaries)
{
    m_dict_str_dict_str_header_index::dict_str_dict_str_header_index_ptr units;
    m_dict_str_dict_str_header_index::dict_str_dict_str_header_index_init(units);
    EXPECT_EQ(units->bucket_count(), 25);
    EXPECT_EQ(std::string(units->dict_name.view()), "UNKNOWN");
    m_dict_str_header_index::dict_str_header_index_ptr headers;
    m_dict_str_header_index::dict_str_header_index_init(headers, 20, "HINDEX", true);
    units->set(m_str::str("31"), headers);
    EXPECT_EQ(units->get(m_str::str("31")), headers);
}

}  // namespace
