// Component lists and selection vectors: conversion both ways, the whole-list
// operations, and the stops that keep every write inside its array.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "hartext/text_test_util.h"
#include "solution/lists/component_lists.h"
#include "solution/lists/eqptr.h"
#include "solution/lists/mcptr.h"
#include "solution/model/sbset.h"
#include "solution/lists/ssctl.h"
#include "solution/lists/ssltc.h"
#include "solution/lists/zroptr.h"

namespace {

using platform::ftext;
using ivec = std::vector<std::int32_t>;

class component_lists : public hartext_tests::fresh_state {
protected:
    ftext errmes{80};
    // Four variables of 3, 1, 4 and 2 components: the first whole, the
    // second not at all, components 1 and 4 of the third, 2 of the fourth.
    const ivec vectle{3, 1, 4, 2};
    const ivec counts{3, 0, 2, 1};
    const ivec list{1, 4, 2};
    const std::string marks = "yyynynnyny";
};

TEST_F(component_lists, list_to_vector_and_back)
{
    std::string chlst(12, '?');
    ssltc('y', 'n', counts, list, vectle, 10, 4, 3, 11, 2, std::span(chlst.data(), chlst.size()), errmes);
    EXPECT_EQ(chlst, "?" + marks + "?");  // from position 2, nothing outside

    ivec slist(5, -1);
    std::int32_t tslist = -1;
    ssctl('y', 11, 2, std::span<const char>(chlst.data(), chlst.size()), 4, vectle, 4, 0, counts, 4, "DSLIST", 1,
          slist, tslist, errmes);
    EXPECT_EQ(tslist, 3);
    EXPECT_EQ(slist, (ivec{-1, 1, 4, 2, -1}));  // after the one entry skipped
    EXPECT_TRUE(errmes.is_blank());
}

// Written at component 2 of the first variable, the whole second and third,
// and component 1 of the fourth: there as ssltc writes them, and at the
// fourth's listed component 2; nowhere else.
TEST_F(component_lists, marks_at_the_written_components_only)
{
    std::string chlst(12, '?');
    const ivec written_counts{1, 1, 4, 1};
    const ivec written_list{2, 1};
    ssltc_at('y', 'n', counts, list, vectle, 10, 4, 3, 11, 2, std::span(chlst.data(), chlst.size()),
             {written_counts, 2, written_list}, errmes);
    EXPECT_EQ(chlst, "??y?nynnyny?");
    EXPECT_TRUE(errmes.is_blank());
    // The same stops as ssltc.
    hartext_tests::expect_stop(
        [&] {
            ssltc_at('y', 'n', counts, ivec{1, 5, 2}, vectle, 10, 4, 3, 10, 1, std::span(chlst.data(), chlst.size()),
                     {written_counts, 2, written_list}, errmes);
        },
        "E--TYPE: 1  POSITION: 200", "TSTLEI");
}

// One variable's entries: strictly increasing within 1..n, whatever the
// block a fault falls in (a short list goes entry by entry, a long one in
// blocks of 64, then 8, then its rest as a last block of 8 that overlaps
// the one before).
TEST_F(component_lists, increasing_within_finds_every_fault)
{
    ivec long_run(200);
    for (std::size_t i = 0; i < long_run.size(); ++i) long_run[i] = static_cast<std::int32_t>(i) + 1;
    EXPECT_TRUE(::component_lists::increasing_within(long_run.data(), 0, 0));
    EXPECT_TRUE(::component_lists::increasing_within(long_run.data(), long_run.size(), 200));
    EXPECT_FALSE(::component_lists::increasing_within(long_run.data(), long_run.size(), 199));
    for (const std::size_t at : {std::size_t{1}, std::size_t{64}, std::size_t{65}, std::size_t{130}, std::size_t{199}}) {
        SCOPED_TRACE(at);
        ivec faulty = long_run;
        faulty[at] = faulty[at - 1];  // a repeat
        EXPECT_FALSE(::component_lists::increasing_within(faulty.data(), faulty.size(), 1000));
    }
    const ivec from_zero{0, 1, 2};
    EXPECT_FALSE(::component_lists::increasing_within(from_zero.data(), from_zero.size(), 5));
    // Short lists, and the lengths either side of the change to blocks.
    for (const std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{8}, std::size_t{9},
                                std::size_t{16}, std::size_t{17}, std::size_t{25}, std::size_t{70}}) {
        SCOPED_TRACE(k);
        const auto n = static_cast<std::int32_t>(k);
        EXPECT_TRUE(::component_lists::increasing_within(long_run.data(), k, n));
        EXPECT_FALSE(::component_lists::increasing_within(long_run.data(), k, n - 1));
        EXPECT_FALSE(::component_lists::increasing_within(from_zero.data(), std::min<std::size_t>(k, 3), 5));
        for (std::size_t at = 1; at < k; ++at) {
            ivec faulty(long_run.begin(), long_run.begin() + static_cast<std::ptrdiff_t>(k));
            faulty[at] = faulty[at - 1] - (at % 2 == 0 ? 0 : 1);  // a repeat, or a step down
            EXPECT_FALSE(::component_lists::increasing_within(faulty.data(), k, 1000)) << at;
        }
    }
}

