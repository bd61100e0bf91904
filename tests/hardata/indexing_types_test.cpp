/*
 * Drives indexers over column-major selections and compares the 1-based positions they yield with
 * lists worked out by hand. The table test builds an indexer per case, lets walk() collect its
 * runs and elements, then restarts it and walks again, which covers both the first pass and the
 * reset. Smaller tests pin down the state around a walk: an empty selection, a shifted start, the
 * return to the first element and shared ownership. The last test checks the per-dimension maps
 * and offsets that process_mapping builds from index tables.
 */
#include "hardata/indexing_types.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using indexing_types::indexer_ptr;
using indexing_types::mappings;

struct walk_result {
    std::int32_t nmemcontdim = 0;
    std::int32_t nmemcontel = 0;
    std::vector<std::int64_t> run_starts;
    std::vector<std::int64_t> elements;
};

// Expands each run (p, n) into p, p+1, ... p+n-1, so that run boundaries and elements can be
// checked apart. The indexer stands at its end afterwards and needs a restart before it is walked
// by hand again.
walk_result walk(indexer_ptr& d)
{
    walk_result r;
    r.nmemcontdim = d->nmemcontdim;
    r.nmemcontel = d->nmemcontel;
    indexing_types::for_each_run(*d, [&](std::int64_t p, std::int64_t n) {
        r.run_starts.push_back(p);
        for (std::int64_t k = 0; k < n; ++k) r.elements.push_back(p + k);
    });
    return r;
}

struct indexer_case {
    const char* name;
    std::vector<std::int32_t> dims, offset, ntodo;
    std::vector<mappings> maps;
    std::vector<std::int32_t> loop_order;
    // How many leading dimensions merge into one contiguous run, and the length of that run:
    // columns 2-3 of a 4 x 3 array give 1 and 4.
    std::int32_t want_contdim;
    std::int32_t want_contel;
    std::vector<std::int64_t> want_runs;
    std::vector<std::int64_t> want_elements;
};

std::vector<std::int64_t> seq(std::int64_t from, std::int64_t to)
{
    std::vector<std::int64_t> v;
    for (auto k = from; k <= to; ++k) v.push_back(k);
    return v;
}

TEST(indexer, walks_the_vectors)
{
    // Element (2, 2) of a 4 x 3 array is 2 + (2 - 1) * 4 = 6, where "inner block" starts. In "map
    // then whole" the map {3, 1} picks the rows, and the second column adds 3 to each: 3, 1, then
    // 6, 4.
    const std::vector<indexer_case> cases = {
        {"whole 4x3", {4, 3}, {1, 1}, {4, 3}, {}, {}, 2, 12, {1}, seq(1, 12)},
        {"inner block", {4, 3}, {2, 2}, {2, 2}, {}, {}, 0, 1, {6, 7, 10, 11}, {6, 7, 10, 11}},
        {"columns 2-3", {4, 3}, {1, 2}, {4, 2}, {}, {}, 1, 4, {5, 9}, seq(5, 12)},
        {"mapped", {5}, {1}, {3}, {mappings{std::vector<std::int64_t>{4, 2, 5}}}, {}, 0, 1, {4, 2, 5}, {4, 2, 5}},
        {"loop order 2,1", {2, 3}, {1, 1}, {2, 3}, {}, {2, 1}, 0, 1, {1, 3, 5, 2, 4, 6}, {1, 3, 5, 2, 4, 6}},
        {"empty dimension", {4, 0, 3}, {1, 1, 1}, {4, 0, 3}, {}, {}, 3, 0, {}, {}},
        {"no dimensions", {}, {}, {}, {}, {}, 0, 1, {1}, {1}},
        {"map then whole", {3, 2}, {1, 1}, {2, 2},
         {mappings{std::vector<std::int64_t>{3, 1}}, mappings{}}, {}, 0, 1, {3, 1, 6, 4}, {3, 1, 6, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        indexer_ptr d;
        indexing_types::indexer_init(d, c.dims, c.offset, c.ntodo, c.maps.empty() ? nullptr : &c.maps, c.loop_order);
        // Taken before the walk moves the offset, so the restart is compared with the true
        // starting point and not only with the indexer's own record of it.
        const auto first = d->offset;
        const walk_result r = walk(d);
        EXPECT_EQ(r.nmemcontdim, c.want_contdim);
        EXPECT_EQ(r.nmemcontel, c.want_contel);
        EXPECT_EQ(r.run_starts, c.want_runs);
        EXPECT_EQ(r.elements, c.want_elements);
        EXPECT_TRUE(d->at_end);
        indexing_types::indexer_restart(*d);
        EXPECT_EQ(d->offset, d->initial_offset);
        EXPECT_EQ(d->offset, first);
        EXPECT_EQ(walk(d).elements, c.want_elements) << "restart walks again";
    }
}

TEST(indexer, empty_dimension_has_nothing_to_visit)
{
    indexer_ptr d;
    const std::vector<std::int32_t> dims{4, 0};
    indexing_types::indexer_init(d, dims, std::vector<std::int32_t>{1, 1}, dims);
    EXPECT_EQ(d->nitertot, 0);
    EXPECT_TRUE(d->at_end);
}

TEST(indexer, vec_offset_moves_the_start)
{
    indexer_ptr d;
    // With no dimensions there is exactly one element, so the start position itself is what the
    // walk returns.
    indexing_types::indexer_init(d, {}, {}, {}, nullptr, {}, 7);
    EXPECT_EQ(walk(d).elements, std::vector<std::int64_t>{7});
}

TEST(indexer, complete_walk_returns_to_first_element)
{
    indexer_ptr d;
    const std::vector<std::int32_t> dims{4, 3};
    indexing_types::indexer_init(d, dims, std::vector<std::int32_t>{2, 2}, std::vector<std::int32_t>{2, 2});
    walk(d);
    EXPECT_EQ(d->offset, d->initial_offset);
}

TEST(indexer, retain_shares_and_release_nulls)
{
    indexer_ptr a = indexing_types::whole_array_indexer(std::vector<std::int32_t>{3});
    indexer_ptr b;
    indexing_types::indexer_retain(b, a);
    EXPECT_EQ(a.use_count(), 2);
    indexing_types::indexer_release(a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b.use_count(), 1);
}

TEST(process_mapping, builds_maps_and_shifts)
{
    std::vector<mappings> mapping;
    std::vector<std::int64_t> offset;
    const std::vector<std::int32_t> nssmap{0, 2, -1}, ssdecn{2, 1, 3}, ssmp{2, 4, 5, 1, 3}, ssmpst{1, 4, 6},
        ssios{0, 0, 10}, stposarray{1, 1, 3}, numtousearray{4, 2, 5};
    indexing_types::process_mapping(3, nssmap, ssdecn, ssmp, ssmpst, ssios, stposarray, numtousearray, mapping,
                                    offset);
    // Stops the test on a wrong size, since the lines below index three entries.
    ASSERT_EQ(mapping.size(), 3u);
    EXPECT_FALSE(mapping[0].map.has_value());
    ASSERT_TRUE(mapping[1].map.has_value());
    // {2, 5} is the first stretch of ssmp, {2, 4, 5}, taken at the positions 1 and 3 held in its
    // second stretch.
    EXPECT_EQ(*mapping[1].map, (std::vector<std::int64_t>{2, 5}));
    EXPECT_FALSE(mapping[2].map.has_value());
    // Start position plus shift: the third dimension gives 3 + 10 = 13.
    EXPECT_EQ(offset, (std::vector<std::int64_t>{1, 1, 13}));
}

}  // namespace
