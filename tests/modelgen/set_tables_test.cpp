// Set and subset tables: allst, kralst, allss, kralss and stispostsim.
#include <cstdint>
#include <string>
#include <vector>

#include "modelgen/krkxcom1.h"
#include "modelgen/modelgen_test_util.h"

namespace {

namespace k = krkxcom1;
using modelgen_tests::expect_no_stop;
using modelgen_tests::expect_stop;
using platform::ftext;

// Follows the set and subset tables of krkxcom1 through allocation, growth, rebuilding and
// refusal. allst and allss hand most arrays to kralst and kralss and then treat a few of their
// own, so a wrong action can be refused at either level. fill_sets writes values that depend on
// the entry number, and expect_kept reads them back after a call to show whether contents
// survived. Capacities live in the globals mmnst and mmnss, which the tests check alongside the
// array sizes.
class set_tables : public modelgen_tests::fresh_tables {
protected:
    ftext errmes{40};

    // Writes entries 1..n of a few arrays of the kralst group.
    static void fill_sets(std::int32_t n)
    {
        for (std::int32_t i = 1; i <= n; ++i) {
            // stnam is a zero-based vector while the other arrays are one-based, hence i - 1 here
            // and i below. Both must describe the same set.
            k::stnam[static_cast<std::size_t>(i - 1)] = "SET" + std::to_string(i);
            k::stszub(i) = 100 + i;
            k::stnamedby(i) = 'm';
            k::stlb.set(i, "label " + std::to_string(i));
            k::stpostsim(i) = 'n';
            k::stiein(i) = -i;
        }
    }
    static void expect_kept(std::int32_t n, const std::string& context)
    {
        for (std::int32_t i = 1; i <= n; ++i) {
            EXPECT_EQ(k::stnam[static_cast<std::size_t>(i - 1)].str(), "SET" + std::to_string(i)) << context;
            EXPECT_EQ(k::stszub(i), 100 + i) << context;
            EXPECT_EQ(k::stnamedby(i), 'm') << context;
            // Labels are stored at a fixed width of 80, so the padding is trimmed before
            // comparing.
            EXPECT_EQ(ftext::trim_right(k::stlb(i)), "label " + std::to_string(i)) << context;
            EXPECT_EQ(k::stiein(i), -i) << context;
        }
    }
};

TEST_F(set_tables, allst_allocates_grows_and_rebuilds_its_own_arrays)
{
    // "p" with 0 gives capacity 1.
    expect_no_stop([&] { k::allst("p", 0, errmes); });
    EXPECT_EQ(k::mmnst, 1);
    EXPECT_EQ(k::stnam.size(), 1u);
    EXPECT_EQ(k::stlb.size(), 1);
    EXPECT_EQ(k::stlb.width(), 80);
    EXPECT_EQ(k::ssz(1), -1);
    EXPECT_EQ(k::stnamedby(1), 'u');
    EXPECT_EQ(k::stist.size(), 1);
    EXPECT_EQ(k::stelstorig.size(), 1);

    k::reset();
    expect_no_stop([&] { k::allst("p", 5, errmes); });
    fill_sets(5);
    // "d" with a smaller count keeps the 17 arrays, rebuilds ssz.
    expect_no_stop([&] { k::allst("d", 3, errmes); });
    // A request for 3 does not shrink the table; the capacity stays 5.
    EXPECT_EQ(k::mmnst, 5);
    expect_kept(5, "d 3");
    for (std::int32_t i = 1; i <= 5; ++i) EXPECT_EQ(k::ssz(i), -1);

    // "d" with a larger count grows: old entries kept, new names "u".
    expect_no_stop([&] { k::allst("d", 8, errmes); });
    EXPECT_EQ(k::mmnst, 8);
    expect_kept(5, "d 8");
    for (std::int32_t i = 6; i <= 8; ++i) {
        EXPECT_EQ(k::stnamedby(i), 'u');
        EXPECT_EQ(k::stnam[static_cast<std::size_t>(i - 1)].full(), std::string(12, ' '));
    }
    for (std::int32_t i = 1; i <= 8; ++i) EXPECT_EQ(k::ssz(i), -1);
    EXPECT_EQ(k::ssz.size(), 8);
}

TEST_F(set_tables, kralst_cases)
{
    // The second argument is the capacity wanted and the third the smallest one acceptable. They
    // only differ in effect when memory runs out.
    expect_no_stop([&] { k::kralst("p", 5, 5, errmes); });
    fill_sets(5);
    // "dnc" drops everything and marks every name "u".
    expect_no_stop([&] { k::kralst("dnc", 8, 8, errmes); });
    EXPECT_EQ(k::mmnst, 8);
    for (std::int32_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(k::stnamedby(i), 'u');
        // A value such as 101 here would mean that old contents had been carried over, as "d"
        // does.
        EXPECT_EQ(k::stszub(i), 0);
    }
    fill_sets(8);
    // An unknown word passes silently below the capacity, stops above it.
    expect_no_stop([&] { k::kralst("x", 3, 3, errmes); });
    expect_kept(8, "x 3");
    expect_stop([&] { k::kralst("x", 9, 9, errmes); }, modelgen_tests::unexpected_action, "KRALST");
    // A second "p" (through allst) fails as an allocation.
    k::reset();
    k::allst("p", 2, errmes);
    // The report names KRALST although allst was called, because the allocation that fails is made
    // in the inner routine.
    expect_stop([&] { k::allst("p", 2, errmes); }, modelgen_tests::no_memory, "KRALST");
    // "d" first stops in kralst.
    k::reset();
    expect_stop([&] { k::allst("d", 2, errmes); }, modelgen_tests::not_allocated, "KRALST");
    // "dnc" is carried out by kralst, then refused by allst.
    k::reset();
    k::allst("p", 2, errmes);
    expect_stop([&] { k::allst("dnc", 4, errmes); }, modelgen_tests::unexpected_action, "ALLST");
    // A capacity of 4 shows that the tables had already been remade when allst refused the word,
    // so a stop here does not mean nothing changed.
    EXPECT_EQ(k::mmnst, 4);
}

TEST_F(set_tables, kralst_falls_back_to_minval)
{
    k::kralst("p", 5, 5, errmes);
    fill_sets(5);
    // The planned failure strikes during the attempt at 50 entries. kralst must then settle for
    // its third argument, 6, without losing the five old sets. The fixture switches the failure
    // off again in TearDown.
    alloc_family::fail_allocation_after(3);
    expect_no_stop([&] { k::kralst("d", 50, 6, errmes); });
    EXPECT_EQ(k::mmnst, 6);
    expect_kept(5, "fallback");
    EXPECT_EQ(k::stnamedby(6), 'u');
    EXPECT_EQ(k::stnam.size(), 6u);
}

TEST_F(set_tables, allss_sets_unknown_positions)
{
    expect_no_stop([&] { k::allss("p", 4, errmes); });
    EXPECT_EQ(k::mmnss, 4);
    EXPECT_EQ(k::ssios.size(), 4);
    // ssmpst has one element more than there are subsets. Entries 1 to 4 start at -9653, but the
    // extra fifth starts at 0.
    EXPECT_EQ(k::ssmpst.size(), 5);
    for (std::int32_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(k::ssios(i), -9653);
        EXPECT_EQ(k::ssmpst(i), -9653);
    }
    EXPECT_EQ(k::ssmpst(5), 0);
    EXPECT_EQ(k::sspostsim.size(), 4u);
    EXPECT_EQ(k::ssenhd.width(), 4);
    // sspostsim is zero-based, so [1] and ssltsn(2) belong to the same subset.
    k::sspostsim[1] = 'y';
    k::ssltsn(2) = 7;
    expect_no_stop([&] { k::allss("d", 6, errmes); });
    EXPECT_EQ(k::sspostsim[1], 'y');
    EXPECT_EQ(k::ssltsn(2), 7);
    EXPECT_EQ(k::ssmpst.size(), 7);
    // The capacity is now 6. Asking for 9 makes kralss act and refuse the unknown word; asking for
    // 2 gets past kralss, and allss refuses it instead.
    expect_stop([&] { k::allss("x", 9, errmes); }, modelgen_tests::unexpected_action, "KRALSS");
    expect_stop([&] { k::allss("x", 2, errmes); }, modelgen_tests::unexpected_action, "ALLSS");
}

TEST_F(set_tables, subset_markers_made_by_the_subset_search_count_as_allocated)
{
    // Filling this one vector is enough for "p" to fail, although no other array of the group
    // exists.
    k::sspostsim.assign(3, 'n');
    expect_stop([&] { k::kralss("p", 3, 3, errmes); }, modelgen_tests::no_memory, "KRALSS");
}

TEST_F(set_tables, stispostsim)
{
    k::allst("p", 3, errmes);
    k::stpostsim(1) = 'y';
    k::stpostsim(2) = 'n';
    bool answer = false;
    expect_no_stop([&] { answer = k::stispostsim(1, errmes); });
    EXPECT_TRUE(answer);
    expect_no_stop([&] { answer = k::stispostsim(2, errmes); });
    EXPECT_FALSE(answer);
    // Set 3 keeps its start value, which is neither 'y' nor 'n', and so stops the run. The plain
    // run is used because the two report lines are checked together, in their order.
    const auto r = modelgen_tests::run([&] { k::stispostsim(3, errmes); });
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(r.out.find(" (ERROR RETURN FROM ROUTINE:STIsPostsim)\n (E-Unexpected STPOSTSIM for small set:)\n"),
              std::string::npos)
        << r.out;
    // The text, the blank found, and one blank of padding to 40.
    EXPECT_EQ(errmes.full(), std::string("E-Unexpected STPOSTSIM for small set: ") + " " + " ");
    // A set number outside the table stops plainly.
    for (std::int32_t setno : {0, 4, -1}) {
        // The table holds three sets, so 0 and 4 are the nearest numbers outside it.
        expect_stop([&] { k::stispostsim(setno, errmes); }, modelgen_tests::stop_kind{4, "outside the set table"},
                    "STIsPostsim", std::to_string(setno));
    }
}

}  // namespace