TEST_F(component_lists, special_marks_keep_the_others)
{
    std::string chlst = "xxxxxxxxxx";
    ssltc2(true, 's', 'n', counts, list, vectle, 10, 4, 3, 10, 1, std::span(chlst.data(), chlst.size()), errmes);
    EXPECT_EQ(chlst, "sssxsxxsxs");
}

TEST_F(component_lists, whole_list_operations)
{
    ivec newnum(4, 9);
    ivec newlis(3, 9);
    std::int32_t totnew = -1;
    eqptr(4, counts, 3, 3, list, newnum, totnew, newlis, errmes);
    EXPECT_EQ(newnum, counts);
    EXPECT_EQ(newlis, list);
    EXPECT_EQ(totnew, 3);

    // A list that shares the old one's entries takes its counts and total only.
    ivec shared_num(4, 9);
    const ivec shared_lis(3, 9);
    std::int32_t shared_tot = -1;
    eqptr_counts(4, counts, 3, 3, list, shared_num, shared_tot, shared_lis, errmes);
    EXPECT_EQ(shared_num, counts);
    EXPECT_EQ(shared_tot, 3);
    EXPECT_EQ(shared_lis, ivec(3, 9));

    zroptr(4, newnum, totnew, errmes);
    EXPECT_EQ(newnum, (ivec{0, 0, 0, 0}));
    EXPECT_EQ(totnew, 0);
    EXPECT_EQ(newlis, list);  // the flat list is not touched

    std::int32_t navmac = -1;
    totnew = 5;
    mcptr(4, ivec{1, 1, 3, 1}, ivec{1, 0, 3, 1}, newnum, totnew, navmac, errmes);
    EXPECT_EQ(newnum, (ivec{1, 0, 0, 1}));
    EXPECT_EQ(navmac, 2);
    EXPECT_EQ(totnew, 0);
}

