/*
 * Checks the two hash dictionaries, one from text to integer and one from integer vector to
 * integer vector. The tests pin down what callers can observe of the chained buckets: when the
 * bucket count doubles, the order in which items are listed, and the reports for missing keys or
 * dictionaries not in use. To arrange collisions on purpose, bucket() repeats the key-to-bucket
 * mapping and keys_where() searches generated names with it. core_tests::capture_run() returns the
 * stop code, or -1 for a normal return, together with both output streams.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zq_dict_ivec_ivec.h"
#include "core/zq_dict_str_int.h"
#include "stop_capture.h"

namespace {

using m_str::str;
using namespace zq_dict_str_int;
using namespace zq_dict_ivec_ivec;

// Must agree with the mapping inside the dictionary, or the chain tests would build their
// collisions in the wrong places.
std::int64_t bucket(const std::string& key, std::int64_t count) { return m_str::joaat_hash_text(key) % count; }

std::string key_name(int i) { return "key" + std::to_string(i); }

// Keys in order whose bucket among `count` is (or is not) `target`.
std::vector<std::string> keys_where(bool in_target, std::int64_t target, std::int64_t count, std::size_t n)
{
    std::vector<std::string> keys;
    // Runs until n names are found, so the target has to be a bucket that some names can reach,
    // from 0 to count - 1.
    for (int i = 0; keys.size() < n; ++i) {
        if ((bucket(key_name(i), count) == target) == in_target) keys.push_back(key_name(i));
    }
    return keys;
}

std::string listed(const dict_str_int& dict)
{
    std::vector<str_int_key_val> items;
    dict_str_int_items(dict, items);
    std::string all;
    for (const auto& item : items) all += std::string(item.key.view()) + "=" + std::to_string(item.val) + ";";
    return all;
}

TEST(HashDictionaries, CaseBlindKeys)
{
    dict_str_int dict = create_dict();
    EXPECT_EQ(dict.bucket_count(), 25);
    EXPECT_EQ(dict_str_int_size(dict), 0);
    EXPECT_EQ(dict.dict_name.view(), "UNKNOWN");
    EXPECT_EQ(listed(dict), "");
    dict_str_int_set(dict, str("Warn"), 1);
    dict_str_int_set(dict, str("WARN"), 2);
    EXPECT_EQ(dict_str_int_size(dict), 1);
    EXPECT_EQ(dict_str_int_get(dict, str("warn")), 2);
    // An update changes the value but keeps the spelling under which the key was first stored.
    EXPECT_EQ(listed(dict), "Warn=2;");
    // Case is ignored, but a trailing blank makes a different key.
    EXPECT_FALSE(dict_str_int_haskey(dict, str("warn ")));
    EXPECT_EQ(dict_str_int_get(dict, str("other"), 0), 0);
    // Deleting an absent key does nothing.
    dict_str_int_del(dict, str("other"));
    EXPECT_EQ(dict_str_int_size(dict), 1);
    dict_str_int_del(dict, str("wArN"));
    EXPECT_EQ(dict_str_int_size(dict), 0);

    // A requested count of 0 must still give a usable dictionary, since a hash modulo 0 is
    // undefined.
    dict_str_int tiny = create_dict(0, "tiny");
    for (int i = 0; i < 10; ++i) dict_str_int_set(tiny, str(key_name(i)), i);
    EXPECT_EQ(dict_str_int_get(tiny, str("KEY7")), 7);
}

TEST(HashDictionaries, GrowthBeforeTheNewKey)
{
    dict_str_int dict = create_dict(25, "grow");
    // Growth is decided from the keys already present, at about two thirds of the buckets. With 16
    // of 25 (0.64) the 17th key goes in without growth; with 17 of 25 (0.68) the 18th doubles
    // first. In the same way 34 of 50 and 67 of 100 trigger the next steps.
    const std::pair<int, std::int64_t> growth[] = {{17, 25}, {18, 50}, {34, 50}, {35, 100}, {67, 100}, {68, 200}};
    int added = 0;
    for (const auto& [count, buckets] : growth) {
        for (; added < count; ++added) dict_str_int_set(dict, str(key_name(added)), added + 1);
        EXPECT_EQ(dict.bucket_count(), buckets) << count;
        dict_str_int_set(dict, str(key_name(0)), -1);  // an update never grows
        EXPECT_EQ(dict.bucket_count(), buckets) << count;
    }
    for (int i = 1; i < added; ++i) EXPECT_EQ(dict_str_int_get(dict, str(key_name(i))), i + 1);
}

TEST(HashDictionaries, BucketCap)
{
    // Doubling 500001 buckets would pass 1,000,000: the chains grow instead.
    dict_ivec_ivec capped = zq_dict_ivec_ivec::create_dict(1, 1, 500001);
    // Two thirds of 500001 is 333334, so the last key, added to 333335 others, is past the limit
    // and would ask for 1,000,002 buckets.
    for (std::int32_t i = 0; i < 333336; ++i) dict_ivec_ivec_set(capped, {i}, {i});
    EXPECT_EQ(capped.bucket_count(), 500001);
    EXPECT_EQ(dict_ivec_ivec_get(capped, {333335}), ivec{333335});
}

TEST(HashDictionaries, ItemOrderAndChains)
{
    // Two keys sharing a bucket among 50 (so among 25 too), then fillers elsewhere.
    const auto pair = keys_where(true, 7, 50, 3);
    // Two keys plus these 15 make 17, the most that 25 buckets take before growing.
    const auto fillers = keys_where(false, 7, 25, 15);
    dict_str_int dict = create_dict();
    dict_str_int_set(dict, str(pair[0]), 1);
    dict_str_int_set(dict, str(pair[1]), 2);
    // A new key goes to the head of its chain, so the later one is listed first.
    const std::string later_first = pair[1] + "=2;" + pair[0] + "=1;";
    EXPECT_NE(listed(dict).find(later_first), std::string::npos) << listed(dict);
    for (const auto& k : fillers) dict_str_int_set(dict, str(k), 0);
    EXPECT_EQ(dict.bucket_count(), 25);
    dict_str_int_set(dict, str(pair[2]), 3);  // the 18th key: growth reverses the old chain
    EXPECT_EQ(dict.bucket_count(), 50);
    // Growth walks the old chain, pair[1] then pair[0], and puts each at the head of the new one,
    // which turns them round. The new key is added after that and so comes first.
    const std::string after = pair[2] + "=3;" + pair[0] + "=1;" + pair[1] + "=2;";
    EXPECT_NE(listed(dict).find(after), std::string::npos) << listed(dict);

    // Its neighbours on both sides have to stay linked.
    dict_str_int_del(dict, str(pair[0]));  // the middle of the chain
    EXPECT_TRUE(dict_str_int_haskey(dict, str(pair[2])));
    EXPECT_TRUE(dict_str_int_haskey(dict, str(pair[1])));
    EXPECT_FALSE(dict_str_int_haskey(dict, str(pair[0])));
    EXPECT_EQ(dict_str_int_size(dict), 17);
}

TEST(HashDictionaries, MissingKeysAndDestroy)
{
    dict_str_int dict = create_dict(25, "WARNINGS");
    auto r = core_tests::capture_run([&] { (void)dict_str_int_get(dict, str("Gone key")); });
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(r.out, " KEY ERROR: Gone key\n");
    EXPECT_EQ(r.err, "STOP ERROR: key not in dict, check before use with the haskey function or provide default\n");

    dict_str_int_destroy(dict);
    r = core_tests::capture_run([&] { dict_str_int_destroy(dict); });
    EXPECT_EQ(r.code, -1);
    // The name is blank because destroying the dictionary has already cleared it. A second destroy
    // reports and returns instead of stopping.
    EXPECT_EQ(r.out, " Check the code. Tried to destroy  but it did not exist\n");
    dict_str_int never;
    r = core_tests::capture_run([&] { dict_str_int_destroy(never); });
    EXPECT_EQ(r.out, " Check the code. Tried to destroy  but it did not exist\n");
    std::vector<str_int_key_val> items;
    core_tests::expect_stop([&] { dict_str_int_items(never, items); }, "ERROR: dict is not initialized");
    core_tests::expect_stop([&] { dict_str_int_set(never, str("a"), 1); }, "ERROR: dict is not initialized");
    // Asking for a key is allowed on a dictionary never created, while listing and setting stop.
    EXPECT_FALSE(dict_str_int_haskey(never, str("a")));
}

TEST(HashDictionaries, IntegerVectorKeys)
{
    // Keys have 2 elements and values 3, and the vectors passed below keep to these lengths.
    dict_ivec_ivec dict = zq_dict_ivec_ivec::create_dict(2, 3, 25, "pairs");
    dict_ivec_ivec_set(dict, {1, 2}, {10, 20, 30});
    dict_ivec_ivec_set(dict, {2, 1}, {1, 1, 1});
    dict_ivec_ivec_set(dict, {1, 2}, {7, 8, 9});
    EXPECT_EQ(dict_ivec_ivec_size(dict), 2);
    EXPECT_EQ(dict_ivec_ivec_get(dict, {1, 2}), (ivec{7, 8, 9}));
    // The single default is repeated to the full value length.
    EXPECT_EQ(dict_ivec_ivec_get(dict, {3, 3}, -1), (ivec{-1, -1, -1}));
    EXPECT_EQ(zq_dict_common::joaat_hash_words({}), 0);
    // 97 is the ASCII code of 'a', so one word and one character hash alike.
    EXPECT_EQ(zq_dict_common::joaat_hash_words({97}), m_str::joaat_hash_text("a"));

    std::vector<ivec_ivec_key_val> items;
    auto r = core_tests::capture_run([&] { dict_ivec_ivec_items(dict, items); });
    // Listing the items of this dictionary also prints their number.
    EXPECT_EQ(r.out, "                    2\n");
    EXPECT_EQ(items.size(), 2u);
    r = core_tests::capture_run([&] { (void)dict_ivec_ivec_get(dict, {5, -6}); });
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(r.out, " KEY ERROR:            5          -6\n");
    dict_ivec_ivec_del(dict, {2, 1});
    EXPECT_FALSE(dict_ivec_ivec_haskey(dict, {2, 1}));
    dict_ivec_ivec_destroy(dict);
    EXPECT_TRUE(dict.hash_entries.empty());
}

}  // namespace