TEST_F(component_lists, writes_outside_the_arrays_stop_first)
{
    struct stop_case {
        const char* what;
        std::function<void()> call;
        const char* message;
        const char* routine;
    };
    std::string chlst(10, '?');
    const auto vec = std::span(chlst.data(), chlst.size());
    ivec newnum(4);
    ivec short_list{1, 4};
    ivec slist(2);
    std::int32_t n = 0;
    const std::vector<stop_case> cases = {
        {"vector too short", [&] { ssltc('y', 'n', counts, list, vectle, 10, 4, 3, 10, 2, vec, errmes); },
         "E--TYPE: 1  POSITION: 110", "TSTLEI"},
        {"list entry beyond the variable", [&] { ssltc('y', 'n', counts, ivec{1, 5, 2}, vectle, 10, 4, 3, 10, 1, vec, errmes); },
         "E--TYPE: 1  POSITION: 200", "TSTLEI"},
        {"list shorter than its counts", [&] { ssltc('y', 'n', counts, short_list, vectle, 10, 4, 3, 10, 1, vec, errmes); },
         "E--TYPE: 1  POSITION: 180", "TSTLEI"},
        {"count mismatch",
         [&] {
             ssctl('y', 10, 1, std::span<const char>(marks.data(), marks.size()), 4, vectle, 4, 0, ivec{3, 0, 1, 1}, 4,
                   "DSLIST", 0, newnum, n, errmes);
         },
         "E-Count mismatch", "SSCTL"},
        {"flat list too small",
         [&] {
             ssctl('y', 10, 1, std::span<const char>(marks.data(), marks.size()), 4, vectle, 4, 0, counts, 2, "DSLIST",
                   0, slist, n, errmes);
         },
         "E-Parameter value problem", "INCPAR"},
        {"flat list held in less room than its declared size",
         [&] {
             ssctl('y', 10, 1, std::span<const char>(marks.data(), marks.size()), 4, vectle, 4, 0, counts, 100,
                   "DSLIST", 0, slist, n, errmes);
         },
         "E-Parameter value problem", "INCPAR"},
        {"copy longer than capacity", [&] { eqptr(4, counts, 2, 3, list, newnum, n, short_list, errmes); },
         "E--TYPE: 1  POSITION: 140", "TSTLEI"},
        {"shared list longer than capacity", [&] { eqptr_counts(4, counts, 2, 3, list, newnum, n, short_list, errmes); },
         "E--TYPE: 1  POSITION: 140", "TSTLEI"},
        {"shared list beyond the new list's room",
         [&] { eqptr_counts(4, counts, 3, 3, list, newnum, n, short_list, errmes); }, "E--TYPE: 1  POSITION: 150",
         "TSTLEI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hartext_tests::expect_stop(c.call, c.message, c.routine);
    }
}

// Keep flags of a column: one per component of the big list, in component
// order, 1 where the sub list holds it. Variables of 4, 3 and 5 components,
// the second whole on both lists; the first and third listed.
TEST_F(component_lists, keep_flags_of_a_sub_list)
{
    struct flags_case {
        const char* what;
        ivec big;  // entries of the first and third variables
        ivec sub;
        ivec fun;
        std::int32_t ones;
    };
    const ivec sizes{4, 3, 5};
    const ivec counts3{2, 3, 3};
    const std::vector<flags_case> cases = {
        {"sub list the big one, increasing", {1, 3, 2, 4, 5}, {1, 3, 2, 4, 5}, {1, 1, 1, 1, 1, 1, 1, 1}, 8},
        {"sub list the big one, out of order", {3, 1, 5, 2, 4}, {3, 1, 5, 2, 4}, {1, 1, 1, 1, 1, 1, 1, 1}, 8},
        {"a component listed twice flags once", {1, 1, 2, 4, 5}, {1, 1, 2, 4, 5}, {1, 1, 1, 1, 1, 1, 1}, 7},
        {"sub list with another component in place of the last", {1, 3, 2, 4, 5}, {1, 2, 2, 4, 5}, {1, 1, 0, 1, 1, 1, 1, 1, 1}, 8},
        {"sub list with another component in place of the first", {1, 3, 2, 4, 5}, {2, 3, 2, 4, 5}, {0, 1, 1, 1, 1, 1, 1, 1, 1}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ivec fun(12, -7);
        ivec work(5, -7);
        std::int32_t flags = -1;
        std::int32_t ones = -1;
        sbset(3, sizes, {counts3, 5, c.big}, 5, {counts3, 5, c.sub}, {fun, 12, "MAXFUN"}, flags, ones,
              {work, 5, "DMWORK"}, errmes);
        EXPECT_EQ(flags, static_cast<std::int32_t>(c.fun.size()));
        EXPECT_EQ(ones, c.ones);
        EXPECT_EQ(ivec(fun.begin(), fun.begin() + flags), c.fun);
        EXPECT_EQ(fun[static_cast<std::size_t>(flags)], -7);  // nothing past the flags
        // With ones left unwritten: the same counts; flags that are all 1
        // leave fun untouched, any 0 among them gives every flag.
        ivec lazy(12, -7);
        std::int32_t lazy_flags = -1;
        std::int32_t lazy_ones = -1;
        sbset(3, sizes, {counts3, 5, c.big}, 5, {counts3, 5, c.sub}, {lazy, 12, "MAXFUN"}, lazy_flags, lazy_ones,
              {work, 5, "DMWORK"}, errmes, true);
        EXPECT_EQ(lazy_flags, flags);
        EXPECT_EQ(lazy_ones, ones);
        if (ones == flags)
            EXPECT_EQ(lazy, ivec(12, -7));
        else
            EXPECT_EQ(lazy, fun);
    }
    // Lists equal and increasing but past the variable's components stop as
    // any list entry beyond its variable does.
    ivec fun(12);
    ivec work(5);
    std::int32_t flags = 0;
    std::int32_t ones = 0;
    const ivec beyond{1, 7, 2, 4, 5};
    hartext_tests::expect_stop(
        [&] {
            sbset(3, sizes, {counts3, 5, beyond}, 5, {counts3, 5, beyond}, {fun, 12, "MAXFUN"}, flags, ones,
                  {work, 5, "DMWORK"}, errmes);
        },
        "E--TYPE: 1  POSITION: 140", "TSTLEI");
}

}  // namespace
